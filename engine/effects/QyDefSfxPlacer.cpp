#include "engine/effects/QyDefSfxPlacer.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxPlacer::QyDefSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxPlacer* QyDefSfxPlacer::CreateNew() {
  return new QyDefSfxPlacer;
}

QyClassDesc* QyDefSfxPlacer::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxPlacer::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxPlacer", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'P', 'P')}, QySfxManager::Find(), 184, 184,
                              new QyDefSfxPlacer);
}
