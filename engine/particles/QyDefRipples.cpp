#include "engine/particles/QyDefRipples.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QyDefRipples::QyDefRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefRipples* QyDefRipples::CreateNew() {
  return new QyDefRipples;
}

QyClassDesc* QyDefRipples::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefRipples::RegisterClass() {
  StaticClassDesc()->Register("QyDefRipples", QyDefTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'R', 'P')}, QyParticleManager::Find(), 308, 268,
                              new QyDefRipples);
}
