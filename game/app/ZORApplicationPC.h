#pragma once
// The game application of the PC.

#include <optional>

#include "game/app/ZORApplication.h"
#include "platform/InstanceLock.h"

class ZORPlatformPC;

/// The game application over the PC platform. It holds the shared lock
/// named by "-mutexname" while it lives; the PC's input and mouse
/// controllers come with it.
class ZORApplicationPC : public ZORApplication {
 public:
  /// Builds the game application, then takes the "-mutexname" lock.
  explicit ZORApplicationPC(ZORPlatformPC* platform);
  /// Gives the lock back, then takes the game application down.
  ~ZORApplicationPC() override;

  /// The "-mutexname" lock, while one is held (taken shared and without
  /// waiting, so another holder of the name is no obstacle).
  const std::optional<platform::InstanceLock>& GetMutex() const { return m_mutex; }

  /// True when `name` can name a lock: not empty, "." or "..".
  static bool IsLockName(const std::string& name);

 private:
  std::optional<platform::InstanceLock> m_mutex;
};
