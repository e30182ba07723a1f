#pragma once
// The typed part without a position at the chapter level.

#include "xq/logic/XQLogicObjectNoPosition.h"

/// The typed part of chapter-level logic objects of types 0, 1 and 2; it
/// behaves and saves as the plain part without a position.
class XQLogicForChaptersObjectNoPosition : public XQLogicObjectNoPosition {
 public:
  /// Asserts "ptrOwnerLogicObject".
  explicit XQLogicForChaptersObjectNoPosition(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicObjectNoPosition(ptrOwnerLogicObject) {}
};
