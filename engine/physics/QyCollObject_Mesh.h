#pragma once
// A collision mesh.

#include "engine/core/QyResNode.h"

/// A collision mesh.
class QyCollObject_Mesh : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyCollObject_Mesh();

  QY_DECLARE_CLASS(QyCollObject_Mesh);
};
