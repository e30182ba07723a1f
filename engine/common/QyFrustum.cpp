#include "engine/common/QyFrustum.h"

bool QyFrustum::AddPlane(const QyPlane& plane) {
  if (m_uiPlaneCount >= MAX_PLANES) return false;
  m_aPlanes[m_uiPlaneCount++] = plane;
  return true;
}

bool QyFrustum::AddCorner(const QyVector3& corner) {
  if (m_uiCornerCount >= MAX_CORNERS) return false;
  m_aCorners[m_uiCornerCount++] = corner;
  return true;
}
