#pragma once
// One contact found by a collision test.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"

class QyCollObject_Base;
class QySgRigidBodyNode;
struct QyCollTriangle;

/// A contact record. The first shape is the one whose test ran, the second
/// its argument; the first point lies on the first shape, the second point
/// on the second. A test writes only the fields it produces and leaves the
/// others as the record held them.
class QyCollHit {
 public:
  /// Both points zero; shapes, node, back-face flag, distance, triangle and
  /// body cleared. The local point and the vertex pointers keep what they
  /// held (nothing defined for a new record: zero and null here).
  QyCollHit() = default;
  /// Copies every field; the node reference is counted.
  QyCollHit(const QyCollHit&) = default;
  QyCollHit& operator=(const QyCollHit&) = default;

  /// The contact in the hit mesh's own space (mesh tests only).
  QyVector3 m_vLocalPoint;
  QyVector3 m_vFirstPoint;
  QyVector3 m_vSecondPoint;
  QyCollObject_Base* m_pFirstShape = nullptr;
  QyCollObject_Base* m_pSecondShape = nullptr;
  /// The scene node driven by the body that owns the hit mesh (mesh tests).
  QyNodePtr m_ptrNode;
  /// 1 when a line met the back of a triangle (line-mesh tests).
  std::uint32_t m_uiBackFace = 0;
  /// Line tests: from the line's origin to the contact; mesh-sphere tests:
  /// from the sphere's centre to the contact on the mesh.
  float m_fDistance = 0.0f;
  /// The triangle hit and its three vertices in its order (mesh tests).
  const QyCollTriangle* m_pTriangle = nullptr;
  const QyVector4* m_apVertices[3] = {nullptr, nullptr, nullptr};
  /// The body whose shape was hit (written by the physics manager's query).
  QySgRigidBodyNode* m_pBody = nullptr;
};
