#pragma once
// The definition of a ramp linear.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp linear.
class QyDefRampLinear : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampLinear();

  QY_DECLARE_CLASS(QyDefRampLinear);
};
