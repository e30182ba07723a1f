#include "engine/effects/QySgJovCentrifuge.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgJovCentrifuge::QySgJovCentrifuge() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgJovCentrifuge, QySgNode, "QXAf", 364, QySfxManager::Find())
