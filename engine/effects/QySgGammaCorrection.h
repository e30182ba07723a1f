#pragma once
// The runtime gamma correction node.

#include "engine/core/QySgNode.h"

/// The runtime gamma correction node: adaptive gamma, switched by its
/// ActiveRender base flag (`QY_BASEFLAG_ACTIVERENDER`).
class QySgGammaCorrection : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGammaCorrection();

  QY_DECLARE_CLASS(QySgGammaCorrection);
};
