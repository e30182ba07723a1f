#include "engine/scene/QyDefRampLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampLinear::QyDefRampLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRampLinear, QyDefRamp, "QRLL", 256, QyRampManager::Find())
