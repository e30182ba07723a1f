/*
 * Evaluates a sine wave scaled into 0..1, wrapping the parameter first and adding a per-cycle
 * offset when the ramp repeats that way.
 */
#include "engine/scene/QyDefRampSinWave.h"

#include <cmath>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

namespace {

constexpr float kTwoPi = 6.2831855f;

}  // namespace

QyDefRampSinWave::QyDefRampSinWave() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetCurveTypeName("QyDefRampSinWave");
}

QY_DEFINE_CLASS(QyDefRampSinWave, QyDefRamp, "QRSW", 264, QyRampManager::Find())

void QyDefRampSinWave::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}

float QyDefRampSinWave::Wave(float w) const {
  const float angle = kTwoPi * m_fFrequency * w + kTwoPi * m_fPhase;
  return (std::sin(angle) + 1.0f) * 0.5f;
}

float QyDefRampSinWave::Curve(float t) {
  // Wrap also updates the cycle count read by CycleOffset below, so it has to run first.
  const float c = Wave(Wrap(t));
  // The two extra waves only when an offset applies.
  if (!RepeatsWithOffset()) return c;
  // At frequency 0.25 and phase 0 the ends are 1 and 0.5, so each cycle adds 0.5.
  return c + CycleOffset(Wave(1.0f) - Wave(0.0f));
}
