#pragma once
// The piecewise-linear ramp curve through control points.

#include "engine/scene/QyDefRampMultiPoint.h"

/// The polyline through the control points: no points 0, one point its y;
/// otherwise, of the wrapped parameter w, the first y at or before the first
/// x, the last y at or after the last x (this test wins), and between them
/// the first segment in index order that holds w, interpolated linearly.
/// Repeat-with-offset adds (last y - first y) x the cycle count. Curve type
/// name "QyDefRampMultiPointLinear".
class QyDefRampMultiPointLinear : public QyDefRampMultiPoint {
 public:
  QyDefRampMultiPointLinear();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRampMultiPointLinear);

  float Curve(float t) override;
};
