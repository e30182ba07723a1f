#include "engine/audio/QyDefAudioNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QyDefAudioNode::QyDefAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAudioNode, QyDefTransformNode, "QAUD", 372, QyAudioManager::Find())
