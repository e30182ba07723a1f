#include "platform/sdl/SdlGlDisplay.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/SdlDesktop.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"

namespace platform {

namespace {

// SDL keeps state of its own for each thread that makes a context current,
// freed at the end of the threads SDL starts only: another thread (the
// loading screen's) frees it when it ends.
class ThreadState {
 public:
  ThreadState() = default;
  ThreadState(const ThreadState&) = delete;
  ThreadState& operator=(const ThreadState&) = delete;
  ~ThreadState() {
    if (kept_) SDL_TLSCleanup();
  }
  void Keep() { kept_ = true; }

 private:
  bool kept_ = false;
};
thread_local ThreadState tThreadState;

class SdlGlContext final : public GlContext {
 public:
  SdlGlContext(SDL_Window* window, SDL_GLContext context, bool ownsWindow)
      : window_(window), context_(context), ownsWindow_(ownsWindow) {}
  ~SdlGlContext() override {
    SDL_GL_DeleteContext(context_);
    if (ownsWindow_) SDL_DestroyWindow(window_);
  }
  SdlGlContext(const SdlGlContext&) = delete;
  SdlGlContext& operator=(const SdlGlContext&) = delete;

  bool MakeCurrent() override {
    // Kept whatever the answer: a refusal leaves SDL's error text in the
    // thread's state too.
    tThreadState.Keep();
    return SDL_GL_MakeCurrent(window_, context_) == 0;
  }
  bool IsCurrent() const override { return SDL_GL_GetCurrentContext() == context_; }
  void ReleaseCurrent() override {
    tThreadState.Keep();
    SDL_GL_MakeCurrent(window_, nullptr);
  }
  void SwapBuffers() override {
    tThreadState.Keep();
    SDL_GL_SwapWindow(window_);
  }
  void SetSwapInterval(int interval) override { SDL_GL_SetSwapInterval(interval); }
  void SetFullScreenStyle(bool fullScreen) override {
    SDL_SetWindowBordered(window_, fullScreen ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowAlwaysOnTop(window_, fullScreen ? SDL_TRUE : SDL_FALSE);
  }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  bool ownsWindow_;
};

// Keeps the OpenGL driver modules that are loaded now (Mesa's "*_dri.so" and
// the "libgallium" library behind them) in memory until the process ends.
// The driver keeps blocks of its own to the end, reachable only from its own
// data: unloaded when the last display goes, it took those references with
// it, and the leak checker of a sanitizer build reported its blocks, without
// a name, as lost by the program. Loaded, they stay reachable, and a block
// the driver really loses is reported under its name.
void KeepDriverModulesLoaded() {
  std::vector<std::string> drivers;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* found) -> int {
        const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
        const std::string_view file = path.substr(path.rfind('/') + 1);
        if (file.ends_with("_dri.so") || file.starts_with("libgallium"))
          static_cast<std::vector<std::string>*>(found)->emplace_back(path);
        return 0;
      },
      &drivers);
  // Outside the walk, which holds the loader's lock.
  for (const std::string& path : drivers) {
    if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

GpuDisplayMode ModeOf(const SDL_DisplayMode& mode) {
  return GpuDisplayMode{static_cast<std::uint32_t>(mode.w), static_cast<std::uint32_t>(mode.h),
                        static_cast<std::uint32_t>(mode.refresh_rate), GpuFormat::X8R8G8B8};
}

}  // namespace

std::vector<GpuDisplayMode> SdlGlDisplay::Modes() {
  std::vector<GpuDisplayMode> modes;
  const int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) >= 24)
      modes.push_back(ModeOf(mode));
  }
  return modes;
}

GpuDisplayMode SdlGlDisplay::CurrentMode() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) != 0) return GpuDisplayMode{};
  return ModeOf(mode);
}

std::unique_ptr<GlContext> SdlGlDisplay::CreateContext(Window* window) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_Window* sdlWindow = nullptr;
  bool owns = false;
  if (window) {
    for (ManagedWindow* each : system_.Windows()) {
      if (each == window) sdlWindow = desktop_.MakeGlCapable(each->Serial());
    }
    if (!sdlWindow) return nullptr;
  } else {
    sdlWindow = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    owns = sdlWindow != nullptr;
    if (!sdlWindow) return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
  if (!context) {
    std::fprintf(stderr, "No OpenGL 3.3 context: %s\n", SDL_GetError());
    if (owns) SDL_DestroyWindow(sdlWindow);
    return nullptr;
  }
  KeepDriverModulesLoaded();
  return std::make_unique<SdlGlContext>(sdlWindow, context, owns);
}

}  // namespace platform
