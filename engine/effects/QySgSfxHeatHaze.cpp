#include "engine/effects/QySgSfxHeatHaze.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxHeatHaze::QySgSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgSfxHeatHaze* QySgSfxHeatHaze::CreateNew() {
  return new QySgSfxHeatHaze;
}

QyClassDesc* QySgSfxHeatHaze::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgSfxHeatHaze::RegisterClass() {
  StaticClassDesc()->Register("QySgSfxHeatHaze", QySgNode::StaticClassDesc(),
                              QyClassId{QyMakeTag('Q', 'X', 'H', 'h')}, QySfxManager::Find(), 1256, 204,
                              new QySgSfxHeatHaze);
}
