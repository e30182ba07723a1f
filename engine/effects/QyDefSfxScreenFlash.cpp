#include "engine/effects/QyDefSfxScreenFlash.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxScreenFlash::QyDefSfxScreenFlash() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxScreenFlash, QyDefNode, "QXSF", 208, QySfxManager::Find())
