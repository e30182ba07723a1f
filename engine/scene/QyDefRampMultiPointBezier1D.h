#pragma once
// The one-dimensional Bezier ramp curve.

#include <cstdint>
#include <vector>

#include "engine/scene/QyDefRampMultiPoint.h"

/// The Bezier curve of the control points' y values over the wrapped
/// parameter w: with n points, c = sum of B(n - 1, i, w) x y_i in index order
/// (`QyRampBernstein`); the x values take no part. No points 0, one point its
/// y. At most 10 points; adding or removing spreads the x values evenly
/// (point i at i / (count - 1), a single one at 0) and sizes the weight array
/// to the count; x is not set by hand, and moving a point moves only its y.
/// Repeat-with-offset adds (last y - first y) x the cycle count. Curve type
/// name "QyDefRampMultiPointBezier1D".
class QyDefRampMultiPointBezier1D : public QyDefRampMultiPoint {
 public:
  /// The most control points.
  static constexpr std::uint32_t MAX_POINTS = 10;

  QyDefRampMultiPointBezier1D();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRampMultiPointBezier1D);

  float Curve(float t) override;
  std::uint32_t AddPoint(float x, float y) override;
  void RemovePoint(std::uint32_t index) override;
  void SetPointX(std::uint32_t /*index*/, float /*x*/) override {}
  void MovePoint(std::uint32_t index, float dx, float dy, int clampY) override;
  std::uint32_t GetMaxPoints() const override { return MAX_POINTS; }

  /// The weight array: one entry per control point, the last evaluation's.
  const std::vector<float>& GetWeights() const { return m_aWeights; }

 protected:
  void OnPointsChanged() override;

 private:
  void SpreadPoints();

  std::vector<float> m_aWeights;
};
