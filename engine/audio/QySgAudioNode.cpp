#include "engine/audio/QySgAudioNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QySgAudioNode::QySgAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAudioNode* QySgAudioNode::CreateNew() {
  return new QySgAudioNode;
}

QyClassDesc* QySgAudioNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgAudioNode::RegisterClass() {
  StaticClassDesc()->Register("QySgAudioNode", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'A', 'U', 'I')}, QyAudioManager::Find(), 640, 516,
                              new QySgAudioNode);
}
