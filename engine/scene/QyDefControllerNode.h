#pragma once
// The definition of the editor's controller gadget.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// The definition of a controller ("VorOvido_Controller" of the gadget
/// manager). Its instances, `QySgControllerNode`, move their parent render
/// node from the overlay's direction buttons. Adds no fields. Main thread
/// only.
class QyDefControllerNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefControllerNode();

  QY_DECLARE_CLASS(QyDefControllerNode);

  /// A new `QySgControllerNode` through the common instancing.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
