#pragma once
// The ramp curves through user-set control points: the shared point list and its editing.

#include <cstdint>
#include <vector>

#include "engine/scene/QyDefRamp.h"

/// One control point of a multi-point ramp.
struct QyRampPoint {
  float x = 0.0f;
  float y = 0.0f;
};

/// The base of the control-point curves (not a registered class): the points,
/// kept sorted by ascending x with every x in 0..1 (only `RemovePoint` leaves
/// them unsorted), and their editing operations. A derived curve rebuilds
/// what it derives from the points in `OnPointsChanged`. Curve type name
/// "QyRampBaseMultiPointBase".
class QyDefRampMultiPoint : public QyDefRamp {
 public:
  QyDefRampMultiPoint();

  /// Adds (x, y) and sorts; returns the new count, or 0 (nothing added) for an
  /// x outside 0..1. With two or more points, an x equal to that of a point
  /// other than the last (the first such) becomes the midpoint between that
  /// point and the next.
  virtual std::uint32_t AddPoint(float x, float y);
  /// Moves the last point into the removed one's place (the order is not
  /// restored); an index at or beyond the count is ignored.
  virtual void RemovePoint(std::uint32_t index);
  /// Sets a point's x, clamped to 0..1; ignored for an index at or beyond the
  /// count, an x another point has, and (with two or more points) an x below
  /// the previous point's or above the next one's.
  virtual void SetPointX(std::uint32_t index, float x);
  /// Sets a point's y; ignored for an index at or beyond the count.
  virtual void SetPointY(std::uint32_t index, float y);
  /// `SetPointX`, then `SetPointY`; with `clampY` 1 the stored y is clamped to 0..1.
  virtual void SetPoint(std::uint32_t index, float x, float y, int clampY);
  /// `SetPoint` (index, x + dx, y + dy, clampY) for an index below the count.
  virtual void MovePoint(std::uint32_t index, float dx, float dy, int clampY);
  /// Exchange sort by ascending x; true when any point moved.
  virtual bool SortPoints();

  /// Takes a whole point list from a loader: refused (false, nothing changed)
  /// unless every x is in 0..1, the x values ascend, and the count is within
  /// `GetMaxPoints`. Derived data is rebuilt.
  bool SetPoints(const QyRampPoint* points, std::uint32_t count);
  /// The most control points the curve takes; 0 for no limit.
  virtual std::uint32_t GetMaxPoints() const { return 0; }

  std::uint32_t GetPointCount() const { return static_cast<std::uint32_t>(m_aPoints.size()); }
  const QyRampPoint& GetPoint(std::uint32_t index) const { return m_aPoints[index]; }

 protected:
  /// Rebuilds what the curve derives from its points; nothing here.
  virtual void OnPointsChanged() {}
  std::vector<QyRampPoint>& Points() { return m_aPoints; }
  /// The last point's y minus the first's, for the repeat-with-offset span.
  float EndSpan() const;

 private:
  std::vector<QyRampPoint> m_aPoints;
};

/// The Bernstein weight m! / (k! (m - k)!) x w^k x (1 - w)^(m - k), the
/// factorials in 32-bit integers (m at most 12) and the powers through the
/// double-precision power function, each rounded to float.
/// 0 for k above m or m above 12.
float QyRampBernstein(std::uint32_t m, std::uint32_t k, float w);
/// m! / (k! (m - k)!) as a float, the factorials in 32-bit integers; 0 for k
/// above m or m above 12.
float QyRampBinomial(std::uint32_t m, std::uint32_t k);
