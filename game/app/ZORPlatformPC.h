#pragma once
// The game's PC platform.

#include <cstdint>

#include "xq/platform/XQPlatformPC.h"

namespace platform {
class Platform;
}  // namespace platform

/// The framework's PC platform brought up for the game from the engine
/// application's platform and command line. The game's language table and
/// window details come with the game's application.
class ZORPlatformPC : public XQPlatformPC {
 public:
  /// Brings the platform up (`XQPlatformPC::Init`).
  ZORPlatformPC(platform::Platform* instance, const char* commandLine, std::int32_t value);
  /// The icon of the game's window.
  int GetIcon() override { return 103; }
};
