#pragma once
// The definition of a collision.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// The definition of a collision: its resource is the collision mesh, and
/// its collision group the flags every body it makes starts with. Each
/// instance is a rigid body carrying the mesh, made a child of the node
/// being instanced and standing for it, so that the mesh is tested in that
/// node's space. Main thread only.
class QyDefCollisionNode : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor and the group
  /// 0xF0000 (movable, collidable, interactable, enabled).
  QyDefCollisionNode();

  QY_DECLARE_CLASS(QyDefCollisionNode);

  /// A new `QySgRigidBodyNode` with the group as its flags, set up at the
  /// translation and rotation of `parent`'s local matrix (taken for writing)
  /// with the resource as its shape (none when the resource is no collision
  /// shape), mass 0, added to the physics manager's bodies, standing for
  /// `parent` and instanced below it.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
  /// The resource's debug drawing.
  void DebugRender() override;

  std::uint32_t GetCollisionGroup() const { return m_uiCollisionGroup; }
  void SetCollisionGroup(std::uint32_t group) { m_uiCollisionGroup = group; }

 private:
  std::uint32_t m_uiCollisionGroup = 0xF0000;
};
