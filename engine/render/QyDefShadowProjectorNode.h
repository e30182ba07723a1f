#pragma once
// The definition of a shadow projector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a shadow projector.
class QyDefShadowProjectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefShadowProjectorNode();

  QY_DECLARE_CLASS(QyDefShadowProjectorNode);
};
