#pragma once
// The SDL2 backend: a real window on the desktop (or on SDL's offscreen
// video driver when there is no display), real keyboard and window events,
// SDL message boxes and the SDL clipboard.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace platform {

class SdlBackend;
class ScriptedUser;

/// Who uses the SDL platform's desktop.
enum class SdlUser {
  /// A person: keys, the mouse and the focus come from SDL's events.
  Person,
  /// A test: the windows and the drawing are SDL's, but the keyboard, the
  /// mouse and the desktop's events are the ones the test scripts (as on
  /// the headless platform) and SDL's own events are dropped, so that what
  /// a run sees does not depend on the display it runs on.
  Scripted,
};

/// The SDL platform. Only one may exist at a time (SDL's state is global).
/// Main thread only.
class SdlPlatform final : public Platform {
 public:
  /// Starts SDL's video; null when it cannot start or another SdlPlatform exists.
  /// `logFile`, when not empty, receives the debug output (started afresh),
  /// which then reaches the terminal only once the program asks for that;
  /// without it (or when it cannot be made) the debug output goes to stderr.
  static std::unique_ptr<SdlPlatform> Create(const std::string& logFile = {}, SdlUser user = SdlUser::Person);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  WindowSystem& windows() override;
  MessageQueue& queue() override;
  CursorControl& cursor() override;
  MessageBoxes& messageBoxes() override;
  Clipboard& clipboard() override;
  DesktopFiles& desktopFiles() override;
  SettingsStore& settings() override;
  DebugOutput& debugOutput() override;
  Clock& clock() override;
  InstanceLocks& instanceLocks() override;
  InputDevices& input() override;
  GpuDevice& gpu() override;
  /// The keys a test plays where it is the user; else null.
  ScriptedKeys* scriptedKeys() override;
  /// What the test does as the user, where it is the user; else null.
  ScriptedUser* scriptedUser();

  /// The SDL window id of one of this platform's windows; 0 when it has none.
  uint32_t SdlWindowId(const Window& window) const;

 private:
  explicit SdlPlatform(SdlUser user);
  std::unique_ptr<SdlBackend> backend_;
};

}  // namespace platform
