#include "engine/scene/QyDefRamp.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRamp::QyDefRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRamp, QyDefNode, "QRRD", 256, QyRampManager::Find())
