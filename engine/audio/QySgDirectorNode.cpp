#include "engine/audio/QySgDirectorNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QySgDirectorNode::QySgDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgDirectorNode* QySgDirectorNode::CreateNew() {
  return new QySgDirectorNode;
}

QyClassDesc* QySgDirectorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgDirectorNode::RegisterClass() {
  StaticClassDesc()->Register("QySgDirectorNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'D', 'I', 'I')}, QyAudioManager::Find(), 560, 516,
                              new QySgDirectorNode);
}
