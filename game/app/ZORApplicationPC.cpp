#include "game/app/ZORApplicationPC.h"

#include "game/app/ZORApplicationParts.h"
#include "game/app/ZORPlatformPC.h"
#include "game/input/ZORInputControllerPC.h"
#include "platform/Platform.h"
#include "xq/input/XQControllerManager.h"
#include "xq/util/XQFatalError.h"

ZORApplicationPC::ZORApplicationPC(ZORPlatformPC* platform, ZORApplicationParts* parts)
    : ZORApplication(platform, parts) {
  m_parts.RefreshSavedGamesFolder();
  m_inputController = m_parts.CreateInputController(m_settings.m_mouseControllerMode);
  XQ_ASSERT(m_inputController);
  // The platform's controller manager updates the controller every frame;
  // the player moves relative to the camera.
  if (platform) platform->GetControllerManager()->AddController(m_inputController.get());
  m_inputController->SetCamera(GetCamera());
  m_inputController->SetCameraManager(GetCameraManager());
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
  // The controller manager must not update a deleted controller.
  if (XQPlatform* platform = GetPlatform(); platform && m_inputController) {
    platform->GetControllerManager()->RemoveController(m_inputController.get());
  }
  m_inputController.reset();
  m_mutex.reset();
}

bool ZORApplicationPC::IsLockName(const std::string& name) {
  return !name.empty() && name != "." && name != "..";
}
