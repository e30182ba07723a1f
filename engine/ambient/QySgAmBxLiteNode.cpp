#include "engine/ambient/QySgAmBxLiteNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/core/QyClassDesc.h"

QySgAmBxLiteNode::QySgAmBxLiteNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAmBxLiteNode, QySgNode, "QABx", 224, QyAmBXLiteManager::Find())

int QySgAmBxLiteNode::PostCreate() {
  // The ambient-device runtime is not installed: the connection fails.
  m_uiConnected = 0;
  if (QyAmBXLiteManager* manager = QyAmBXLiteManager::Find()) manager->SetEnabled(0);
  return 0;
}
