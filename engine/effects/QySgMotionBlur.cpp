#include "engine/effects/QySgMotionBlur.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgMotionBlur::QySgMotionBlur() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgMotionBlur, QySgNode, "QXMb", 376, QySfxManager::Find())
