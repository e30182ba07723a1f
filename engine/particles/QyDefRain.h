#pragma once
// The definition of rain.

#include "engine/core/QyDefTransformNode.h"

/// The definition of rain.
class QyDefRain : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRain();

  QY_DECLARE_CLASS(QyDefRain);
};
