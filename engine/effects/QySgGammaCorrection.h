#pragma once
// The runtime gamma correction node.

#include "engine/core/QySgNode.h"

/// The runtime gamma correction node.
class QySgGammaCorrection : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGammaCorrection();

  QY_DECLARE_CLASS(QySgGammaCorrection);
};
