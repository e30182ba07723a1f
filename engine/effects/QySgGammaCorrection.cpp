#include "engine/effects/QySgGammaCorrection.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgGammaCorrection::QySgGammaCorrection() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgGammaCorrection, QySgNode, "QXGI", 1304, QySfxManager::Find())
