#include "engine/effects/QyDefSfxHeatHaze.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxHeatHaze::QyDefSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefSfxHeatHaze* QyDefSfxHeatHaze::CreateNew() {
  return new QyDefSfxHeatHaze;
}

QyClassDesc* QyDefSfxHeatHaze::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QyDefSfxHeatHaze::RegisterClass() {
  StaticClassDesc()->Register("QyDefSfxHeatHaze", QyDefNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'H', 'H')}, QySfxManager::Find(), 184, 184,
                              new QyDefSfxHeatHaze);
}
