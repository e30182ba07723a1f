#include "engine/scene/QySgRamp.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QySgRamp::QySgRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRamp, QySgNode, "QRRI", 260, QyRampManager::Find())
