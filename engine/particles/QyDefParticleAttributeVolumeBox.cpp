#include "engine/particles/QyDefParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleAttributeVolumeBox::QyDefParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleAttributeVolumeBox* QyDefParticleAttributeVolumeBox::CreateNew() {
  return new QyDefParticleAttributeVolumeBox;
}

QyClassDesc* QyDefParticleAttributeVolumeBox::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleAttributeVolumeBox::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleAttributeVolumeBox",
                              QyDefParticleAttributeVolumeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 'B')}, QyParticleManager::Find(), 268, 268,
                              new QyDefParticleAttributeVolumeBox);
}
