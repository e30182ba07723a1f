/*
 * Recomputes both world end points from the local ones, so successive placements do not add up.
 */
#include "xq/collision/XQCollisionUnitMathematicalLine.h"

#include "xq/maths/XQMatrix4.h"

void XQCollisionUnitMathematicalLine::Transform(const XQMatrix4& matrix) {
  matrix.TransformPoints(m_worldPoints, m_localPoints, 2);
}
