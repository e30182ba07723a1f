/*
 * Stores a light's placement and, when an engine light is attached, writes the matching matrix to
 * it.
 */
#include "xq/lights/XQLightRW.h"

#include "engine/core/QySgNode.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMatrix4.h"

void XQLightRW::Set(const XQVector3& position, float x, float y, float z) {
  // Assigned directly because SetPosition does nothing in this class.
  m_position = position;
  m_angleX = x;
  m_angleY = y;
  m_angleZ = z;
  if (!m_engineLight) return;
  XQMatrix4 m;
  m.SetFromEulerAndPosition(XQEuler(x, y, z), position);
  if (QyMatrix44* local = m_engineLight->GetLocalMatrixForWrite()) *local = m.ToEngine();
}
