/*
 * Holds the editing operations that the control-point curves share, and the Bernstein weights that
 * Bezier curves are summed from. Single edits check their input and leave the list as it was when
 * they refuse it, while a loaded list is checked as a whole before it replaces the old one. The
 * code relies on ascending x, so after a removal the caller has to sort, or the derived curve has
 * to reassign x.
 */
#include "engine/scene/QyDefRampMultiPoint.h"

#include <cmath>
#include <iterator>
#include <utility>

QyDefRampMultiPoint::QyDefRampMultiPoint() {
  // The linear and 1D Bezier constructors run after this one and overwrite the name with their
  // own.
  SetCurveTypeName("QyRampBaseMultiPointBase");
}

std::uint32_t QyDefRampMultiPoint::AddPoint(float x, float y) {
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(x >= 0.0f && x <= 1.0f)) return 0;
  const std::uint32_t count = GetPointCount();
  if (count >= 2) {
    // The last point has no next one to halve towards, so an x equal to its x is stored as a
    // duplicate. With points at 0.5 and 1, adding 0.5 stores 0.75.
    for (std::uint32_t i = 0; i + 1 < count; ++i) {
      if (m_aPoints[i].x == x) {
        x = (m_aPoints[i].x + m_aPoints[i + 1].x) * 0.5f;
        break;
      }
    }
  }
  m_aPoints.push_back(QyRampPoint{x, y});
  SortPoints();
  return GetPointCount();
}

void QyDefRampMultiPoint::RemovePoint(std::uint32_t index) {
  const std::uint32_t count = GetPointCount();
  if (index >= count) return;
  m_aPoints[index] = m_aPoints[count - 1];
  m_aPoints.pop_back();
}

void QyDefRampMultiPoint::SetPointX(std::uint32_t index, float x) {
  const std::uint32_t count = GetPointCount();
  if (index >= count) return;
  x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The comparison is made after clamping, so an x of -3 is refused when another point already
    // sits at 0.
    if (i != index && m_aPoints[i].x == x) return;
  }
  if (count >= 2) {
    // Neighbours are compared by index, which keeps the list sorted without moving a point to
    // another index. The negated form also refuses NaN.
    if (index > 0 && !(m_aPoints[index - 1].x <= x)) return;
    if (index + 1 < count && !(x <= m_aPoints[index + 1].x)) return;
  }
  m_aPoints[index].x = x;
}

void QyDefRampMultiPoint::SetPointY(std::uint32_t index, float y) {
  if (index < GetPointCount()) m_aPoints[index].y = y;
}

void QyDefRampMultiPoint::SetPoint(std::uint32_t index, float x, float y, int clampY) {
  // A refused x does not stop the y from being set.
  SetPointX(index, x);
  SetPointY(index, y);
  if (clampY == 1 && index < GetPointCount()) {
    float& stored = m_aPoints[index].y;
    stored = stored < 0.0f ? 0.0f : (stored > 1.0f ? 1.0f : stored);
  }
}

void QyDefRampMultiPoint::MovePoint(std::uint32_t index, float dx, float dy, int clampY) {
  if (index >= GetPointCount()) return;
  const QyRampPoint point = m_aPoints[index];
  SetPoint(index, point.x + dx, point.y + dy, clampY);
}

bool QyDefRampMultiPoint::SortPoints() {
  bool moved = false;
  const std::uint32_t count = GetPointCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    for (std::uint32_t j = i + 1; j < count; ++j) {
      // The strict comparison never exchanges points of equal x with each other, so a sorted list
      // with duplicates reports no move.
      if (m_aPoints[j].x < m_aPoints[i].x) {
        std::swap(m_aPoints[i], m_aPoints[j]);
        moved = true;
      }
    }
  }
  return moved;
}

bool QyDefRampMultiPoint::SetPoints(const QyRampPoint* points, std::uint32_t count) {
  // A null list is accepted with count 0, which empties the curve.
  if (count > 0 && !points) return false;
  if (GetMaxPoints() != 0 && count > GetMaxPoints()) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!(points[i].x >= 0.0f && points[i].x <= 1.0f)) return false;
    if (i > 0 && !(points[i - 1].x <= points[i].x)) return false;
  }
  m_aPoints.assign(points, points + count);
  OnPointsChanged();
  return true;
}

float QyDefRampMultiPoint::EndSpan() const {
  const std::uint32_t count = GetPointCount();
  if (count == 0) return 0.0f;
  return m_aPoints[count - 1].y - m_aPoints[0].y;
}

namespace {

// 0! .. 12!: the factorials that fit 32 bits.
constexpr std::uint32_t kFactorials[] = {1,    1,     2,      6,       24,       120,      720,
                                         5040, 40320, 362880, 3628800, 39916800, 479001600};

}  // namespace

float QyRampBinomial(std::uint32_t m, std::uint32_t k) {
  if (k > m || m >= std::size(kFactorials)) return 0.0f;
  // k! (m - k)! divides m!, so the product cannot overflow and the later division is exact: for m
  // = 4 and k = 2, 24 / (2 x 2) = 6.
  const std::uint32_t divisor = kFactorials[k] * kFactorials[m - k];
  return divisor == 0 ? 0.0f : static_cast<float>(kFactorials[m] / divisor);
}

float QyRampBernstein(std::uint32_t m, std::uint32_t k, float w) {
  const float binomial = QyRampBinomial(m, k);
  if (binomial == 0.0f) return 0.0f;
  // A power of 0 gives 1 even for a base of 0, so at w = 0 the first weight is 1 and the others
  // are 0.
  const auto wk = static_cast<float>(std::pow(static_cast<double>(w), static_cast<double>(k)));
  const auto rest = static_cast<float>(std::pow(static_cast<double>(1.0f - w), static_cast<double>(m - k)));
  return binomial * wk * rest;
}
