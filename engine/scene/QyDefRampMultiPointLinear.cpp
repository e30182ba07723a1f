#include "engine/scene/QyDefRampMultiPointLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointLinear::QyDefRampMultiPointLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRampMultiPointLinear, QyDefRamp, "QRML", 280, QyRampManager::Find())
