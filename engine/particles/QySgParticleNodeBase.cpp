#include "engine/particles/QySgParticleNodeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleNodeBase::QySgParticleNodeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleNodeBase* QySgParticleNodeBase::CreateNew() {
  return new QySgParticleNodeBase;
}

QyClassDesc* QySgParticleNodeBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleNodeBase::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleNodeBase", QySgRenderNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'P', 'I')}, QyParticleManager::Find(), 1880, 1868,
                              new QySgParticleNodeBase);
}
