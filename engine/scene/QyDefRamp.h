#pragma once
// The definition of a ramp.

#include "engine/core/QyDefNode.h"

/// The definition of a ramp.
class QyDefRamp : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRamp();

  QY_DECLARE_CLASS(QyDefRamp);
};
