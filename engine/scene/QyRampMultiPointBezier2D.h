#pragma once
// A multi-point bezier 2D.

#include "engine/scene/QyDefRamp.h"

/// A multi-point Bezier 2D.
class QyRampMultiPointBezier2D : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyRampMultiPointBezier2D();

  QY_DECLARE_CLASS(QyRampMultiPointBezier2D);
};
