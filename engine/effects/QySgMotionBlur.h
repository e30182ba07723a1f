#pragma once
// The runtime motion blur node.

#include "engine/core/QySgNode.h"

/// The runtime motion blur node.
class QySgMotionBlur : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgMotionBlur();

  QY_DECLARE_CLASS(QySgMotionBlur);
};
