#pragma once
// A collision line segment.

#include "engine/common/QyBounds.h"
#include "engine/physics/QyCollObject_Base.h"

/// A line segment shape: origin, direction (unit length whenever the length
/// exceeds 1e-7) and length, with the box of its two end points in the
/// bounds' world pair, which the mesh tests read. It has no class
/// descriptor of its own. Queries build lines on the stack; the physics
/// manager keeps one for its ray queries.
class QyCollObject_Line : public QyCollObject_Base {
 public:
  /// Empty bounds; origin, direction and length zero.
  QyCollObject_Line() = default;
  /// From `start` to `end`: the direction is the difference divided by its
  /// length when that exceeds 1e-7, else the raw difference.
  QyCollObject_Line(const QyVector3& start, const QyVector3& end);
  /// Copies every field, the base's included.
  QyCollObject_Line(const QyCollObject_Line& other);
  QyCollObject_Line& operator=(const QyCollObject_Line&) = delete;

  /// `other`'s `CollideWithLine` with this line.
  int Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) override;
  /// The mesh's `CollideWithLine` with this line.
  int CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) override;
  /// The sphere's `CollideWithLine` with this line.
  int CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) override;
  int CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) override;
  /// Lines never meet lines: 0.
  int CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) override;
  /// 0: a point is never inside a line.
  int PushPointOut(QyVector3& point, float unused) override;
  /// Ignored.
  void SetPosition(const QyVector3& position, const QyMatrix44& orientation) override;
  /// Per axis the minimum and maximum of the origin and the end point.
  void GetBounds(QyVector3& min, QyVector3& max) const override;
  /// The identity.
  void GetInertiaTensor(QyMatrix44& out) const override;

  /// origin + direction x length.
  QyVector3 EndPoint() const;

  const QyVector3& GetOrigin() const { return m_vOrigin; }
  const QyVector3& GetDirection() const { return m_vDirection; }
  float GetLength() const { return m_fLength; }
  const QyBounds& GetBoundingBox() const { return m_Bounds; }

 private:
  // The sphere and mesh tests move their copies of a line into a body's space; the
  // physics manager refills its shared query line.
  friend class QyCollObject_Mesh;
  friend class QyCollObject_Sphere;
  friend class QyPhysicsManager;

  QyVector3 m_vOrigin;
  QyVector3 m_vDirection;
  float m_fLength = 0.0f;
  QyBounds m_Bounds;
};
