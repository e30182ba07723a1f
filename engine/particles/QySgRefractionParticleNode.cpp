#include "engine/particles/QySgRefractionParticleNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRefractionParticleNode::QySgRefractionParticleNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRefractionParticleNode, QySgBasicParticleNode, "QPPr", 1888, QyParticleManager::Find())
