/*
 * Checks a point against each plane until one excludes it.
 */
#include "xq/maths/XQFrustum.h"

bool XQFrustum::ContainsPoint(const XQVector3& p) const {
  for (const XQPlane& plane : m_planes) {
    if (plane.IsInFront(p)) return false;
  }
  return true;
}
