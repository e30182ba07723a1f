#pragma once
// The runtime filter node.

#include "engine/core/QySgNode.h"

/// The runtime filter node.
class QySgFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgFilter();

  QY_DECLARE_CLASS(QySgFilter);
};
