#pragma once
// The definition of a projector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a projector.
class QyDefProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefProjectorNode();

  QY_DECLARE_CLASS(QyDefProjectorNode);
};
