#include "engine/effects/QySgBloom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgBloom::QySgBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgBloom, QySgNode, "QXBb", 280, QySfxManager::Find())
