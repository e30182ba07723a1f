#include "engine/audio/QyDefDirectorNode.h"

#include "engine/audio/QyAudioManager.h"
#include "engine/core/QyClassDesc.h"

QyDefDirectorNode::QyDefDirectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefDirectorNode, QyDefTransformNode, "QDID", 292, QyAudioManager::Find())
