/*
 * Tests a point against a sphere by squared distances, which needs no square root.
 */
#include "xq/maths/XQSphere.h"

bool XQSphere::ContainsPoint(const XQVector3& p) const {
  XQVector3 offset;
  p.Subtract(m_centre, offset);
  return offset.LengthSquared() < m_radius * m_radius;
}
