#pragma once
// A collision level of spheres and lines.

#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitMathematical.h"

/// Describes an object as a collider (a character's body sphere).
class XQCollisionLevelMathematical : public XQCollisionLevel {
 public:
  /// Appends the unit and takes ownership of it.
  void AddUnit(XQCollisionUnitMathematical* unit) { Append(std::unique_ptr<XQCollisionUnit>(unit)); }
};
