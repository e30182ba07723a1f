#pragma once
// The definition of a navigation mesh.

#include <cstdint>

#include "engine/physics/QyDefCollisionNode.h"

/// The definition of a navigation mesh ("QNDN"): its resource is a
/// `QyResNavMesh`. Each instance is a rigid body at the origin of its
/// parent's space carrying the mesh, so that the physics manager's queries
/// find the floor. The body keeps the default flags 0xF0000, whatever the
/// collision group says, so every query mask the game uses (0xA0000,
/// 0xC0000, 0xE0000) finds it; it stands for no node. Main thread only.
class QyDefNavMeshNode : public QyDefCollisionNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefNavMeshNode();

  QY_DECLARE_CLASS(QyDefNavMeshNode);

  /// A new `QySgRigidBodyNode` set up at position and angles zero with the
  /// resource as its shape (none when it is no collision shape), mass 0 and
  /// coefficients 0.5 and 0.5, added to the physics manager's bodies, then
  /// instanced below `parent`; written to `out` with a reference.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
