#include "engine/particles/QySgParticleCollBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollBase::QySgParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgParticleCollBase, QySgTransformNode, "QPCI", 536, QyParticleManager::Find())
