#pragma once
// The typed part of a scene-running object (object type 3).

#include "xq/logic/XQLogicForChaptersForSetsObjectSceneManager.h"

/// The typed part of a scene-running object (object type 3).
class ZORLogicObjectSceneManager : public XQLogicForChaptersForSetsObjectSceneManager {
 public:
  explicit ZORLogicObjectSceneManager(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicForChaptersForSetsObjectSceneManager(ptrOwnerLogicObject) {}
};
