#include "engine/effects/QySgSfxTV.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgSfxTV::QySgSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxTV, QySgNode, "QXTv", 700, QySfxManager::Find())
