#include "xq/collision/XQCollisionReport.h"

#include "xq/util/XQFatalError.h"

namespace {

// Set between the framework's registration step and its teardown.
std::unique_ptr<XQCollisionReport> g_sharedCollisionReport;

}  // namespace

XQCollisionReport::XQCollisionReport(std::uint32_t maxCollisionTriangles)
    : m_maxNumberOfCollisionTriangles(maxCollisionTriangles) {
  XQ_ASSERT(maxCollisionTriangles);
  // A report always has an entry, so that a zero capacity that the check
  // above let go on (a debugger) cannot lead to a write past the array.
  if (m_maxNumberOfCollisionTriangles == 0) m_maxNumberOfCollisionTriangles = 1;
  m_collisionTriangles = std::make_unique<XQCollisionTriangle[]>(m_maxNumberOfCollisionTriangles);
  XQ_ASSERT(m_collisionTriangles);
}

void XQCollisionReport::AddTriangle(const XQCollisionTriangle& triangle) {
  XQ_ASSERT(m_numberOfValidCollisionTriangles < m_maxNumberOfCollisionTriangles);
  if (m_numberOfValidCollisionTriangles >= m_maxNumberOfCollisionTriangles) return;
  m_collisionTriangles[m_numberOfValidCollisionTriangles++] = triangle;
}

XQCollisionTriangle* XQCollisionReport::GetTriangle(std::uint32_t i) {
  XQ_ASSERT(i < m_maxNumberOfCollisionTriangles);
  if (i >= m_maxNumberOfCollisionTriangles) return nullptr;
  return &m_collisionTriangles[i];
}

XQCollisionReport& XQCollisionReport::GetShared() {
  XQ_ASSERT(g_sharedCollisionReport);
  if (!g_sharedCollisionReport) CreateShared();
  return *g_sharedCollisionReport;
}

bool XQCollisionReport::HasShared() {
  return g_sharedCollisionReport != nullptr;
}

void XQCollisionReport::CreateShared() {
  if (!g_sharedCollisionReport)
    g_sharedCollisionReport = std::make_unique<XQCollisionReport>(kSharedCapacity);
}

void XQCollisionReport::DestroyShared() {
  g_sharedCollisionReport.reset();
}
