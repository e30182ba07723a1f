/*
 * Stores a line segment as origin, direction and length, and recomputes the far end from them when
 * asked. Collision works by double dispatch: Collide and the calls that name another shape hand
 * this line to that shape's CollideWithLine, so the geometry is tested there. Two lines give no
 * contact.
 */
#include "engine/physics/QyCollObject_Line.h"

#include <cmath>

#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollObject_Sphere.h"

QyCollObject_Line::QyCollObject_Line(const QyVector3& start, const QyVector3& end) {
  QyVector3 direction = end - start;
  const float length = QyVector3::Length(direction);
  // Nearly equal points keep the raw difference, which avoids dividing by zero. From (0,0,0) to
  // (-3,4,0) the length is 5 and the direction (-0.6,0.8,0).
  if (length > 1e-7f) direction = QyVector3(direction.x / length, direction.y / length, direction.z / length);
  m_vOrigin = start;
  m_vDirection = direction;
  m_fLength = length;
  m_Bounds.SetFromPoints(start, end);
}

QyCollObject_Line::QyCollObject_Line(const QyCollObject_Line& other)
    : QyCollObject_Base(),
      m_vOrigin(other.m_vOrigin),
      m_vDirection(other.m_vDirection),
      m_fLength(other.m_fLength),
      m_Bounds(other.m_Bounds) {
  // The base is default-constructed, so the owner body has to be carried over by hand.
  SetOwnerBody(other.GetOwnerBody());
}

int QyCollObject_Line::Collide(QyCollObject_Base* other, QyCollHit* hits, QyCollQuery* query) {
  return other->CollideWithLine(this, hits, query);
}

int QyCollObject_Line::CollideWithMesh(QyCollObject_Mesh* mesh, QyCollHit* hits, QyCollQuery* query) {
  return mesh->CollideWithLine(this, hits, query);
}

int QyCollObject_Line::CollideWithSphere(QyCollObject_Sphere* sphere, QyCollHit* hits, QyCollQuery* query) {
  return sphere->CollideWithLine(this, hits, query);
}

int QyCollObject_Line::CollideWithFourthKind(QyCollObject_Base* shape, QyCollHit* hits, QyCollQuery* query) {
  return shape->CollideWithLine(this, hits, query);
}

int QyCollObject_Line::CollideWithLine(QyCollObject_Line* /*line*/, QyCollHit* /*hits*/,
                                       QyCollQuery* /*query*/) {
  return 0;
}

int QyCollObject_Line::PushPointOut(QyVector3& /*point*/, float /*unused*/) {
  return 0;
}

void QyCollObject_Line::SetPosition(const QyVector3& /*position*/, const QyMatrix44& /*orientation*/) {}

void QyCollObject_Line::GetBounds(QyVector3& min, QyVector3& max) const {
  const QyVector3 end = EndPoint();
  // The end point is recomputed here, so the result can differ from m_Bounds by rounding.
  min = QyVector3::Min(m_vOrigin, end);
  max = QyVector3::Max(m_vOrigin, end);
}

void QyCollObject_Line::GetInertiaTensor(QyMatrix44& out) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.m[r][c] = r == c ? 1.0f : 0.0f;
}

QyVector3 QyCollObject_Line::EndPoint() const {
  return m_vOrigin + QyVector3::Scale(m_fLength, m_vDirection);
}
