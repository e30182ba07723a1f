#pragma once
// The two-dimensional Bezier ramp curve, read off a sampled polyline.

#include <cstdint>
#include <vector>

#include "engine/scene/QyDefRampMultiPoint.h"

/// The Bezier curve through the control points as (x, y) pairs, sampled into
/// a polyline and read by x. Sampling: step = spacing / count (float); the
/// sample count is 2 - trunc(-1 / step) in double precision; sample i has the
/// parameter i x step and the weights B(count - 1, j, s_i) for every point j,
/// powers in float by repeated squaring; the samples are the weighted sums of
/// the points. The weight rows are rebuilt when points are added, removed or
/// taken from a loader; the samples after every change.
///
/// Curve: no points 0, one point its y; of the wrapped w, the first y at or
/// before the first x, the last y at or after the last x (which wins);
/// between them the latest sample segment holding w, interpolated (u = 0 on a
/// zero-width segment). Repeat-with-offset adds (last y - first y) x the
/// cycle count. At most 10 points. Curve type name "QyRampMultiPointBezier2D".
class QyRampMultiPointBezier2D : public QyDefRampMultiPoint {
 public:
  /// The most control points.
  static constexpr std::uint32_t MAX_POINTS = 10;

  /// Sample spacing 0.1, nothing sampled.
  QyRampMultiPointBezier2D();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyRampMultiPointBezier2D);

  float Curve(float t) override;
  std::uint32_t AddPoint(float x, float y) override;
  void RemovePoint(std::uint32_t index) override;
  void SetPointX(std::uint32_t index, float x) override;
  void SetPointY(std::uint32_t index, float y) override;
  void SetPoint(std::uint32_t index, float x, float y, int clampY) override;
  void MovePoint(std::uint32_t index, float dx, float dy, int clampY) override;
  bool SortPoints() override;
  std::uint32_t GetMaxPoints() const override { return MAX_POINTS; }

  float GetSampleSpacing() const { return m_fSpacing; }
  const std::vector<QyRampPoint>& GetSamples() const { return m_aSamples; }
  std::uint32_t GetWeightRowCount() const { return static_cast<std::uint32_t>(m_aRows.size()); }

 protected:
  void OnPointsChanged() override;

 private:
  void RebuildWeights();
  void RecomputeSamples();

  std::vector<QyRampPoint> m_aSamples;
  std::vector<std::vector<float>> m_aRows;
  float m_fSpacing = 0.1f;
};
