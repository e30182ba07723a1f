#include "engine/core/QyWorkspaceManager.h"

#include "engine/core/QyDefWorkspaceNode.h"

QyWorkspaceManager* QyWorkspaceManager::ms_pInstance = nullptr;

QyWorkspaceManager::QyWorkspaceManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyWorkspaceManager::~QyWorkspaceManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyClassDesc* QyWorkspaceManager::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyWorkspaceManager::RegisterClass() {
  // The static manager is made before its class is registered; the
  // prototype is never the manager.
  QyManagerBase* manager = ms_pInstance;
  auto* prototype = new QyWorkspaceManager;
  if (ms_pInstance == prototype) ms_pInstance = nullptr;
  StaticClassDesc()->Register("QyWorkspaceManager", QyManagerBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'W', 'S', 'M')}, manager, 208, 160, prototype);
}

int QyWorkspaceManager::Init() {
  SetName("QyWorkspaceManager");
  SetClassIdentity(QyDefWorkspaceNode::StaticClassDesc()->GetClassId());
  GetClasses().Add(QyDefWorkspaceNode::StaticClassDesc());
  return 1;
}

QyDefWorkspaceNode* QyWorkspaceManager::Load(const char* /*name*/) {
  return nullptr;
}
