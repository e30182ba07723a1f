#pragma once
// The runtime locator node.

#include "engine/core/QySgTransformNode.h"

/// A placed locator: a named transform with no geometry. Main thread only.
class QySgLocatorNode : public QySgTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgLocatorNode();

  /// Registered with tag "QOIN", the entity manager; its icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgLocatorNode);

  int PostCreate() override { return 1; }
  /// "(name), x, y, z" (the name after its last '/', '\' or '|', or
  /// "NoName") 0.01 above the world position, then the axes (length 0.2).
  void DebugRender() override;
};
