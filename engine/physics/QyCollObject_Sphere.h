#pragma once
// A collision sphere.

#include "engine/physics/QyCollObject_Base.h"

/// A sphere shape: centre, radius and the squared radius its constructor
/// sets. It has no class descriptor of its own. The game builds spheres on
/// the stack as query shapes; the physics manager makes them for sphere
/// bodies.
class QyCollObject_Sphere : public QyCollObject_Base {
 public:
  QyCollObject_Sphere(float radius, const QyVector3& centre);

  /// With an owner body: a sphere gizmo of the radius, 16 segments, at the
  /// body's world matrix. Otherwise nothing.
  void DebugRender() override;

  /// `other`'s `CollideWithSphere` with this sphere.
  int Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) override;
  /// The mesh's `CollideWithSphere` with this sphere.
  int CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) override;
  /// Sphere against sphere: one record when the spheres touch or overlap and
  /// their centres are at least 0.0001 apart (first shape this sphere, second
  /// `sphere`; each point on its sphere's surface along the centre line).
  int CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) override;
  int CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) override;
  /// Line against sphere, in the physics manager's current body's space when
  /// there is one: one record where the infinite line leaves the sphere
  /// (points behind the origin and past the length count), at distance
  /// |x - origin|; both points that contact. 0 when the line misses.
  int CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* query) override;
  /// A point inside (or on) the sphere is moved along the centre line by the
  /// radius less its distance from the centre; 1. Outside: 0.
  int PushPointOut(QyVector3& point, float unused) override;
  /// The centre becomes `position`; the orientation is ignored.
  void SetPosition(const QyVector3& position, const QyMatrix44& orientation) override;
  void GetBounds(QyVector3& min, QyVector3& max) const override;
  /// 2/5 of the squared radius on the diagonal, 0 off it.
  void GetInertiaTensor(QyMatrix44& out) const override;

  const QyVector3& GetCentre() const { return m_vCentre; }
  float GetRadius() const { return m_fRadius; }
  float GetSquaredRadius() const { return m_fSquaredRadius; }

 private:
  QyVector3 m_vCentre;
  float m_fRadius;
  float m_fSquaredRadius;
};
