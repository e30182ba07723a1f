#include "engine/particles/QyDefRain.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRain::QyDefRain() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRain* QyDefRain::CreateNew() {
  return new QyDefRain;
}

QyClassDesc* QyDefRain::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRain::RegisterClass() {
  StaticClassDesc()->Register("QyDefRain", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'R', 'R')}, QyParticleManager::Find(), 304, 268,
                              new QyDefRain);
}
