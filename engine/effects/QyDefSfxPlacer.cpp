#include "engine/effects/QyDefSfxPlacer.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxPlacer::QyDefSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxPlacer, QyDefNode, "QXPP", 184, QySfxManager::Find())
