#include "engine/effects/QyDefFilterColour.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFilterColour::QyDefFilterColour() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFilterColour, QyDefNode, "QXFC", 216, QySfxManager::Find())
