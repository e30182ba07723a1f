#include "engine/effects/QyDefFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QyDefFilter::QyDefFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefFilter, QyDefNode, "QXFD", 184, QySfxManager::Find())
