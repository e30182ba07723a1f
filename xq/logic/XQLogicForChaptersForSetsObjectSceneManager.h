#pragma once
// The typed part of a scene process at the sets level.

#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"

/// The set-level scene typed part; it saves through the scene typed part's list.
class XQLogicForChaptersForSetsObjectSceneManager : public XQLogicForChaptersObjectSceneManager {
 public:
  /// Asserts "ptrOwnerLogicObject".
  explicit XQLogicForChaptersForSetsObjectSceneManager(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicForChaptersObjectSceneManager(ptrOwnerLogicObject) {}
};
