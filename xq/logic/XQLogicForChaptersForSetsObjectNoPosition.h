#pragma once
// The typed part without a position at the sets level.

#include "xq/logic/XQLogicForChaptersObjectNoPosition.h"

/// The typed part of sets-level logic objects of types 0, 1 and 2; it
/// behaves and saves as the chapter level's part without a position.
class XQLogicForChaptersForSetsObjectNoPosition : public XQLogicForChaptersObjectNoPosition {
 public:
  /// Asserts "ptrOwnerLogicObject".
  explicit XQLogicForChaptersForSetsObjectNoPosition(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicForChaptersObjectNoPosition(ptrOwnerLogicObject) {}
};
