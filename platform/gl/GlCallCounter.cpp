/*
 * Replaces libepoxy's function pointers with wrappers that add to one global count and pass the
 * call on to the driver. Hooks does the work: its constructor installs the wrappers and then
 * zeroes the count, and its destructor takes them out again. GlCallCounter owns one Hooks object
 * and hands out copies of the running count.
 */
#include "platform/gl/GlCallCounter.h"

#include <type_traits>

#include <SDL.h>
#include <epoxy/gl.h>

// libepoxy reaches GL through one pointer per entry point: pointing them at
// counting wrappers counts every GL call the device makes, and the bytes it
// sends into uniform buffers. The list holds every entry point the device
// uses.

namespace platform {

namespace {

// Global because the wrappers are plain function pointers and can carry no state. The increments
// are not atomic, so the hooked calls must come from one thread.
GlCounts g_gl;

// Each slot gives its own instantiation, and so its own `real`, which lets a lambda without
// captures find the function it stands in for.
template <auto* Slot>
struct GlCounted {
  using Function = std::remove_reference_t<decltype(*Slot)>;
  static inline Function real = nullptr;
  static bool Install(const char* name) {
    // Asks SDL for the driver's address instead of saving the slot's old value, which may be
    // libepoxy's resolver. That resolver can rewrite the slot on its first call and so drop the
    // wrapper.
    real = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    // Leaves the slot as it was, so the entry point is simply not counted.
    if (!real) return false;
    *Slot = [](auto... arguments) {
      ++g_gl.calls;
      return real(arguments...);
    };
    return true;
  }
  // Leaves the slot on the address that Install looked up, not on what it held before.
  static void Remove() { *Slot = real; }
};

// clang-format off
#define CALVORN_GL_ENTRY_POINTS(X) \
  X(glActiveTexture) \
  X(glAttachShader) \
  X(glBindBuffer) \
  X(glBindBufferBase) \
  X(glBindFramebuffer) \
  X(glBindRenderbuffer) \
  X(glBindTexture) \
  X(glBlendEquation) \
  X(glBlendFunc) \
  X(glBlitFramebuffer) \
  X(glCheckFramebufferStatus) \
  X(glClear) \
  X(glClearColor) \
  X(glClearDepth) \
  X(glClearStencil) \
  X(glClientWaitSync) \
  X(glColorMask) \
  X(glCompressedTexImage2D) \
  X(glCompressedTexSubImage2D) \
  X(glCreateProgram) \
  X(glCreateShader) \
  X(glCullFace) \
  X(glDeleteBuffers) \
  X(glDeleteFramebuffers) \
  X(glDeleteProgram) \
  X(glDeleteShader) \
  X(glDeleteSync) \
  X(glDeleteTextures) \
  X(glDeleteVertexArrays) \
  X(glDepthFunc) \
  X(glDepthMask) \
  X(glDepthRange) \
  X(glDetachShader) \
  X(glDisableVertexAttribArray) \
  X(glDrawArrays) \
  X(glDrawElementsBaseVertex) \
  X(glEnable) \
  X(glEnableVertexAttribArray) \
  X(glFenceSync) \
  X(glFlush) \
  X(glFramebufferTexture2D) \
  X(glFrontFace) \
  X(glGenBuffers) \
  X(glGenFramebuffers) \
  X(glGenRenderbuffers) \
  X(glGenTextures) \
  X(glGenVertexArrays) \
  X(glGetIntegerv) \
  X(glGetProgramInfoLog) \
  X(glGetProgramiv) \
  X(glGetShaderInfoLog) \
  X(glGetShaderiv) \
  X(glGetTexImage) \
  X(glGetUniformBlockIndex) \
  X(glGetUniformLocation) \
  X(glIsEnabled) \
  X(glLinkProgram) \
  X(glPixelStorei) \
  X(glPolygonMode) \
  X(glReadBuffer) \
  X(glReadPixels) \
  X(glRenderbufferStorage) \
  X(glRenderbufferStorageMultisample) \
  X(glScissor) \
  X(glShaderSource) \
  X(glStencilFunc) \
  X(glStencilMask) \
  X(glStencilOp) \
  X(glTexImage2D) \
  X(glTexParameterfv) \
  X(glTexParameteri) \
  X(glTexSubImage2D) \
  X(glUniform1i) \
  X(glUniform2f) \
  X(glUniform2fv) \
  X(glUniform3i) \
  X(glUniform4f) \
  X(glUniform4fv) \
  X(glUniformBlockBinding) \
  X(glUseProgram) \
  X(glVertexAttrib4f) \
  X(glVertexAttribPointer) \
  X(glViewport)
// clang-format on

}  // namespace

// Counting while it lives; the uniform-buffer writes also count their bytes.
class GlCallCounter::Hooks {
 public:
  Hooks() {
// Install stands left of the && so that it runs for each name even after one has failed; the other
// way round, the first failure would skip the rest.
#define CALVORN_GL_INSTALL(name) installed_ = GlCounted<&epoxy_##name>::Install(#name) && installed_;
    CALVORN_GL_ENTRY_POINTS(CALVORN_GL_INSTALL)
#undef CALVORN_GL_INSTALL
    using SubData = GlCounted<&epoxy_glBufferSubData>;
    // Install must come first: it fills `real` and sets the plain wrapper, which the next
    // statement overwrites. The call is therefore counted once, not twice.
    installed_ = SubData::Install("glBufferSubData") && installed_;
    epoxy_glBufferSubData = [](GLenum target, GLintptr offset, GLsizeiptr size, const void* data) {
      ++g_gl.calls;
      if (target == GL_UNIFORM_BUFFER) g_gl.uniformBytes += static_cast<std::uint64_t>(size);
      SubData::real(target, offset, size, data);
    };
    using Data = GlCounted<&epoxy_glBufferData>;
    installed_ = Data::Install("glBufferData") && installed_;
    epoxy_glBufferData = [](GLenum target, GLsizeiptr size, const void* data, GLenum usage) {
      ++g_gl.calls;
      // Counts the size asked for, even when data is null and only storage is reserved.
      if (target == GL_UNIFORM_BUFFER) g_gl.uniformBytes += static_cast<std::uint64_t>(size);
      Data::real(target, size, data, usage);
    };
    // The count outlives a counter, so a new one has to clear what the last one left.
    g_gl = GlCounts{};
  }
  ~Hooks() {
#define CALVORN_GL_REMOVE(name) GlCounted<&epoxy_##name>::Remove();
    CALVORN_GL_ENTRY_POINTS(CALVORN_GL_REMOVE)
    CALVORN_GL_REMOVE(glBufferSubData)
    CALVORN_GL_REMOVE(glBufferData)
#undef CALVORN_GL_REMOVE
  }
  Hooks(const Hooks&) = delete;
  Hooks& operator=(const Hooks&) = delete;
  bool Installed() const {
    return installed_;
  }

 private:
  bool installed_ = true;
};

GlCallCounter::GlCallCounter() : m_pHooks(std::make_unique<Hooks>()) {}

// Defined here, where Hooks is complete, because unique_ptr needs the full type to delete it.
GlCallCounter::~GlCallCounter() = default;

bool GlCallCounter::Installed() const {
  return m_pHooks->Installed();
}

GlCounts GlCallCounter::Counts() const {
  // A copy, so the difference between two results gives the cost of the calls between them.
  return g_gl;
}

}  // namespace platform

#undef CALVORN_GL_ENTRY_POINTS
