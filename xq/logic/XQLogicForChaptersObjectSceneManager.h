#pragma once
// The typed part of a scene process.

#include "xq/logic/XQLogicObjectNoPosition.h"

/// The typed part of a scene process (type `XQ_LFC_TYPE_SCENE_MANAGER`): it
/// keeps the moment on the logic clock that the scene's last timed wait aimed
/// at, from which `XQLogicObject::GetSceneTime` tells how far into the last
/// logic step that moment fell.
class XQLogicForChaptersObjectSceneManager : public XQLogicObjectNoPosition {
 public:
  /// Asserts "ptrOwnerLogicObject". The wait target is 0.
  explicit XQLogicForChaptersObjectSceneManager(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicObjectNoPosition(ptrOwnerLogicObject) {}

  /// The list "XQLogicForChaptersObjectSceneManager" (parent: the base's
  /// list; 4 bytes): `m_sceneTimeToWaitUntil` relative to the logic clock, so
  /// that a wait resumes with the same time left after a restore.
  XQSaveItems& GetSaveItems() override;

  /// The wait target becomes the logic clock minus `x`: a wait that was
  /// satisfied `x` seconds ago.
  void SetWaitTarget(float x);

  /// A moment on the global logic clock (seconds).
  float m_sceneTimeToWaitUntil = 0.0f;
};
