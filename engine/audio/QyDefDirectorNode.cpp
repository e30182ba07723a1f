#include "engine/audio/QyDefDirectorNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QyDefDirectorNode::QyDefDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefDirectorNode* QyDefDirectorNode::CreateNew() {
  return new QyDefDirectorNode;
}

QyClassDesc* QyDefDirectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefDirectorNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefDirectorNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'D', 'I', 'D')}, QyAudioManager::Find(), 292, 268,
                              new QyDefDirectorNode);
}
