#include "engine/render/QyDefTextureNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyTextureManager.h"

QyDefTextureNode::QyDefTextureNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefTextureNode* QyDefTextureNode::CreateNew() {
  return new QyDefTextureNode;
}

QyClassDesc* QyDefTextureNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefTextureNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefTextureNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'D', 'T')}, QyTextureManager::Find(), 188, 184,
                              new QyDefTextureNode);
}
