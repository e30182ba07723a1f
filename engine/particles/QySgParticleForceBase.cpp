#include "engine/particles/QySgParticleForceBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceBase::QySgParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceBase* QySgParticleForceBase::CreateNew() {
  return new QySgParticleForceBase;
}

QyClassDesc* QySgParticleForceBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceBase::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceBase", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'I')}, QyParticleManager::Find(), 540, 516,
                              new QySgParticleForceBase);
}
