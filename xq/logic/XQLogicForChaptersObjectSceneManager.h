#pragma once
// The typed part of a scene process.

#include "xq/logic/XQLogicObjectNoPosition.h"

/// The typed part of a scene process: it keeps the moment on the logic clock
/// at which the scene's current timed wait ends.
class XQLogicForChaptersObjectSceneManager : public XQLogicObjectNoPosition {
 public:
  XQLogicForChaptersObjectSceneManager() = default;

  /// The list "XQLogicForChaptersObjectSceneManager" (parent: the base's
  /// list; 4 bytes): `m_sceneTimeToWaitUntil` relative to the logic clock, so
  /// that a wait resumes with the same time left after a restore.
  XQSaveItems& GetSaveItems() override;

  /// A moment on the global logic clock (seconds).
  float m_sceneTimeToWaitUntil = 0.0f;
};
