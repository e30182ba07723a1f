#pragma once
// The definition of a ramp random.

#include "engine/scene/QyDefRamp.h"

/// The definition of a ramp random.
class QyDefRampRandom : public QyDefRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRampRandom();

  QY_DECLARE_CLASS(QyDefRampRandom);
};
