/*
 * Evaluates the polyline by wrapping the parameter, answering the two ends directly and then
 * scanning the segments in order. It reads the point list kept by the base class and needs it
 * sorted by x.
 */
#include "engine/scene/QyDefRampMultiPointLinear.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointLinear::QyDefRampMultiPointLinear() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetCurveTypeName("QyDefRampMultiPointLinear");
}

QY_DEFINE_CLASS(QyDefRampMultiPointLinear, QyDefRamp, "QRML", 280, QyRampManager::Find())

void QyDefRampMultiPointLinear::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}

float QyDefRampMultiPointLinear::Curve(float t) {
  const std::uint32_t count = GetPointCount();
  if (count == 0) return 0.0f;
  if (count == 1) return GetPoint(0).y;
  // Must precede the offset, which depends on the cycle count set here.
  const float w = Wrap(t);
  const float offset = CycleOffset(EndSpan());
  const QyRampPoint& first = GetPoint(0);
  const QyRampPoint& last = GetPoint(count - 1);
  if (w >= last.x) return last.y + offset;
  if (w <= first.x) return first.y + offset;
  for (std::uint32_t i = 0; i + 1 < count; ++i) {
    const QyRampPoint& a = GetPoint(i);
    const QyRampPoint& b = GetPoint(i + 1);
    if (a.x <= w && w <= b.x) {
      // In a sorted list a zero-width segment is not divided by: a w on a duplicated x is taken by
      // the segment before it or by the end tests.
      const float u = (w - a.x) / (b.x - a.x);
      return (1.0f - u) * a.y + u * b.y + offset;
    }
  }
  // A NaN w fails each comparison above and ends here.
  return offset;
}
