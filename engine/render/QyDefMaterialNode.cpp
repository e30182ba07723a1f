#include "engine/render/QyDefMaterialNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyMaterialManager.h"

QyDefMaterialNode::QyDefMaterialNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefMaterialNode* QyDefMaterialNode::CreateNew() {
  return new QyDefMaterialNode;
}

QyClassDesc* QyDefMaterialNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefMaterialNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefMaterialNode", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'M', 'D', 'N')}, QyMaterialManager::Find(), 400, 184,
                              new QyDefMaterialNode);
}
