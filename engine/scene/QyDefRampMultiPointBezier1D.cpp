/*
 * Evaluates a Bezier curve over the points' y values, with the points' order standing in for their
 * x. Adding and removing go through the base class and then respace x by index, which also repairs
 * the order a removal disturbs. The weight array is resized with the points and refilled by each
 * evaluation of two or more points.
 */
#include "engine/scene/QyDefRampMultiPointBezier1D.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

QyDefRampMultiPointBezier1D::QyDefRampMultiPointBezier1D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetCurveTypeName("QyDefRampMultiPointBezier1D");
}

QY_DEFINE_CLASS(QyDefRampMultiPointBezier1D, QyDefRamp, "QRBO", 304, QyRampManager::Find())

void QyDefRampMultiPointBezier1D::RegisterAttributes(QyAttributeList* /*attributes*/,
                                                     QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}

void QyDefRampMultiPointBezier1D::SpreadPoints() {
  std::vector<QyRampPoint>& points = Points();
  const auto count = static_cast<std::uint32_t>(points.size());
  for (std::uint32_t i = 0; i < count; ++i) {
    // A single point is handled apart because count - 1 would be a zero divisor. Three points land
    // at 0, 0.5 and 1.
    points[i].x = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
  }
  m_aWeights.resize(count);
}

void QyDefRampMultiPointBezier1D::OnPointsChanged() {
  // Loaded x values stay as given; they are not spread here.
  m_aWeights.resize(GetPointCount());
}

std::uint32_t QyDefRampMultiPointBezier1D::AddPoint(float x, float y) {
  std::uint32_t count = GetPointCount();
  // The given x only decides the point's place in the order before spreading. At the limit nothing
  // is added and the unchanged count, 10, is returned.
  if (count < MAX_POINTS) count = QyDefRampMultiPoint::AddPoint(x, y);
  SpreadPoints();
  return count;
}

void QyDefRampMultiPointBezier1D::RemovePoint(std::uint32_t index) {
  // The former last point takes over the removed index, and spreading then gives it that index's
  // x.
  QyDefRampMultiPoint::RemovePoint(index);
  SpreadPoints();
}

void QyDefRampMultiPointBezier1D::MovePoint(std::uint32_t index, float /*dx*/, float dy, int clampY) {
  QyDefRampMultiPoint::MovePoint(index, 0.0f, dy, clampY);
}

float QyDefRampMultiPointBezier1D::Curve(float t) {
  const std::uint32_t count = GetPointCount();
  if (count == 0) return 0.0f;
  // Wrapping comes first because it sets the cycle count that the offset uses.
  const float w = Wrap(t);
  const float offset = CycleOffset(EndSpan());
  if (count == 1) return GetPoint(0).y + offset;
  m_aWeights.resize(count);
  float c = 0.0f;
  for (std::uint32_t i = 0; i < count; ++i) {
    // For y values 0, 1, 0 at w = 0.5 the weights are 0.25, 0.5, 0.25 and the sum is 0.5.
    m_aWeights[i] = QyRampBernstein(count - 1, i, w);
    c += m_aWeights[i] * GetPoint(i).y;
  }
  return c + offset;
}
