#pragma once
// A part of an object's collision shape.

#include <cstdint>

class XQMatrix4;

/// One unit of a collision level, placed in the world by its level. Kinds:
/// 0 (abstract kinds), 1 sphere, 2 line, 4 dynamic polygonal. Main thread
/// only.
class XQCollisionUnit {
 public:
  XQCollisionUnit() = default;
  virtual ~XQCollisionUnit() = default;
  XQCollisionUnit(const XQCollisionUnit&) = delete;
  XQCollisionUnit& operator=(const XQCollisionUnit&) = delete;

  /// Places the unit's world data by the level's placement matrix.
  virtual void Transform(const XQMatrix4& matrix) = 0;
  /// Nothing in any unit kind.
  virtual void Reserved(int /*value*/) {}

  std::int32_t GetKind() const { return m_kind; }

  std::int32_t m_kind = 0;
};
