#include "engine/particles/QySgRain.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRain::QySgRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRain* QySgRain::CreateNew() {
  return new QySgRain;
}

QyClassDesc* QySgRain::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRain::RegisterClass() {
  StaticClassDesc()->Register("QySgRain", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'R', 'r')}, QyParticleManager::Find(), 576, 516,
                              new QySgRain);
}
