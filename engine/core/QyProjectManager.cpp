#include "engine/core/QyProjectManager.h"

#include "engine/core/QyDefProjectNode.h"

QyProjectManager* QyProjectManager::ms_pInstance = nullptr;

QyProjectManager::QyProjectManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyProjectManager::~QyProjectManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClassDesc* QyProjectManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyProjectManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyManagerBase* manager = ms_pInstance;
  auto* prototype = new QyProjectManager;
  if (ms_pInstance == prototype) ms_pInstance = nullptr;
  StaticClassDesc()->Register("QyProjectManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'R', 'M')}, manager, 184, 160, prototype);
}

int QyProjectManager::Init() {
  SetName("QyProjectManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefProjectNode::StaticClassDesc());
  return 1;
}

QyDefProjectNode* QyProjectManager::LoadByName(const char* /*name*/) {
  return nullptr;
}
