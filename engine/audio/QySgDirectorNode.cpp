#include "engine/audio/QySgDirectorNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QySgDirectorNode::QySgDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgDirectorNode, QySgTransformNode, "QDII", 560, QyAudioManager::Find())
