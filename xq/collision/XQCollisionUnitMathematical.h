#pragma once
// A collision unit given by an analytic shape.

#include "xq/collision/XQCollisionUnit.h"

/// The base of the spheres and lines that describe an object as a collider.
class XQCollisionUnitMathematical : public XQCollisionUnit {};
