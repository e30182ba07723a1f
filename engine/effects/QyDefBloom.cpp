#include "engine/effects/QyDefBloom.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefBloom::QyDefBloom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefBloom, QyDefNode, "QXBB", 184, QySfxManager::Find())
