#include "engine/scene/QyCameraManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefCameraHeader.h"
#include "engine/scene/QyDefCameraNode.h"
#include "engine/scene/QySgCameraHeader.h"
#include "engine/scene/QySgCameraNode.h"

QyCameraManager* QyCameraManager::ms_pInstance = nullptr;

QyCameraManager::QyCameraManager() {
  SetPriority(QY_CAMERA_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
}

QyCameraManager::~QyCameraManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClassDesc* QyCameraManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyCameraManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyCameraManager* manager = ms_pInstance;
  auto* prototype = new QyCameraManager;
  ms_pInstance = manager;
  StaticClassDesc()->Register("QyCameraManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'C', 'A', 'M')}, manager, 180, 160, prototype);
}

int QyCameraManager::Init() {
  SetName("QyCameraManager");
  SetClassIdentity(QyCameraManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QySgCameraHeader::StaticClassDesc());
  classes.Add(QySgCameraNode::StaticClassDesc());
  classes.Add(QyDefCameraHeader::StaticClassDesc());
  classes.Add(QyDefCameraNode::StaticClassDesc());
  return 1;
}
