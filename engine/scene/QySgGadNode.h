#pragma once
// The runtime gadget node (the editor grid).

#include "engine/scene/QySgEntityNode.h"

/// The runtime gadget node (the editor grid).
class QySgGadNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGadNode();

  QY_DECLARE_CLASS(QySgGadNode);
};
