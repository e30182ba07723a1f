#include "engine/effects/QySgFilter.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgFilter::QySgFilter() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgFilter, QySgNode, "QXFI", 348, QySfxManager::Find())
