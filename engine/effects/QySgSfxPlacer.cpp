#include "engine/effects/QySgSfxPlacer.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxPlacer::QySgSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxPlacer* QySgSfxPlacer::CreateNew() {
  return new QySgSfxPlacer;
}

QyClassDesc* QySgSfxPlacer::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxPlacer::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxPlacer", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'P', 'p')}, QySfxManager::Find(), 228, 204,
                              new QySgSfxPlacer);
}
