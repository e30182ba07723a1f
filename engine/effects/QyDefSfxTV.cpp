#include "engine/effects/QyDefSfxTV.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefSfxTV::QyDefSfxTV() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSfxTV, QyDefNode, "QXTV", 188, QySfxManager::Find())
