#include "engine/particles/QyDefParticleForceConeNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefParticleForceConeNode::QyDefParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefParticleForceConeNode* QyDefParticleForceConeNode::CreateNew() {
  return new QyDefParticleForceConeNode;
}

QyClassDesc* QyDefParticleForceConeNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefParticleForceConeNode::RegisterClass() {
  StaticClassDesc()->Register("QyDefParticleForceConeNode", QyDefParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'C')}, QyParticleManager::Find(), 328, 320,
                              new QyDefParticleForceConeNode);
}
