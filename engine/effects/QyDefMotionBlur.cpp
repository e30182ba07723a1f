#include "engine/effects/QyDefMotionBlur.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefMotionBlur::QyDefMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefMotionBlur, QyDefNode, "QXMB", 184, QySfxManager::Find())
