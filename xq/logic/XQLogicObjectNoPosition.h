#pragma once
// The typed part of a logic object that has no position in the world.

#include "xq/logic/XQLogicObjectBase.h"

/// A typed part without a position; the base of the scene typed parts. It
/// saves an empty record through the base's list.
class XQLogicObjectNoPosition : public XQLogicObjectBase {
 public:
  XQLogicObjectNoPosition() = default;
};
