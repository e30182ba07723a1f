#pragma once
// The definition of a light.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a light.
class QyDefLightNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLightNode();

  QY_DECLARE_CLASS(QyDefLightNode);
};
