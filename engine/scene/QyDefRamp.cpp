/*
 * Maps an input through a unit curve onto an output range and creates the runtime ramps that use
 * it. Evaluate normalises the input, calls the virtual Curve and maps its result; it does not call
 * Wrap itself. Wrap folds a parameter into 0..1 and leaves its step count in m_iCycles, which
 * CycleOffset reads, so the offset has to be taken before another Wrap on the same definition.
 */
#include "engine/scene/QyDefRamp.h"

#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgRamp.h"

QyDefRamp::QyDefRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefRamp, QyDefNode, "QRRD", 256, QyRampManager::Find())

void QyDefRamp::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  if (!attributes) return;
  attributes->AddValue("InputMin", QY_DATATYPE_F32, &m_fInputMin);
  attributes->AddValue("InputMax", QY_DATATYPE_F32, &m_fInputMax);
  attributes->AddValue("OutputMin", QY_DATATYPE_F32, &m_fOutputMin);
  attributes->AddValue("OutputMax", QY_DATATYPE_F32, &m_fOutputMax);
  attributes->AddValue("OffsetX", QY_DATATYPE_F32, &m_fOffsetX);
  attributes->AddValue("OffsetY", QY_DATATYPE_F32, &m_fOffsetY);
  attributes->AddValue("ScaleX", QY_DATATYPE_F32, &m_fScaleX);
  attributes->AddValue("ScaleY", QY_DATATYPE_F32, &m_fScaleY);
  attributes->AddValue("PreInf", QY_DATATYPE_U32, &m_uiPreInf);
  attributes->AddValue("PostInf", QY_DATATYPE_U32, &m_uiPostInf);
  // Bit 0 is the bit that the matching getters test, here and for the next two switches.
  attributes->AddValue("InvertX", QY_RAMP_BOOL_TYPE, &m_uiInvertX)->SetBitIndex(0);
  attributes->AddValue("InvertY", QY_RAMP_BOOL_TYPE, &m_uiInvertY)->SetBitIndex(0);
  attributes->AddValue("ClampOutput", QY_RAMP_BOOL_TYPE, &m_uiClampOutput)->SetBitIndex(0);
  attributes->AddValue("m_AttrString", QY_DATATYPE_STRING, &m_strAttr);
  attributes->AddValue("m_transitionTime", QY_DATATYPE_F32, &m_fTransitionTime);
}

void QyDefRamp::HandOnToInstance(QySgNode* instance) const {
  // The cast is unchecked, so the caller must pass a QySgRamp.
  auto* ramp = static_cast<QySgRamp*>(instance);
  ramp->SetAttributeName(m_strAttr.GetText());
  ramp->SetTransitionTime(m_fTransitionTime);
}

void QyDefRamp::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgRamp);
  auto* ramp = static_cast<QySgRamp*>(made.Get());
  InitInstance(ramp, uid, name, parent);
  HandOnToInstance(ramp);
  out = made;
}

// With this flat curve and default settings, Evaluate gives OutputMin for any finite input.
float QyDefRamp::Curve(float /*t*/) {
  return 0.0f;
}

float QyDefRamp::Evaluate(float x, int inputIsNormalised, int skipOutputMapping) {
  float t = x;
  // Just the value 1 marks the input as normalised. For a range of 10..20, x = 15 gives t = 0.5.
  // InputMin and InputMax must differ, and ScaleX below must not be 0, or the divisions give
  // infinity or NaN.
  if (inputIsNormalised != 1) t = (x - m_fInputMin) / (m_fInputMax - m_fInputMin);
  t = (t - m_fOffsetX) / m_fScaleX;
  if (GetInvertX()) t = 1.0f - t;
  float c = Curve(t);
  if (GetInvertY()) c = 1.0f - c;
  float d = m_fScaleY * c + m_fOffsetY;
  // A NaN fails both comparisons and passes through unclamped.
  if (GetClampOutput()) d = d < 0.0f ? 0.0f : (d > 1.0f ? 1.0f : d);
  if (skipOutputMapping == 1) return d;
  // Linear blend between the output ends: d = 0.25 on 10..20 gives 7.5 + 5 = 12.5.
  return (1.0f - d) * m_fOutputMin + d * m_fOutputMax;
}

float QyDefRamp::Wrap(float t) {
  // Cleared first, so that paths which take no steps do not leave the count of an earlier call.
  m_iCycles = 0;
  if (std::isnan(t)) return t;
  if (t < 0.0f) {
    // InvertX has mirrored t as 1 - t, so a value below 0 here came from above 1 and takes the
    // other side's mode.
    const std::uint32_t mode = GetInvertX() ? m_uiPostInf : m_uiPreInf;
    if (mode == 0) return 0.0f;
    if (mode != 1 && mode != 2) return t;
    // Infinity has no fraction to keep, so it ends on the boundary with count 0.
    if (std::isinf(t)) return 0.0f;
    // The whole steps up to the first value >= 0 number -floor(t) (at least
    // one); what is left is the fraction, rounded to float once, as stepping
    // in float gives it (every step but the last is exact).
    const double whole = std::floor(static_cast<double>(t));
    // The count is negative on this side: t = -2.25 has floor -3, giving count -3 and result 0.75.
    // A whole t = -2 gives count -2 and result 0.
    m_iCycles = QyFloatToInt(whole);
    return static_cast<float>(static_cast<double>(t) - whole);
  }
  // Exactly 1 is inside the range and is not wrapped to 0.
  if (t <= 1.0f) return t;
  const std::uint32_t mode = GetInvertX() ? m_uiPreInf : m_uiPostInf;
  if (mode == 0) return 1.0f;
  if (mode != 1 && mode != 2) return t;
  if (std::isinf(t)) return 1.0f;
  // Stepping down stops at the first value <= 1: a whole t ends on 1 after
  // t - 1 steps, any other on its fraction after floor(t) steps.
  const double whole = std::floor(static_cast<double>(t));
  const double fraction = static_cast<double>(t) - whole;
  // A whole t = 3 stops on 1 after 2 steps, while 3.25 takes 3 steps and ends on 0.25.
  if (fraction == 0.0) {
    m_iCycles = QyFloatToInt(whole - 1.0);
    return 1.0f;
  }
  m_iCycles = QyFloatToInt(whole);
  return static_cast<float>(fraction);
}

float QyDefRamp::CycleOffset(float span) const {
  // The sign of the count carries over: span 2 with count -3 gives -6, continuing the curve
  // downwards below 0.
  if (RepeatsWithOffset()) return span * static_cast<float>(m_iCycles);
  return 0.0f;
}
