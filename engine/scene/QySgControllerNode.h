#pragma once
// The runtime controller gadget.

#include <cstdint>

#include "engine/core/QySgNode.h"

/// Bits of the overlay's button word that move a controller's parent:
/// forward, back, right, left, up, down.
enum : std::uint32_t {
  QY_CONTROLLER_FORWARD = 0x1,
  QY_CONTROLLER_BACK = 0x2,
  QY_CONTROLLER_RIGHT = 0x4,
  QY_CONTROLLER_LEFT = 0x8,
  QY_CONTROLLER_UP = 0x10,
  QY_CONTROLLER_DOWN = 0x20,
};

/// A controller: each update it moves its parent render node over the floor
/// from the overlay's direction buttons, relative to the view camera, turns
/// it to face the way it moves, and hangs it under the enabled area it
/// stands in (white), or under "QyDefaultScene" outside every area (red).
/// Adds no fields; draws nothing. Main thread only.
class QySgControllerNode : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgControllerNode();

  QY_DECLARE_CLASS(QySgControllerNode);

  /// Moves the parent (see the source for the steps); nothing without a
  /// parent render node.
  void Update() override;
  void Render() override {}
};
