#include "engine/particles/QySgParticleNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleNodeBase::QySgParticleNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleNodeBase, QySgRenderNode, "QPPI", 1880, QyParticleManager::Find())
