#include "engine/effects/QySgSfxPlacer.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxPlacer::QySgSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxPlacer, QySgNode, "QXPp", 228, QySfxManager::Find())
