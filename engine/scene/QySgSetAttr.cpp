#include "engine/scene/QySgSetAttr.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgSetAttr::QySgSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSetAttr, QySgNode, "QRSa", 232, QyRampManager::Find())
