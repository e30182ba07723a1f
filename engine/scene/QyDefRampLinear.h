#pragma once
// The linear ramp curve.

#include "engine/scene/QyDefRamp.h"

/// The linear curve c = t, without wrapping (outside 0..1 the line goes on).
/// Curve type name "QyRampLinear".
class QyDefRampLinear : public QyDefRamp {
 public:
  QyDefRampLinear();

  /// The icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefRampLinear);

  float Curve(float t) override { return t; }
};
