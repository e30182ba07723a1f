#pragma once
// The typed part of a logic object that has no position in the world.

#include "xq/logic/XQLogicObjectBase.h"

/// A typed part without a position: types 0 and 1 of the plain logic level,
/// and the base of the chapter level's parts. It has no per-frame work and no
/// state to store, and saves an empty record through the base's list.
class XQLogicObjectNoPosition : public XQLogicObjectBase {
 public:
  /// Asserts "ptrOwnerLogicObject".
  explicit XQLogicObjectNoPosition(XQLogicObject* ptrOwnerLogicObject);

  /// Nothing.
  void PerFrame() override;
  /// Nothing.
  void StoreStateInVariables() override;
};
