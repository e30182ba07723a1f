/*
 * Derives a unit-normal plane from three points; swapping p1 and p3 flips the normal and the sign
 * of d.
 */
#include "engine/common/QyPlane.h"

QyPlane QyPlane::FromPoints(const QyVector3& p1, const QyVector3& p2, const QyVector3& p3) {
  const QyVector3 n = QyVector3::Cross(p2 - p1, p3 - p2);
  const float length = QyVector3::Length(n);
  if (length == 0.0f) return QyPlane(1.0f, 0.0f, 0.0f, 0.0f);
  const QyVector3 unit(n.x / length, n.y / length, n.z / length);
  return QyPlane(unit.x, unit.y, unit.z, -QyVector3::Dot(unit, p1));
}
