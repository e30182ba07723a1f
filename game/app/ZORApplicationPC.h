#pragma once
// The game application of the PC.

#include <optional>

#include "game/app/ZORApplication.h"
#include "platform/InstanceLock.h"

class ZORPlatformPC;

/// The game application over the PC platform: it makes the PC input
/// controller (with the settings' mouse-controller mode) and holds the
/// shared lock named by "-mutexname" while it lives.
class ZORApplicationPC : public ZORApplication {
 public:
  /// Builds the game application through `parts` (null: the program's
  /// default), makes the input controller, then takes the "-mutexname" lock.
  explicit ZORApplicationPC(ZORPlatformPC* platform, ZORApplicationParts* parts = nullptr);
  /// Saves the key mapping, deletes the controller, gives the lock back,
  /// then takes the game application down.
  ~ZORApplicationPC() override;

  /// The "-mutexname" lock, while one is held (taken shared and without
  /// waiting, so another holder of the name is no obstacle).
  const std::optional<platform::InstanceLock>& GetMutex() const { return m_mutex; }

  /// True when `name` can name a lock: not empty, "." or "..".
  static bool IsLockName(const std::string& name);

 private:
  std::optional<platform::InstanceLock> m_mutex;
};
