#include "engine/particles/QySgParticleAntiCollisionBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAntiCollisionBase::QySgParticleAntiCollisionBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAntiCollisionBase* QySgParticleAntiCollisionBase::CreateNew() {
  return new QySgParticleAntiCollisionBase;
}

QyClassDesc* QySgParticleAntiCollisionBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleAntiCollisionBase::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleAntiCollisionBase", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'N', 'I')}, QyParticleManager::Find(), 524, 516,
                              new QySgParticleAntiCollisionBase);
}
