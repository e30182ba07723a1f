#include "engine/scene/QyDefRampMultiPointBezier1D.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointBezier1D::QyDefRampMultiPointBezier1D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRampMultiPointBezier1D, QyDefRamp, "QRBO", 304, QyRampManager::Find())
