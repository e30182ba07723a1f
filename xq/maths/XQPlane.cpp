/*
 * Builds a plane from three points and tells whether a point lies in front of it.
 */
#include "xq/maths/XQPlane.h"

XQPlane::XQPlane(const XQVector3& a, const XQVector3& b, const XQVector3& c) {
  SetFromPoints(a, b, c);
}

void XQPlane::SetFromPoints(const XQVector3& a, const XQVector3& b, const XQVector3& c) {
  XQVector3 ac;
  XQVector3 bc;
  a.Subtract(c, ac);
  b.Subtract(c, bc);
  // Swapping a and b reverses the normal, and with it the front side.
  ac.Cross(bc, m_normal);
  m_normal.Normalise();
  m_distance = -c.Dot(m_normal);
}

bool XQPlane::IsInFront(const XQVector3& p) const {
  return m_normal.Dot(p) + m_distance > 0.0f;
}
