#include "engine/particles/QySgParticleForceConeNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgParticleForceConeNode::QySgParticleForceConeNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgParticleForceConeNode* QySgParticleForceConeNode::CreateNew() {
  return new QySgParticleForceConeNode;
}

QyClassDesc* QySgParticleForceConeNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgParticleForceConeNode::RegisterClass() {
  StaticClassDesc()->Register("QySgParticleForceConeNode", QySgParticleForceBase::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'F', 'c')}, QyParticleManager::Find(), 540, 540,
                              new QySgParticleForceConeNode);
}
