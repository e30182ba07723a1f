/*
 * Starts SDL's video, builds the services of the SDL platform and hands them out. `Create` claims
 * a process-wide flag, sets SDL's hints, starts the video subsystem and builds one backend object
 * that holds every service; the accessors return references into it, good for as long as the
 * platform lives. The user chosen at creation decides where input comes from: SDL's devices, or a
 * scripted user whose events are given to the desktop. Destruction goes backwards: backend, video,
 * then the flag.
 */
#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>

#include "platform/gl/GlGpuDevice.h"
#include "platform/headless/HeadlessInputDevices.h"
#include "platform/headless/ScriptedUser.h"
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
#include "platform/shared/ScriptedEvents.h"

namespace platform {

namespace {

// Set from the claim in `Create` until the video subsystem has been shut down, or until starting
// it fails.
std::atomic<bool> g_sdlPlatformExists{false};

}  // namespace

// The test that uses the desktop: its keys, mouse and focus changes become
// the desktop's events and the scripted devices' state.
class SdlScriptedUser final : public ScriptedUser {
 public:
  explicit SdlScriptedUser(MessageSystem& system) : system_(system), input_(system) {}

  ScriptedEvents& events() { return events_; }

  HeadlessInputDevices& scriptedInput() override { return input_; }
  void PressKey(Scancode scancode) override { events_.PushKey(scancode, true); }
  void ReleaseKey(Scancode scancode) override { events_.PushKey(scancode, false); }
  // Pushes both events with nothing between them, so the release is already waiting when the press
  // is read.
  void TapKey(Scancode scancode) override {
    PressKey(scancode);
    ReleaseKey(scancode);
  }
  void MoveMouse(Window& window, Point client) override {
    NativeEvent event;
    event.kind = NativeEvent::Kind::MouseMoved;
    event.window = SerialOf(window);
    event.position = client;
    events_.Push(event);
  }
  void SwitchAway() override {
    NativeEvent event;
    // No window is named here, unlike in `SwitchTo`, which says which window gains the focus.
    event.kind = NativeEvent::Kind::FocusLost;
    events_.Push(event);
  }
  void SwitchTo(Window& window) override {
    NativeEvent event;
    event.kind = NativeEvent::Kind::FocusGained;
    event.window = SerialOf(window);
    events_.Push(event);
  }

 private:
  // 0 for a window of another platform: its event is dropped.
  uint64_t SerialOf(const Window& window) const {
    // Found by address among the system's windows, since the serial belongs to `ManagedWindow` and
    // the caller has only a `Window`.
    for (const ManagedWindow* each : system_.Windows()) {
      if (each == &window) return each->Serial();
    }
    return 0;
  }

  MessageSystem& system_;
  ScriptedEvents events_;
  HeadlessInputDevices input_;
};

/// Everything the SDL platform holds, in construction order.
class SdlBackend {
 public:
  // Members are built in the order of their declaration, whatever the order of this list. The
  // desktop needs the clock, the system needs the desktop and the cursor, and the GPU device needs
  // the display, so moving a declaration can pass on a reference to something not yet built.
  // Exactly one of `personInput` and `user` is set.
  explicit SdlBackend(SdlUser who)
      : desktop(clock),
        system(desktop, cursor),
        boxes(desktop, system),
        personInput(who == SdlUser::Person ? std::make_unique<SdlInputDevices>(system, desktop) : nullptr),
        user(who == SdlUser::Scripted ? std::make_unique<SdlScriptedUser>(system) : nullptr),
        glDisplay(desktop, system),
        gpu(glDisplay) {
    // The system is built on the desktop, so the desktop can learn of the system only now.
    desktop.SetMessageSystem(&system);
    if (user) desktop.SetScriptedEvents(&user->events());
  }
  // `user` is declared after `desktop` and so destroyed before it; the desktop lets go of the
  // scripted events while they still exist.
  ~SdlBackend() { desktop.SetScriptedEvents(nullptr); }
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  InputDevices& input() {
    if (user) return user->scriptedInput();
    return *personInput;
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
  // The input devices: SDL's for a person, the scripted ones for a test.
  std::unique_ptr<SdlInputDevices> personInput;
  std::unique_ptr<SdlScriptedUser> user;
  SdlGlDisplay glDisplay;
  GlGpuDevice gpu;
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const std::string& logFile, SdlUser user) {
  // The exchange tests and claims in one step: the first caller gets the old value false and goes
  // on, while a second gets true and leaves the flag as it was.
  if (g_sdlPlatformExists.exchange(true)) return nullptr;
  // The program decides what Ctrl+C and closing the last window mean.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A window without a GPU context is only ever filled with a stock brush:
  // the plain framebuffer does that, without bringing up a GPU renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The hints are set before this call so that they are in place when SDL starts its events along
  // with the video.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video could not start: %s\n", SDL_GetError());
    // Gives the claim back, so that a later call can try again.
    g_sdlPlatformExists = false;
    return nullptr;
  }
  // The constructor is private, so `std::make_unique` could not call it.
  std::unique_ptr<SdlPlatform> platform(new SdlPlatform(user));
  if (!logFile.empty()) platform->backend_->debug.OpenLog(logFile);
  return platform;
}

SdlPlatform::SdlPlatform(SdlUser user) : backend_(std::make_unique<SdlBackend>(user)) {}

SdlPlatform::~SdlPlatform() {
  backend_.reset();  // the windows go before the video subsystem
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // Cleared last, so that no new platform can start its video while this one is still shutting
  // down.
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
  return backend_->input();
}
ScriptedKeys* SdlPlatform::scriptedKeys() {
  return backend_->user.get();
}
ScriptedUser* SdlPlatform::scriptedUser() {
  return backend_->user.get();
}
GpuDevice& SdlPlatform::gpu() {
  return backend_->gpu;
}

// Returns 0 both for a window this platform does not have and for one without an SDL window behind
// it.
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
