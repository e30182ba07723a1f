#include "engine/effects/QyDefSfxHeatHaze.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxHeatHaze::QyDefSfxHeatHaze() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxHeatHaze, QyDefNode, "QXHH", 184, QySfxManager::Find())
