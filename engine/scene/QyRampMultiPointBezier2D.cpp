/*
 * Evaluates a Bezier ramp by turning the control points into a polyline and searching that
 * polyline by x. Two caches feed each other: weight rows, which depend only on the point count and
 * the spacing, and samples, which combine those rows with the point coordinates. Edits that alter
 * the count refresh both, rows first; edits that only move points refresh the samples alone. Curve
 * reads just the samples and the end points, so each edit must refresh the caches before the next
 * evaluation.
 */
#include "engine/scene/QyRampMultiPointBezier2D.h"

#include <cmath>

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"

namespace {

// base^exponent in float by repeated squaring; base^0 = 1.
float PowerBySquaring(float base, std::uint32_t exponent) {
  // Each set bit of the exponent multiplies in the matching square: exponent 5 (binary 101) takes
  // base and base^4.
  float result = 1.0f;
  while (exponent != 0) {
    if (exponent & 1u) result *= base;
    base *= base;
    exponent >>= 1;
  }
  return result;
}

}  // namespace

QyRampMultiPointBezier2D::QyRampMultiPointBezier2D() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetCurveTypeName("QyRampMultiPointBezier2D");
}

QY_DEFINE_CLASS(QyRampMultiPointBezier2D, QyDefRamp, "QRBT", 332, QyRampManager::Find())

void QyRampMultiPointBezier2D::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
}

void QyRampMultiPointBezier2D::RebuildWeights() {
  m_aRows.clear();
  const std::uint32_t count = GetPointCount();
  if (count == 0) return;
  const float step = m_fSpacing / static_cast<float>(count);
  const double quotient = -1.0 / static_cast<double>(step);
  // The negated test also catches a NaN step. The limit on the quotient bounds the sample count
  // and keeps the integer cast below in range; on rejection no rows remain.
  if (!(step > 0.0f) || !std::isfinite(quotient) || quotient < -1.0e6) return;
  // Four points at spacing 0.1 give step 0.025. The float lies slightly above that, so the
  // quotient is just short of -40, truncates to -39 and yields 41 samples, the last at parameter
  // 1.
  const auto samples = static_cast<std::uint32_t>(2 - static_cast<std::int64_t>(std::trunc(quotient)));
  const std::uint32_t m = count - 1;
  m_aRows.resize(samples);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const float s = static_cast<float>(i) * step;
    std::vector<float>& row = m_aRows[i];
    row.resize(count);
    for (std::uint32_t j = 0; j < count; ++j) {
      // With four points and s = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125, summing to 1.
      // At s = 0 the rule base^0 = 1 makes the first sample equal the first point.
      row[j] = QyRampBinomial(m, j) * PowerBySquaring(s, j) * PowerBySquaring(1.0f - s, m - j);
    }
  }
}

void QyRampMultiPointBezier2D::RecomputeSamples() {
  m_aSamples.assign(m_aRows.size(), QyRampPoint{});
  const std::uint32_t count = GetPointCount();
  for (std::size_t i = 0; i < m_aRows.size(); ++i) {
    const std::vector<float>& row = m_aRows[i];
    QyRampPoint sample;
    // The second bound keeps a row built for fewer points from being read past its end.
    for (std::uint32_t j = 0; j < count && j < row.size(); ++j) {
      sample.x += row[j] * GetPoint(j).x;
      sample.y += row[j] * GetPoint(j).y;
    }
    m_aSamples[i] = sample;
  }
}

void QyRampMultiPointBezier2D::OnPointsChanged() {
  RebuildWeights();
  RecomputeSamples();
}

std::uint32_t QyRampMultiPointBezier2D::AddPoint(float x, float y) {
  std::uint32_t count = GetPointCount();
  // A full ramp returns its unchanged count and skips the rebuild.
  if (count >= MAX_POINTS) return count;
  count = QyDefRampMultiPoint::AddPoint(x, y);
  OnPointsChanged();
  return count;
}

void QyRampMultiPointBezier2D::RemovePoint(std::uint32_t index) {
  QyDefRampMultiPoint::RemovePoint(index);
  OnPointsChanged();
}

void QyRampMultiPointBezier2D::SetPointX(std::uint32_t index, float x) {
  QyDefRampMultiPoint::SetPointX(index, x);
  RecomputeSamples();
}

void QyRampMultiPointBezier2D::SetPointY(std::uint32_t index, float y) {
  QyDefRampMultiPoint::SetPointY(index, y);
  RecomputeSamples();
}

void QyRampMultiPointBezier2D::SetPoint(std::uint32_t index, float x, float y, int clampY) {
  QyDefRampMultiPoint::SetPoint(index, x, y, clampY);
  RecomputeSamples();
}

void QyRampMultiPointBezier2D::MovePoint(std::uint32_t index, float dx, float dy, int clampY) {
  QyDefRampMultiPoint::MovePoint(index, dx, dy, clampY);
  RecomputeSamples();
}

bool QyRampMultiPointBezier2D::SortPoints() {
  const bool changed = QyDefRampMultiPoint::SortPoints();
  // Sorting keeps the count, so the weight rows still hold; only the points they multiply have
  // changed places.
  if (changed) RecomputeSamples();
  return changed;
}

float QyRampMultiPointBezier2D::Curve(float t) {
  const std::uint32_t count = GetPointCount();
  if (count == 0) return 0.0f;
  if (count == 1) return GetPoint(0).y;
  const float w = Wrap(t);
  const float offset = CycleOffset(EndSpan());
  const QyRampPoint& first = GetPoint(0);
  const QyRampPoint& last = GetPoint(count - 1);
  if (w >= last.x) return last.y + offset;
  if (w <= first.x) return first.y + offset;
  float c = 0.0f;
  // No early exit: x along a Bezier curve can turn back, so several segments may hold w and the
  // last one found wins. Without samples c stays 0.
  for (std::size_t k = 0; k + 1 < m_aSamples.size(); ++k) {
    const QyRampPoint& a = m_aSamples[k];
    const QyRampPoint& b = m_aSamples[k + 1];
    if (a.x <= w && w <= b.x) {
      const float width = b.x - a.x;
      const float u = width == 0.0f ? 0.0f : (w - a.x) / width;
      c = (1.0f - u) * a.y + u * b.y;
    }
  }
  return c + offset;
}
