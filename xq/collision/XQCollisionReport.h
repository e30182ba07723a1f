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
/// before a query. Entries are value-initialised when the report is made, so
/// an entry between the count and the capacity reads as zeroed or as a stale
/// earlier hit, never as uninitialised memory. Main thread only.
class XQCollisionReport {
 public:
  /// Capacity of the shared report.
  static constexpr std::uint32_t kSharedCapacity = 64;

  /// Asserts "maxCollisionTriangles" (a capacity of at least 1) and
  /// "m_collisionTriangles".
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

  /// The process-wide report of 64 triangles that the game's queries fill
  /// and the light manager empties. Made by the framework's registration
  /// step (`XQFrameworkBootstrap`); asserts "g_sharedCollisionReport" when
  /// it does not exist.
  static XQCollisionReport& GetShared();
  static bool HasShared();
  /// Made and destroyed by the registration step only.
  static void CreateShared();
  static void DestroyShared();

 private:
  std::unique_ptr<XQCollisionTriangle[]> m_collisionTriangles;
  std::uint32_t m_maxNumberOfCollisionTriangles;
  std::uint32_t m_numberOfValidCollisionTriangles = 0;
};
