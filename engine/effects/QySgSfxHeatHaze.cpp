#include "engine/effects/QySgSfxHeatHaze.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxHeatHaze::QySgSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxHeatHaze, QySgNode, "QXHh", 1256, QySfxManager::Find())
