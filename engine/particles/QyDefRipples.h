#pragma once
// The definition of ripples.

#include "engine/core/QyDefTransformNode.h"

/// The definition of ripples.
class QyDefRipples : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRipples();

  QY_DECLARE_CLASS(QyDefRipples);
};
