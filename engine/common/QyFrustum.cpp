/*
 * Fills a view volume piece by piece, refusing what the fixed arrays cannot hold, or all at once
 * from eight camera corners.
 */
#include "engine/common/QyFrustum.h"

bool QyFrustum::AddPlane(const QyPlane& plane) {
  if (m_uiPlaneCount >= MAX_PLANES) return false;
  m_aPlanes[m_uiPlaneCount++] = plane;
  return true;
}

// The box is not grown here; callers use GrowBox or SetBox for that.
bool QyFrustum::AddCorner(const QyVector3& corner) {
  if (m_uiCornerCount >= MAX_CORNERS) return false;
  m_aCorners[m_uiCornerCount++] = corner;
  return true;
}

void QyFrustum::SetFromCorners(const QyVector3 k[8], const QyVector3& apex) {
  m_uiFromCamera = 1;
  m_aPlanes[0] = QyPlane::FromPoints(k[1], k[0], k[4]);
  m_aPlanes[1] = QyPlane::FromPoints(k[2], k[6], k[3]);
  m_aPlanes[2] = QyPlane::FromPoints(k[2], k[1], k[6]);
  m_aPlanes[3] = QyPlane::FromPoints(k[0], k[3], k[4]);
  m_aPlanes[4] = QyPlane::FromPoints(k[5], k[4], k[6]);
  m_aPlanes[5] = QyPlane::FromPoints(k[0], k[1], k[2]);
  // Starting from a corner keeps the box of an earlier volume out of the new one.
  m_vBoxMin = k[0];
  m_vBoxMax = k[0];
  for (std::uint32_t i = 0; i < 8; ++i) {
    m_aCorners[i] = k[i];
    m_vBoxMin = QyVector3::Min(m_vBoxMin, k[i]);
    m_vBoxMax = QyVector3::Max(m_vBoxMax, k[i]);
  }
  m_uiPlaneCount = 6;
  m_uiCornerCount = 8;
  m_vApex = apex;
}
