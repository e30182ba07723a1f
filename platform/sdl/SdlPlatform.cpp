#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>

#include "platform/gl/GlGpuDevice.h"
#include "platform/posix/FileInstanceLocks.h"
#include "platform/posix/FileSettingsStore.h"
#include "platform/posix/SteadyClock.h"
#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlGlDisplay.h"
#include "platform/sdl/SdlInputDevices.h"
#include "platform/sdl/SdlServices.h"
#include "platform/shared/LogDebugOutput.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"

namespace platform {

namespace {

std::atomic<bool> g_sdlPlatformExists{false};

}  // namespace

/// Everything the SDL platform holds, in construction order.
class SdlBackend {
 public:
  SdlBackend()
      : desktop(clock),
        system(desktop, cursor),
        boxes(desktop, system),
        input(system, desktop),
        glDisplay(desktop, system),
        gpu(glDisplay) {
    desktop.SetMessageSystem(&system);
  }

  SteadyClock clock;
  SdlCursor cursor;
  SdlClipboard clipboard;
  DesktopOpenerFiles desktopFiles;
  LogDebugOutput debug;
  FileInstanceLocks locks;
  FileSettingsStore settings{FileSettingsStore::LocateFromEnvironment()};
  SdlDesktop desktop;
  MessageSystem system;
  SdlMessageBoxes boxes;
  SdlInputDevices input;
  SdlGlDisplay glDisplay;
  GlGpuDevice gpu;
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const std::string& logFile) {
  if (g_sdlPlatformExists.exchange(true)) return nullptr;
  // The program decides what Ctrl+C and closing the last window mean.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A window without a GPU context is only ever filled with a stock brush:
  // the plain framebuffer does that, without bringing up a GPU renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
    g_sdlPlatformExists = false;
    return nullptr;
  }
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
  if (!logFile.empty()) platform->backend_->debug.OpenLog(logFile);
  return platform;
}

SdlPlatform::SdlPlatform() : backend_(std::make_unique<SdlBackend>()) {}

SdlPlatform::~SdlPlatform() {
  backend_.reset();  // the windows go before the video subsystem
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  g_sdlPlatformExists = false;
}

WindowSystem& SdlPlatform::windows() {
  return backend_->system;
}
MessageQueue& SdlPlatform::queue() {
  return backend_->system;
}
CursorControl& SdlPlatform::cursor() {
  return backend_->cursor;
}
MessageBoxes& SdlPlatform::messageBoxes() {
  return backend_->boxes;
}
Clipboard& SdlPlatform::clipboard() {
  return backend_->clipboard;
}

DesktopFiles& SdlPlatform::desktopFiles() {
  return backend_->desktopFiles;
}
SettingsStore& SdlPlatform::settings() {
  return backend_->settings;
}
DebugOutput& SdlPlatform::debugOutput() {
  return backend_->debug;
}
Clock& SdlPlatform::clock() {
  return backend_->clock;
}
InstanceLocks& SdlPlatform::instanceLocks() {
  return backend_->locks;
}
InputDevices& SdlPlatform::input() {
  return backend_->input;
}
GpuDevice& SdlPlatform::gpu() {
  return backend_->gpu;
}

uint32_t SdlPlatform::SdlWindowId(const Window& window) const {
  for (const ManagedWindow* each : backend_->system.Windows()) {
    if (each == &window) {
      SDL_Window* sdl = backend_->desktop.SdlWindowOf(each->Serial());
      return sdl ? SDL_GetWindowID(sdl) : 0;
    }
  }
  return 0;
}

}  // namespace platform
