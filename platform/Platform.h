#pragma once
// The platform: the operating-system services the program uses, each behind
// a small interface, from one of two backends chosen once at start-up (a real
// desktop through SDL2, or a headless in-memory one for tests and runs
// without a display). Nothing outside platform/ knows which one runs.

#include <memory>
#include <optional>
#include <string>

#include "platform/AmbientRuntime.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/CursorControl.h"
#include "platform/DebugOutput.h"
#include "platform/DesktopFiles.h"
#include "platform/GpuDevice.h"
#include "platform/InputDevices.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBoxes.h"
#include "platform/MessageQueue.h"
#include "platform/ScriptedKeys.h"
#include "platform/SettingsStore.h"
#include "platform/WindowSystem.h"

namespace platform {

/// The services of one backend. Created by CreatePlatform; windows and locks
/// it made must be released before it is destroyed.
class Platform {
 public:
  virtual ~Platform() = default;

  virtual WindowSystem& windows() = 0;
  virtual MessageQueue& queue() = 0;
  virtual CursorControl& cursor() = 0;
  virtual MessageBoxes& messageBoxes() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual DebugOutput& debugOutput() = 0;
  virtual Clock& clock() = 0;
  virtual InstanceLocks& instanceLocks() = 0;
  virtual InputDevices& input() = 0;
  /// The drawing device of the main window (created through its `Create`).
  virtual GpuDevice& gpu() = 0;
  virtual DesktopFiles& desktopFiles() = 0;
  /// The settings store (in place of the registry).
  virtual SettingsStore& settings() = 0;

  /// Keys the program can press itself; null where a user types them (the
  /// desktop backend). Ask for the capability, never for the backend.
  virtual ScriptedKeys* scriptedKeys() { return nullptr; }

  /// The user's documents folder (saved games live there), made when
  /// missing; nothing when there is none. The desktop's: $XDG_DOCUMENTS_DIR,
  /// else ~/Documents.
  virtual std::optional<std::string> documentsFolder();

  /// The ambient-device runtime. No backend has one installed: this one
  /// answers "not installed" (the headless backend's records and can be
  /// scripted to answer otherwise).
  virtual AmbientRuntime& ambientRuntime() { return NotInstalledAmbientRuntime(); }
};

/// The two backends.
enum class Backend { Sdl, Headless };

/// The environment values the choice depends on (null when unset).
struct BackendEnvironment {
  const char* headless = nullptr;        ///< CALVORN_HEADLESS
  const char* x11Display = nullptr;      ///< DISPLAY
  const char* waylandDisplay = nullptr;  ///< WAYLAND_DISPLAY
  const char* sdlVideoDriver = nullptr;  ///< SDL_VIDEODRIVER
};

/// Reads the environment values of the process.
BackendEnvironment ReadBackendEnvironment();

/// Headless when CALVORN_HEADLESS is "1", or when there is no display at all
/// (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL video driver named, such
/// as SDL_VIDEODRIVER=offscreen); SDL otherwise.
Backend ChooseBackend(const BackendEnvironment& environment);

/// Creates the platform the process environment asks for. When the SDL
/// backend cannot start, falls back to the headless one (and says so on the
/// standard error stream). Never null.
std::unique_ptr<Platform> CreatePlatform();

/// Creates a platform of one backend; null when it cannot start. The debug
/// output goes to the program's log file (LogDebugOutput::LogPath), started
/// afresh, and reaches the terminal only once the program asks for that; a
/// headless platform also writes its message boxes to stderr.
std::unique_ptr<Platform> CreatePlatform(Backend backend);

/// Makes `platform` the one CurrentPlatform returns (null clears it). The
/// caller keeps ownership. Set once at start-up by the program, or by a test.
void SetCurrentPlatform(Platform* platform);

/// The platform set by SetCurrentPlatform; ends the program with a message
/// when none is set.
Platform& CurrentPlatform();

/// The platform set by SetCurrentPlatform, or null.
Platform* CurrentPlatformOrNull();

/// Sets the current platform for a scope and restores the previous one.
class CurrentPlatformScope {
 public:
  explicit CurrentPlatformScope(Platform& platform) : previous_(CurrentPlatformOrNull()) {
    SetCurrentPlatform(&platform);
  }
  ~CurrentPlatformScope() { SetCurrentPlatform(previous_); }
  CurrentPlatformScope(const CurrentPlatformScope&) = delete;
  CurrentPlatformScope& operator=(const CurrentPlatformScope&) = delete;

 private:
  Platform* previous_;
};

}  // namespace platform
