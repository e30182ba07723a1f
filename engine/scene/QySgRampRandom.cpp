/*
 * Optionally turns a random ramp's independent samples into a damped walk, by keeping one
 * accumulator between evaluations; without damping, the base evaluation is used and the
 * accumulator stays untouched.
 */
#include "engine/scene/QySgRampRandom.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyRampManager.h"

QySgRampRandom::QySgRampRandom() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRampRandom, QySgRamp, "QRRn", 272, QyRampManager::Find())

void QySgRampRandom::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  if (!attributes) return;
  attributes->AddValue("DampenRandom", QY_RAMP_BOOL_TYPE, &m_uiDampen)->SetBitIndex(0);
  attributes->AddValue("AccumMultiplier", QY_DATATYPE_F32, &m_fAccumMultiplier);
}

int QySgRampRandom::Reset() {
  m_fAccumulator = 0.5f;
  return QySgRamp::Reset();
}

float QySgRampRandom::EvaluateInput(float x, int inputIsNormalised, int skipOutputMapping) {
  if (!GetDampenRandom()) return QySgRamp::EvaluateInput(x, inputIsNormalised, skipOutputMapping);
  QyDefRamp* definition = GetRampDefinition();
  if (!definition) return 0.0f;
  // The last argument asks for the unmapped sample, so the walk stays in 0..1 units whatever the
  // output range is.
  const float r = definition->Evaluate(x, inputIsNormalised, 1);
  // Accumulator 0.5, multiplier 0.1 and r 0.75 step by 0.1 x 0.5 to 0.55; an r of 0.5 stands
  // still.
  float a = m_fAccumulator + m_fAccumMultiplier * (2.0f * r - 1.0f);
  a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
  m_fAccumulator = a;
  if (skipOutputMapping == 1) return a;
  // With an output range of 10 to 20, 0.55 gives 4.5 + 11 = 15.5.
  return (1.0f - a) * definition->GetOutputMin() + a * definition->GetOutputMax();
}
