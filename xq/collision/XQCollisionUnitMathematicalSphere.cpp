/*
 * Recomputes the world sphere from the local one at each placement; the matrix affects only the
 * centre.
 */
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"

#include "xq/maths/XQMatrix4.h"

void XQCollisionUnitMathematicalSphere::Transform(const XQMatrix4& matrix) {
  m_localCentre.Transform(matrix, m_worldCentre);
  m_worldRadius = m_localRadius;
}
