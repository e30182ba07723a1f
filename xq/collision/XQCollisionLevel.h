#pragma once
// A group of collision units that move with one frame of an object.

#include <cstdint>
#include <memory>
#include <vector>

#include "xq/collision/XQCollisionReport.h"
#include "xq/collision/XQCollisionUnit.h"

class XQMatrix4;

/// The level specifier of polygonal level `n` (the high bit selects the
/// polygonal levels); the game's queries use level 0.
constexpr std::uint32_t POLYGONAL_COLLISION_LEVEL(std::uint32_t n) {
  return n | 0x80000000u;
}

/// Owns its units, in the order they were added, and places them by the
/// matrix it follows: none (the identity), the source's translation only
/// (mode 1), or the whole source (any other mode). The source belongs to
/// the same collision model (one of its frame links). Main thread only.
class XQCollisionLevel {
 public:
  /// Follows only the translation row of the source.
  static constexpr std::int32_t kTranslationOnly = 1;

  XQCollisionLevel() = default;
  virtual ~XQCollisionLevel() = default;
  XQCollisionLevel(const XQCollisionLevel&) = delete;
  XQCollisionLevel& operator=(const XQCollisionLevel&) = delete;

  /// Unit `index`; asserts "index < m_unitList.GetNumItems()" (null when
  /// the reporter returns).
  XQCollisionUnit* GetUnit(std::uint32_t index) const;
  std::uint32_t GetNumUnits() const { return static_cast<std::uint32_t>(m_unitList.size()); }

  /// The matrix the level follows (not owned; null: the identity) and how.
  void SetTransformSource(const XQMatrix4* matrix, std::int32_t mode);
  const XQMatrix4* GetTransformSource() const { return m_transformSource; }
  std::int32_t GetTransformMode() const { return m_transformMode; }
  /// Builds the placement from the source and places every unit by it.
  void UpdateTransform();

  /// The framework's default collision callback: asserts "collisionReport"
  /// and "collisionReport->GetMaxItems() > 0"; 1 (stop) without adding when
  /// the report is full, else adds the triangle and answers 0.
  static int ReportTriangle(XQCollisionTriangle* triangle, XQCollisionReport* collisionReport);

 protected:
  void Append(std::unique_ptr<XQCollisionUnit> unit) { m_unitList.push_back(std::move(unit)); }

 private:
  std::vector<std::unique_ptr<XQCollisionUnit>> m_unitList;
  const XQMatrix4* m_transformSource = nullptr;
  std::int32_t m_transformMode = 0;
};
