#include "game/app/ZORApplicationPC.h"

#include "game/app/ZORPlatformPC.h"
#include "platform/Platform.h"

ZORApplicationPC::ZORApplicationPC(ZORPlatformPC* platform) : ZORApplication(platform) {
  // A named lock for outside tools to see the game running by. It is shared
  // and never waits: an existing holder of the name is no error, and a lock
  // that cannot be had leaves none (the engine's own single-instance lock
  // is what refuses a second game).
  const std::string& name = m_settings.m_mutexName;
  platform::Platform* instance = platform ? platform->GetInstance() : nullptr;
  if (instance && IsLockName(name)) {
    platform::InstanceLock lock = instance->instanceLocks().AcquireShared(name);
    if (lock.Held()) m_mutex.emplace(std::move(lock));
  }
}

ZORApplicationPC::~ZORApplicationPC() {
  m_mutex.reset();
}

bool ZORApplicationPC::IsLockName(const std::string& name) {
  return !name.empty() && name != "." && name != "..";
}
