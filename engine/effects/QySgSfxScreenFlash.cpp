#include "engine/effects/QySgSfxScreenFlash.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxScreenFlash::QySgSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxScreenFlash, QySgNode, "QXSf", 224, QySfxManager::Find())
