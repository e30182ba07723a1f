#pragma once
// The definition of a collision.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// The definition of a collision: its resource is the collision mesh, and
/// its collision group the flags every body it makes starts with.
///
/// So far it carries its group; making bodies from it comes with the
/// collision definitions' instancing.
class QyDefCollisionNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor and the group
  /// 0xF0000 (movable, collidable, interactable, enabled).
  QyDefCollisionNode();

  QY_DECLARE_CLASS(QyDefCollisionNode);

  std::uint32_t GetCollisionGroup() const { return m_uiCollisionGroup; }
  void SetCollisionGroup(std::uint32_t group) { m_uiCollisionGroup = group; }

 private:
  std::uint32_t m_uiCollisionGroup = 0xF0000;
};
