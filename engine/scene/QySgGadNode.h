#pragma once
// The runtime gadget node (the editor grid).

#include "engine/scene/QySgEntityNode.h"

/// An instance of the editor grid: an entity node drawing its definition's
/// lines. Adds no fields. Main thread only.
class QySgGadNode : public QySgEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgGadNode();

  /// The class icons, "Icons/QyEntityNode.bmp" both.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QySgGadNode);
};
