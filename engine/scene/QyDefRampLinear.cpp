/*
 * Gives each linear ramp its class id and curve type name, and defines the class with its icons;
 * the curve is inline in the header.
 */
#include "engine/scene/QyDefRampLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampLinear::QyDefRampLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetCurveTypeName("QyRampLinear");
}

QY_DEFINE_CLASS(QyDefRampLinear, QyDefRamp, "QRLL", 256, QyRampManager::Find())

void QyDefRampLinear::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}
