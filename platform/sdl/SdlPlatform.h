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

/// The SDL platform. Only one may exist at a time (SDL's state is global).
/// Main thread only.
class SdlPlatform final : public Platform {
 public:
  /// Starts SDL's video; null when it cannot start or another SdlPlatform exists.
  /// `logFile`, when not empty, receives the debug output (started afresh),
  /// which then reaches the terminal only once the program asks for that;
  /// without it (or when it cannot be made) the debug output goes to stderr.
  static std::unique_ptr<SdlPlatform> Create(const std::string& logFile = {});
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

  /// The SDL window id of one of this platform's windows; 0 when it has none.
  uint32_t SdlWindowId(const Window& window) const;

 private:
  SdlPlatform();
  std::unique_ptr<SdlBackend> backend_;
};

}  // namespace platform
