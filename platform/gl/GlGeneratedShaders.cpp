/*
 * Turns shader text into linked GL programs and feeds them their constants. AddShader converts the
 * text to GLSL, wraps its entry point, compiles it and keeps it under the caller's handle; Program
 * links a vertex and pixel pair on first use and keeps the result. UploadConstants writes changed
 * registers into two uniform buffers, on binding 0 for vertex and 1 for pixel, the same points
 * that Program gives the blocks. Compiling, linking, uploading and releasing need a current
 * context.
 */
#include "platform/gl/GlGeneratedShaders.h"

#include <epoxy/gl.h>

namespace platform {

namespace {

// Matched as exact text in the converted shader, so a change in how the converter spells its entry
// point has to be made here too.
constexpr const char* kEntry = "void main()";
constexpr const char* kRenamedEntry = "void qy_converted_main()";

// The alpha test of the fixed pipeline: the 8-bit alpha against the
// reference, comparison 1 (never) to 8 (always).
constexpr const char* kPixelEpilogue = R"(
uniform ivec3 u_alphaTest;
void main() {
  qy_converted_main();
  if (u_alphaTest.x != 0) {
    int a = int(floor(clamp(o_COLOR0.a, 0.0, 1.0) * 255.0 + 0.5));
    int f = u_alphaTest.y;
    int r = u_alphaTest.z;
    bool passes = f == 8 || (f == 2 && a < r) || (f == 3 && a == r) || (f == 4 && a <= r) ||
                  (f == 5 && a > r) || (f == 6 && a != r) || (f == 7 && a >= r);
    if (!passes) discard;
  }
}
)";

std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // GL's length includes the terminator, which therefore stays in the returned string. At least
  // one byte is kept, so GL has room to write even when the log is empty.
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log;
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return log;
}

// Points each sampler at the texture unit of its own number, so "ps_s" with 3 gives ps_s3 on unit
// 3. The program must already be in use, since glUniform1i acts on the current one. A sampler that
// the linker dropped has location -1 and is skipped.
void BindSamplers(GLuint program, const char* prefix, const std::vector<std::uint32_t>& samplers) {
  for (const std::uint32_t unit : samplers) {
    const std::string name = prefix + std::to_string(unit);
    const GLint location = glGetUniformLocation(program, name.c_str());
    if (location >= 0) glUniform1i(location, static_cast<GLint>(unit));
  }
}

}  // namespace

// Renames the converted main and appends a new one that calls it and then adjusts its outputs.
// Text without the expected entry point comes back unchanged.
std::string GlWrapConvertedStage(GpuShaderStage stage, const ShaderConversion& conversion) {
  std::string glsl = conversion.glsl;
  const std::size_t entry = glsl.find(kEntry);
  if (entry == std::string::npos) return glsl;
  glsl.replace(entry, std::string(kEntry).size(), kRenamedEntry);
  if (stage == GpuShaderStage::Pixel) {
    // The alpha test reads o_COLOR0, so a shader that never names it gets a plain main; the
    // epilogue would not compile there.
    if (glsl.find("o_COLOR0") == std::string::npos) {
      glsl += "void main() { qy_converted_main(); }\n";
    } else {
      // Alpha 0.5 becomes floor(127.5 + 0.5) = 128: against a reference of 128, comparison 7
      // passes and 5 discards. Comparison 1 matches no term, so it discards each pixel.
      glsl += kPixelEpilogue;
    }
    return glsl;
  }
  // The device's pixel centres lie on whole coordinates, GL's half a pixel
  // further right and down; framebuffers store their top row first.
  glsl += "\nuniform vec2 u_halfPixel;\nvoid main() {\n  qy_converted_main();\n";
  // The shift is scaled by w so that the perspective divide leaves it constant at each depth. It
  // comes before the flip, which therefore turns its y part round as well.
  glsl += "  gl_Position.xy += u_halfPixel * gl_Position.w;\n  gl_Position.y = -gl_Position.y;\n";
  // Maps depth from 0..w to GL's -w..w: z = 0 gives -w, z = w / 2 gives 0 and z = w gives w.
  glsl += "  gl_Position.z = 2.0 * gl_Position.z - gl_Position.w;\n";
  for (const std::string& colour : conversion.colourOutputs) {
    // Clamped per vertex, so interpolation starts from values between 0 and 1.
    glsl += "  " + colour + " = clamp(" + colour + ", 0.0, 1.0);\n";
  }
  glsl += "}\n";
  return glsl;
}

bool GlGeneratedShaders::AddDeclaration(GpuHandle handle, const GpuVertexElement* elements,
                                        std::uint32_t count) {
  // Null elements are accepted only with a count of 0, which stores an empty declaration.
  if ((!elements && count != 0) || count > 16) return false;
  // Copies the elements, replacing a declaration already held under this handle.
  declarations_[handle].assign(elements, elements + count);
  return true;
}

// Null for an unknown handle. The vector stays owned by this object and is gone after Release.
const std::vector<GpuVertexElement>* GlGeneratedShaders::Declaration(GpuHandle handle) const {
  auto it = declarations_.find(handle);
  return it == declarations_.end() ? nullptr : &it->second;
}

// Stores the shader only once it has compiled; on failure nothing is kept under the handle. A
// compile failure puts GL's log in errors, while null text is refused without touching it.
bool GlGeneratedShaders::AddShader(GpuHandle handle, GpuShaderStage stage, const char* text,
                                   const char* entryPoint, std::string& errors) {
  Stage made;
  made.stage = stage;
  if (!text || !ShaderConverter::Convert(stage, text, entryPoint, made.conversion, errors)) return false;
  const std::string glsl = GlWrapConvertedStage(stage, made.conversion);
  const GLuint shader =
      glCreateShader(stage == GpuShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
  const char* source = glsl.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The log has to be read before the shader is deleted.
    errors = ShaderLog(shader);
    glDeleteShader(shader);
    return false;
  }
  made.name = shader;
  shaders_[handle] = std::move(made);
  return true;
}

// Also drops the linked programs that use the shader on either side. They are found by handle, so
// one left behind would be returned if the handle were used again for another shader.
void GlGeneratedShaders::RemoveShader(GpuHandle handle) {
  auto it = shaders_.find(handle);
  if (it == shaders_.end()) return;
  for (auto program = programs_.begin(); program != programs_.end();) {
    if (program->first.first == handle || program->first.second == handle) {
      glDeleteProgram(program->second.name);
      program = programs_.erase(program);
    } else {
      ++program;
    }
  }
  glDeleteShader(it->second.name);
  shaders_.erase(it);
}

bool GlGeneratedShaders::HasShader(GpuHandle handle, GpuShaderStage stage) const {
  auto it = shaders_.find(handle);
  return it != shaders_.end() && it->second.stage == stage;
}

// A pair already linked is returned without being made current, and boundProgram keeps its value.
// A new link leaves the program in use and says so in boundProgram. Null means that a shader is
// absent or of the wrong stage, with error untouched, or that the link failed, with GL's log in
// error. Failures are not remembered, so the next call tries again.
GlLinkedProgram* GlGeneratedShaders::Program(GpuHandle vertexShader, GpuHandle pixelShader,
                                             std::string& error, std::uint32_t& boundProgram) {
  const auto key = std::make_pair(vertexShader, pixelShader);
  if (auto it = programs_.find(key); it != programs_.end()) return &it->second;
  if (!HasShader(vertexShader, GpuShaderStage::Vertex) || !HasShader(pixelShader, GpuShaderStage::Pixel))
    return nullptr;
  const Stage& vertex = shaders_.at(vertexShader);
  const Stage& pixel = shaders_.at(pixelShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex.name);
  glAttachShader(program, pixel.name);
  glLinkProgram(program);
  // GL keeps a deleted shader alive while it is attached; detaching lets RemoveShader free it at
  // once.
  glDetachShader(program, vertex.name);
  glDetachShader(program, pixel.name);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = ProgramLog(program);
    glDeleteProgram(program);
    return nullptr;
  }
  GlLinkedProgram linked;
  linked.name = program;
  linked.attributes = vertex.conversion.attributes;
  // -1 when the linked program has no such uniform, as with u_alphaTest in a shader that got the
  // plain main.
  linked.halfPixel = glGetUniformLocation(program, "u_halfPixel");
  linked.alphaTest = glGetUniformLocation(program, "u_alphaTest");
  const GLuint vsBlock = glGetUniformBlockIndex(program, "vs_Constants");
  // The index is invalid when the program has no active block of that name, for instance when no
  // constant is read.
  if (vsBlock != GL_INVALID_INDEX) glUniformBlockBinding(program, vsBlock, 0);
  const GLuint psBlock = glGetUniformBlockIndex(program, "ps_Constants");
  if (psBlock != GL_INVALID_INDEX) glUniformBlockBinding(program, psBlock, 1);
  // Needed before BindSamplers, which sets uniforms on the current program.
  glUseProgram(program);
  boundProgram = program;
  BindSamplers(program, "vs_s", vertex.conversion.samplers);
  BindSamplers(program, "ps_s", pixel.conversion.samplers);
  return &programs_.emplace(key, std::move(linked)).first->second;
}

// Returns the number of bytes sent and leaves both ranges empty. The first call creates the
// buffers and sends both register files whole, 8192 bytes, whatever the ranges say; later calls
// send only the changed runs.
std::uint32_t GlGeneratedShaders::UploadConstants(const float* vertexRegisters,
                                                  GlRegisterRange& vertexChanged, const float* pixelRegisters,
                                                  GlRegisterRange& pixelChanged) {
  const float* files[2] = {vertexRegisters, pixelRegisters};
  GlRegisterRange* changed[2] = {&vertexChanged, &pixelChanged};
  std::uint32_t sent = 0;
  if (blocks_[0] == 0) {
    glGenBuffers(2, blocks_);
    for (GLuint i = 0; i < 2; ++i) {
      glBindBuffer(GL_UNIFORM_BUFFER, blocks_[i]);
      // 4096 bytes are 256 registers of four floats, so each register file must hold at least 1024
      // floats.
      glBufferData(GL_UNIFORM_BUFFER, 4096, files[i], GL_DYNAMIC_DRAW);
      glBindBufferBase(GL_UNIFORM_BUFFER, i, blocks_[i]);
      *changed[i] = GlRegisterRange{};
      sent += 4096;
    }
    // glBindBufferBase moves the generic binding too, so after the loop it stands on the second
    // buffer.
    writtenBlock_ = blocks_[1];
    return sent;
  }
  // The blocks stay on their bindings; only the generic binding moves, to
  // the block being written, and stays there for the next draw.
  for (GLuint i = 0; i < 2; ++i) {
    GlRegisterRange& range = *changed[i];
    if (range.Empty()) continue;
    // Skips a bind that would change nothing. This relies on other code leaving the generic
    // uniform-buffer binding alone between calls.
    if (writtenBlock_ != blocks_[i]) {
      glBindBuffer(GL_UNIFORM_BUFFER, blocks_[i]);
      writtenBlock_ = blocks_[i];
    }
    for (std::uint32_t r = 0; r < range.count; ++r) {
      const GlRegisterRange::Run& run = range.runs[r];
      // The end is exclusive and a register takes 16 bytes: a run from 4 to 6 sends 32 bytes to
      // offset 64, read from float 16 of the file.
      const std::uint32_t bytes = (run.end - run.first) * 16;
      glBufferSubData(GL_UNIFORM_BUFFER, static_cast<GLintptr>(run.first) * 16, bytes,
                      files[i] + run.first * 4);
      sent += bytes;
    }
    // Marks the registers as sent; otherwise the next call would send them again.
    range = GlRegisterRange{};
  }
  return sent;
}

// Deletes the GL objects while their names are still in the maps, then forgets them.
void GlGeneratedShaders::Release() {
  for (auto& [key, program] : programs_) glDeleteProgram(program.name);
  for (auto& [handle, stage] : shaders_) glDeleteShader(stage.name);
  if (blocks_[0] != 0) glDeleteBuffers(2, blocks_);
  // A zero first name is what makes the next UploadConstants create and fill the buffers again.
  blocks_[0] = blocks_[1] = 0;
  writtenBlock_ = 0;
  programs_.clear();
  shaders_.clear();
  declarations_.clear();
}

}  // namespace platform
