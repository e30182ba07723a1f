#pragma once
// The runtime ramp random node.

#include "engine/scene/QySgRamp.h"

/// The runtime ramp random node.
class QySgRampRandom : public QySgRamp {
 public:
  /// An object with the identity of its class's descriptor.
  QySgRampRandom();

  QY_DECLARE_CLASS(QySgRampRandom);
};
