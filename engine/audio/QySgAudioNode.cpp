#include "engine/audio/QySgAudioNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QySgAudioNode::QySgAudioNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgAudioNode, QySgTransformNode, "QAUI", 640, QyAudioManager::Find())
