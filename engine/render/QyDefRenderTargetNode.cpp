#include "engine/render/QyDefRenderTargetNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QyDefRenderTargetNode::QyDefRenderTargetNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRenderTargetNode* QyDefRenderTargetNode::CreateNew() {
  return new QyDefRenderTargetNode;
}

QyClassDesc* QyDefRenderTargetNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRenderTargetNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefRenderTargetNode", QyDefEntityNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'T', 'D', 'N')}, QyEntityManager::Find(), 384, 368,
                              new QyDefRenderTargetNode);
}
