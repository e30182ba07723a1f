#pragma once
// A collision level of engine triangles.

#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitPolygonal.h"

/// Describes an object as something to collide against (a set's walls and
/// floors).
class XQCollisionLevelPolygonal : public XQCollisionLevel {
 public:
  /// Appends the unit and takes ownership of it.
  void AddUnit(XQCollisionUnitPolygonal* unit) { Append(std::unique_ptr<XQCollisionUnit>(unit)); }
};
