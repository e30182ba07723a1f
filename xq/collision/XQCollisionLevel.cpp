/*
 * Places a group of collision units by a followed matrix and gathers hit triangles into a report.
 * Setting the source only stores its pointer and mode; the units move when UpdateTransform next
 * runs. That call reads the matrix afresh, so the source must still exist then.
 */
#include "xq/collision/XQCollisionLevel.h"

#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQFatalError.h"

XQCollisionUnit* XQCollisionLevel::GetUnit(std::uint32_t index) const {
  if (index >= m_unitList.size())
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index < m_unitList.GetNumItems()");
  return index < m_unitList.size() ? m_unitList[index].get() : nullptr;
}

void XQCollisionLevel::SetTransformSource(const XQMatrix4* matrix, std::int32_t mode) {
  m_transformSource = matrix;
  m_transformMode = mode;
}

void XQCollisionLevel::UpdateTransform() {
  XQMatrix4 placement = XQMatrix4::GetIdentity();
  if (m_transformSource) {
    if (m_transformMode == kTranslationOnly) {
      // The other rows stay those of the identity, so the source's rotation and scale are ignored.
      placement.pos = m_transformSource->pos;
      placement.posw = m_transformSource->posw;
    } else {
      placement = *m_transformSource;
    }
  }
  for (const auto& unit : m_unitList) unit->Transform(placement);
}

int XQCollisionLevel::ReportTriangle(XQCollisionTriangle* triangle, XQCollisionReport* collisionReport) {
  XQ_ASSERT(collisionReport);
  if (!collisionReport) return 1;
  XQ_ASSERT(collisionReport->GetMaxItems() > 0);
  // With capacity 64, the 64th hit is stored and returns 0; a 65th is dropped and returns 1.
  if (collisionReport->GetNumItems() >= collisionReport->GetMaxItems()) return 1;
  collisionReport->AddTriangle(*triangle);
  return 0;
}
