#pragma once
// The interface every collision shape answers.

#include <cstdint>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyResNode.h"

class QyCollHit;
class QyCollObject_Line;
class QyCollObject_Mesh;
class QyCollObject_Sphere;
class QySgRigidBodyNode;
struct QyCollQuery;

/// A collision shape: triangle mesh, sphere or line segment. Testing two
/// shapes is a double dispatch: `Collide` on shape A with shape B calls B's
/// operation for A's kind with A, and that operation does the work, so each
/// pair of kinds has one implementation, in the class of the second shape.
/// Every test writes its records into `hits` from the first on and returns
/// how many it wrote (0: no contact); `query` (may be null) carries the stop
/// flag and callback the mesh tests honour.
///
/// The owner body is set by the physics manager for one test only. Shapes
/// are counted engine objects; query shapes may live on the stack for one
/// query. Main thread only.
class QyCollObject_Base : public QyResNode {
 public:
  QyCollObject_Base() = default;
  ~QyCollObject_Base() override = default;

  int PostCreate() override { return 1; }
  void DebugRender() override {}

  /// Calls `other`'s operation for this shape's kind with this shape.
  virtual int Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) = 0;
  virtual int CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) = 0;
  virtual int CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) = 0;
  /// For a fourth kind of shape, which no shape is: never reached by
  /// `Collide`.
  virtual int CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) = 0;
  virtual int CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) = 0;
  /// 1, having possibly moved `point`, when the point lies inside the shape;
  /// `unused` is read by no shape.
  virtual int PushPointOut(QyVector3& point, float unused) = 0;
  /// Places the shape (the owner body does when it is set up).
  virtual void SetPosition(const QyVector3& position, const QyMatrix44& orientation) = 0;
  /// Axis-aligned bounds as two corner points.
  virtual void GetBounds(QyVector3& min, QyVector3& max) const = 0;
  /// The inertia for unit mass in the 3x3 part of `out`; the rest of `out`
  /// is not written.
  virtual void GetInertiaTensor(QyMatrix44& out) const = 0;

  QySgRigidBodyNode* GetOwnerBody() const { return m_pOwnerBody; }
  void SetOwnerBody(QySgRigidBodyNode* body) { m_pOwnerBody = body; }

 private:
  QySgRigidBodyNode* m_pOwnerBody = nullptr;
};
