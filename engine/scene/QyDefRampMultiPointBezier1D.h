#pragma once
// The definition of a ramp multi-point Bezier 1D.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp multi-point Bezier 1D.
class QyDefRampMultiPointBezier1D : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampMultiPointBezier1D();

  QY_DECLARE_CLASS(QyDefRampMultiPointBezier1D);
};
