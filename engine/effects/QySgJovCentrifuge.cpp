#include "engine/effects/QySgJovCentrifuge.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgJovCentrifuge::QySgJovCentrifuge() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgJovCentrifuge* QySgJovCentrifuge::CreateNew() {
  return new QySgJovCentrifuge;
}

QyClassDesc* QySgJovCentrifuge::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgJovCentrifuge::RegisterClass() {
  StaticClassDesc()->Register("QySgJovCentrifuge", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'A', 'f')}, QySfxManager::Find(), 364, 204,
                              new QySgJovCentrifuge);
}
