#include "engine/particles/QyDefParticleNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleNodeBase::QyDefParticleNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefParticleNodeBase, QyDefRenderNode, "QPPD", 428, QyParticleManager::Find())
