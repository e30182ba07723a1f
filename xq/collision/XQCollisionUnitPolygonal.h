#pragma once
// A collision unit whose triangles belong to an engine model.

#include <cstdint>

#include "xq/collision/XQCollisionUnit.h"

class XQModelQy;

/// The base of the units that describe an object as something to collide
/// against: their triangles are those of an engine-backed model.
class XQCollisionUnitPolygonal : public XQCollisionUnit {
 public:
  /// The model whose mesh carries the triangles.
  virtual XQModelQy* GetModel() = 0;
  virtual std::int32_t GetStaticFlag() = 0;
};
