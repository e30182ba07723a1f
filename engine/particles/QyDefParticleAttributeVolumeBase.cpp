#include "engine/particles/QyDefParticleAttributeVolumeBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeBase::QyDefParticleAttributeVolumeBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleAttributeVolumeBase* QyDefParticleAttributeVolumeBase::CreateNew() {
  return new QyDefParticleAttributeVolumeBase;
}

QyClassDesc* QyDefParticleAttributeVolumeBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleAttributeVolumeBase::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleAttributeVolumeBase", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 'D')}, QyParticleManager::Find(), 268, 268,
                              new QyDefParticleAttributeVolumeBase);
}
