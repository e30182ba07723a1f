#include "engine/particles/QySgParticleAttributeVolumeBox.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleAttributeVolumeBox::QySgParticleAttributeVolumeBox() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleAttributeVolumeBox* QySgParticleAttributeVolumeBox::CreateNew() {
  return new QySgParticleAttributeVolumeBox;
}

QyClassDesc* QySgParticleAttributeVolumeBox::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleAttributeVolumeBox::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleAttributeVolumeBox",
                              QySgParticleAttributeVolumeBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'A', 'b')}, QyParticleManager::Find(), 520, 520,
                              new QySgParticleAttributeVolumeBox);
}
