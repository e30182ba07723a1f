#include "engine/particles/QySgParticleAttributeVolumeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeBase::QySgParticleAttributeVolumeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAttributeVolumeBase* QySgParticleAttributeVolumeBase::CreateNew() {
  return new QySgParticleAttributeVolumeBase;
}

QyClassDesc* QySgParticleAttributeVolumeBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleAttributeVolumeBase::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleAttributeVolumeBase", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 'I')}, QyParticleManager::Find(), 520, 516,
                              new QySgParticleAttributeVolumeBase);
}
