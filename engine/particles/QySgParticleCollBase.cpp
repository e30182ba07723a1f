#include "engine/particles/QySgParticleCollBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleCollBase::QySgParticleCollBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleCollBase* QySgParticleCollBase::CreateNew() {
  return new QySgParticleCollBase;
}

QyClassDesc* QySgParticleCollBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleCollBase::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleCollBase", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'C', 'I')}, QyParticleManager::Find(), 536, 516,
                              new QySgParticleCollBase);
}
