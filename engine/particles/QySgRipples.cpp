#include "engine/particles/QySgRipples.h"

#include "engine/core/QyClassDesc.h"
#include "engine/particles/QyParticleManager.h"

QySgRipples::QySgRipples() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgRipples* QySgRipples::CreateNew() {
  return new QySgRipples;
}

QyClassDesc* QySgRipples::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgRipples::RegisterClass() {
  StaticClassDesc()->Register("QySgRipples", QySgTransformNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'P', 'R', 'p')}, QyParticleManager::Find(), 596, 516,
                              new QySgRipples);
}
