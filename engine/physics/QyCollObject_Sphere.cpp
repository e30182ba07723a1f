/*
 * Tests a sphere against the other collision shapes and supplies its bounds, inertia and debug
 * gizmo. The sphere-sphere and line-sphere geometry is worked out here; for a mesh or the fourth
 * kind the call is turned round and handed to that shape with this sphere as argument. Both tests
 * worked out here write at most hits[0], which the caller must provide, and return the number of
 * records, 0 or 1.
 */
#include "engine/physics/QyCollObject_Sphere.h"

#include <cmath>

#include "engine/core/QyDebugDraw.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"

// No method changes either radius afterwards, so the squared copy stays in step; a radius setter
// would have to update both.
QyCollObject_Sphere::QyCollObject_Sphere(float radius, const QyVector3& centre)
    : m_vCentre(centre), m_fRadius(radius), m_fSquaredRadius(radius * radius) {}

void QyCollObject_Sphere::DebugRender() {
  QySgRigidBodyNode* body = GetOwnerBody();
  if (!body) return;
  if (QyDebugDraw* debug = QyDebugDraw::Find()) debug->DrawSphereGizmo(body->GetWorldMatrix(), m_fRadius, 16);
}

// Double dispatch: this call has settled one kind, and the virtual call on `other` settles the
// second. The roles swap on the way, so for two spheres a.Collide(&b) records b as the first
// shape.
int QyCollObject_Sphere::Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) {
  return other->CollideWithSphere(this, hits, query);
}

int QyCollObject_Sphere::CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) {
  return mesh->CollideWithSphere(this, hits, query);
}

int QyCollObject_Sphere::CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits,
                                           QyCollQuery* /*query*/) {
  const QyVector3 d = m_vCentre - sphere->m_vCentre;
  const float s = QyVector3::Dot(d, d);
  const float reach = sphere->m_fRadius + m_fRadius;
  // Comparing squares spares a miss the root. Touching counts as a hit: radii 1 and 2 with centres
  // 3 apart compare 9 with 9.
  if (reach * reach < s) return 0;
  const float distance = s < 0.0f ? 0.0f : std::sqrt(s);
  // Coincident centres give no direction to part them along.
  if (distance < 0.0001f) return 0;
  // Points from `sphere` towards this one, hence the minus for this sphere's surface point and the
  // plus for the other's.
  const QyVector3 n(d.x / distance, d.y / distance, d.z / distance);
  QyCollHit& hit = hits[0];
  hit.m_pFirstShape = this;
  hit.m_pSecondShape = sphere;
  hit.m_pTriangle = nullptr;
  hit.m_vFirstPoint = m_vCentre - QyVector3::Scale(m_fRadius, n);
  hit.m_vSecondPoint = sphere->m_vCentre + QyVector3::Scale(sphere->m_fRadius, n);
  return 1;
}

int QyCollObject_Sphere::CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits,
                                               QyCollQuery* query) {
  return shape->CollideWithSphere(this, hits, query);
}

int QyCollObject_Sphere::CollideWithLine(QyCollObject_Line* line, QyCollHit* hits, QyCollQuery* /*query*/) {
  // 1. A copy of the line, in the current body's own space when there is one.
  QyCollObject_Line local(*line);
  const QyPhysicsManager* physics = QyPhysicsManager::Find();
  if (const QySgRigidBodyNode* body = physics ? physics->GetCurrentBody() : nullptr) {
    QyMatrix44 inverse = body->GetWorldMatrix();
    inverse.InverseAffine();
    const QyVector3 start = QyVector3::TransformPoint(line->GetOrigin(), inverse);
    const QyVector3 end = QyVector3::TransformPoint(line->EndPoint(), inverse);
    QyVector3 direction = end - start;
    direction.Normalise();
    local.m_vOrigin = start;
    local.m_vDirection = direction;
  }
  // 2. The squared half chord.
  const QyVector3& p = local.m_vOrigin;
  const QyVector3& u = local.m_vDirection;
  const QyVector3 toOrigin = p - m_vCentre;
  const float m = QyVector3::Dot(toOrigin, u);
  const QyVector3 across = toOrigin - QyVector3::Scale(m, u);
  // With centre (0, 0, 5), radius 1, origin 0 and unit direction +z: m = -5, across = 0 and q = 1,
  // so the exit lies 1 + 5 = 6 along the line. A tangent line gives q = 0 and still counts as a
  // hit.
  const float q = m_fSquaredRadius - QyVector3::Dot(across, across);
  if (q < 0.0f) return 0;
  // 3. Where the infinite line leaves the sphere.
  const QyVector3 x = p + QyVector3::Scale(std::sqrt(q) - m, u);
  // 4.
  QyCollHit& hit = hits[0];
  hit.m_pFirstShape = this;
  // The caller's line rather than `local`, which is gone once this returns.
  hit.m_pSecondShape = line;
  hit.m_fDistance = QyVector3::Length(x - p);
  hit.m_pTriangle = nullptr;
  hit.m_apVertices[0] = hit.m_apVertices[1] = hit.m_apVertices[2] = nullptr;
  hit.m_vFirstPoint = x;
  hit.m_vSecondPoint = x;
  return 1;
}

int QyCollObject_Sphere::PushPointOut(QyVector3& point, float /*unused*/) {
  const QyVector3 v = m_vCentre - point;
  const float s = QyVector3::Dot(v, v);
  if (m_fSquaredRadius < s) return 0;
  point = point - QyVector3::Scale(m_fRadius - std::sqrt(s), v);
  return 1;
}

void QyCollObject_Sphere::SetPosition(const QyVector3& position, const QyMatrix44& /*orientation*/) {
  m_vCentre = position;
}

void QyCollObject_Sphere::GetBounds(QyVector3& min, QyVector3& max) const {
  const QyVector3 r(m_fRadius, m_fRadius, m_fRadius);
  min = m_vCentre - r;
  max = m_vCentre + r;
}

void QyCollObject_Sphere::GetInertiaTensor(QyMatrix44& out) const {
  // Moment of a uniform solid sphere per unit of mass: radius 2 gives 0.4 * 4 = 1.6. The fourth
  // row and column of `out` are left as they were.
  const float i = 0.4f * m_fSquaredRadius;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = r == c ? i : 0.0f;
}
