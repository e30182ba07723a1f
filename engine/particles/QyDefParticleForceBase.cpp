#include "engine/particles/QyDefParticleForceBase.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceBase::QyDefParticleForceBase() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceBase* QyDefParticleForceBase::CreateNew() {
  return new QyDefParticleForceBase;
}

QyClassDesc* QyDefParticleForceBase::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceBase::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceBase", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'D')}, QyParticleManager::Find(), 320, 268,
                              new QyDefParticleForceBase);
}
