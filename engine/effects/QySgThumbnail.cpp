#include "engine/effects/QySgThumbnail.h"

#include "engine/core/QyClassDesc.h"
#include "engine/effects/QySfxManager.h"

QySgThumbnail::QySgThumbnail() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgThumbnail, QySgNode, "QXTN", 208, QySfxManager::Find())
