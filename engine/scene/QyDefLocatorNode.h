#pragma once
// The definition of a locator.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a locator.
class QyDefLocatorNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefLocatorNode();

  QY_DECLARE_CLASS(QyDefLocatorNode);
};
