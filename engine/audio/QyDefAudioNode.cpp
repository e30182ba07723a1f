#include "engine/audio/QyDefAudioNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QyDefAudioNode::QyDefAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefAudioNode* QyDefAudioNode::CreateNew() {
  return new QyDefAudioNode;
}

QyClassDesc* QyDefAudioNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefAudioNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefAudioNode", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'A', 'U', 'D')}, QyAudioManager::Find(), 372, 268,
                              new QyDefAudioNode);
}
