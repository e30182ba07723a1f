#pragma once
// The triangles collected by one collision query.

#include <cstdint>
#include <memory>

#include "xq/collision/XQCollisionTriangle.h"

class XQCollisionReport;

/// Called by a query once per triangle hit, after filling it; a non-zero
/// answer asks the query to stop.
using XQCollisionReportCallback = int (*)(XQCollisionTriangle* triangle, XQCollisionReport* report);

/// A fixed number of triangle entries, of which the first `GetNumItems` are
/// valid. Queries append through their callback; users clear the report
/// before a query. Main thread only.
class XQCollisionReport {
 public:
  /// Asserts "maxCollisionTriangles" (a capacity of at least 1).
  explicit XQCollisionReport(std::uint32_t maxCollisionTriangles);
  virtual ~XQCollisionReport() = default;
  XQCollisionReport(const XQCollisionReport&) = delete;
  XQCollisionReport& operator=(const XQCollisionReport&) = delete;

  /// Copies the triangle into the next entry; asserts
  /// "m_numberOfValidCollisionTriangles < m_maxNumberOfCollisionTriangles".
  void AddTriangle(const XQCollisionTriangle& triangle);
  /// Entry `i` (below the capacity, not necessarily valid); asserts
  /// "i < m_maxNumberOfCollisionTriangles".
  XQCollisionTriangle* GetTriangle(std::uint32_t i);
  std::uint32_t GetMaxItems() const { return m_maxNumberOfCollisionTriangles; }
  std::uint32_t GetNumItems() const { return m_numberOfValidCollisionTriangles; }
  void Clear() { m_numberOfValidCollisionTriangles = 0; }

 private:
  std::unique_ptr<XQCollisionTriangle[]> m_collisionTriangles;
  std::uint32_t m_maxNumberOfCollisionTriangles;
  std::uint32_t m_numberOfValidCollisionTriangles = 0;
};
