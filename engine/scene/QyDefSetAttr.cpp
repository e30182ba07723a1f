#include "engine/scene/QyDefSetAttr.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefSetAttr::QyDefSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSetAttr, QyDefNode, "QRSA", 204, QyRampManager::Find())
