#pragma once
// The definition of a ramp multi-point linear.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp multi-point linear.
class QyDefRampMultiPointLinear : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampMultiPointLinear();

  QY_DECLARE_CLASS(QyDefRampMultiPointLinear);
};
