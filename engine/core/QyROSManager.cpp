/*
 * Gives the overlay manager its single-instance pointer, its priority and its class registration.
 * The first object constructed claims the pointer.
 */
#include "engine/core/QyROSManager.h"

QyROSManager* QyROSManager::ms_pInstance = nullptr;

QyROSManager::QyROSManager() {
  SetPriority(QY_ROS_MANAGER_PRIORITY);
  if (!ms_pInstance) ms_pInstance = this;
}

QyROSManager::~QyROSManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClassDesc* QyROSManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyROSManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyManagerBase* manager = ms_pInstance;
  auto* prototype = new QyROSManager;
  // Without a static manager the prototype's constructor has just claimed the pointer, so it is
  // cleared; the class is then registered with a null manager.
  if (ms_pInstance == prototype) ms_pInstance = nullptr;
  StaticClassDesc()->Register("QyROSManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'R', 'M')}, manager, 2340, 160, prototype);
}

int QyROSManager::PostInit() {
  GetClasses().Add(StaticClassDesc());
  return 1;
}
