#include "engine/ambient/QyAmBXLiteManager.h"

#include "engine/ambient/QyDefAmBXLiteScriptNode.h"
#include "engine/ambient/QyDefAmBxLiteNode.h"
#include "engine/ambient/QySgAmBXLiteScriptNode.h"
#include "engine/ambient/QySgAmBxLiteNode.h"
#include "engine/core/QyClassDesc.h"

QyAmBXLiteManager* QyAmBXLiteManager::ms_pInstance = nullptr;

QyAmBXLiteManager::QyAmBXLiteManager() {
  if (!ms_pInstance) ms_pInstance = this;
}

QyAmBXLiteManager::~QyAmBXLiteManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_MANAGER_CLASS(QyAmBXLiteManager, QyManagerBase, "QABM", 164)

int QyAmBXLiteManager::Init() {
  SetName("QyAmBXLiteManager");
  SetClassIdentity(QyAmBXLiteManager::StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(QyAmBXLiteManager::StaticClassDesc());
  classes.Add(QyDefAmBxLiteNode::StaticClassDesc());
  classes.Add(QySgAmBxLiteNode::StaticClassDesc());
  classes.Add(QyDefAmBXLiteScriptNode::StaticClassDesc());
  classes.Add(QySgAmBXLiteScriptNode::StaticClassDesc());
  return 1;
}

void QyAmBXLiteManager::SetEnabled(std::uint32_t on) {
  if (!on) {
    for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (dynamic_cast<QySgAmBXLiteScriptNode*>(node)) node->StopTrigger();
    }
  }
  m_uiEnabled = on;
}
