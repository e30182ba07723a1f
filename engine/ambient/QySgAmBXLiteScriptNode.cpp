#include "engine/ambient/QySgAmBXLiteScriptNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/core/QyClassDesc.h"

QySgAmBXLiteScriptNode::QySgAmBXLiteScriptNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAmBXLiteScriptNode, QySgNode, "QABs", 212, QyAmBXLiteManager::Find())

namespace {
bool OutputOn() {
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  return manager && manager->IsEnabled();
}
}  // namespace

int QySgAmBXLiteScriptNode::Trigger() {
  if (OutputOn()) ++m_uiStartsSent;
  return QySgNode::Trigger();
}

int QySgAmBXLiteScriptNode::StopTrigger() {
  if (OutputOn()) ++m_uiRetractsSent;
  return QySgNode::StopTrigger();
}
