#pragma once
// The runtime audio node.

#include "engine/core/QySgTransformNode.h"

/// The runtime audio node.
class QySgAudioNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgAudioNode();

  QY_DECLARE_CLASS(QySgAudioNode);
};
