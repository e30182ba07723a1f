#include "game/app/ZORApplicationPC.h"

#include "game/app/ZORApplicationParts.h"
#include "game/app/ZORInputControllerPC.h"
#include "game/app/ZORPlatformPC.h"
#include "platform/Platform.h"
#include "xq/util/XQFatalError.h"

ZORApplicationPC::ZORApplicationPC(ZORPlatformPC* platform, ZORApplicationParts* parts)
    : ZORApplication(platform, parts) {
  m_inputController = m_parts.CreateInputController(m_settings.m_mouseControllerMode);
  XQ_ASSERT(m_inputController);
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
  if (m_inputController) m_inputController->SaveKeyMapping();
  m_inputController.reset();
  m_mutex.reset();
}

bool ZORApplicationPC::IsLockName(const std::string& name) {
  return !name.empty() && name != "." && name != "..";
}
