#pragma once
// The definition of a cube environment map.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a cube environment map.
class QyDefCubeEnvNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefCubeEnvNode();

  QY_DECLARE_CLASS(QyDefCubeEnvNode);
};
