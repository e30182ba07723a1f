#include "engine/scene/QyRampMultiPointBezier2D.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyRampMultiPointBezier2D::QyRampMultiPointBezier2D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyRampMultiPointBezier2D, QyDefRamp, "QRBT", 332, QyRampManager::Find())
