#pragma once
// The typed part of a scene process.

#include "xq/logic/XQLogicObjectNoPosition.h"

class XQSceneEntry;

/// The typed part of a scene process (type `XQ_LFC_TYPE_SCENE_MANAGER`): it
/// keeps the moment on the logic clock that the scene's last timed wait aimed
/// at, from which `XQLogicObject::GetSceneTime` tells how far into the last
/// logic step that moment fell, and the scene entry its process belongs to.
///
/// The timed waits keep their waiting flag in the first word of the owner's
/// `m_interruptibleCallState`: a script event that interrupts the wait zeroes
/// it, and so does a scene start, so the next call starts afresh.
class XQLogicForChaptersObjectSceneManager : public XQLogicObjectNoPosition {
 public:
  /// Asserts "ptrOwnerLogicObject". The wait target is 0; no scene entry.
  explicit XQLogicForChaptersObjectSceneManager(XQLogicObject* ptrOwnerLogicObject)
      : XQLogicObjectNoPosition(ptrOwnerLogicObject) {}

  /// The list "XQLogicForChaptersObjectSceneManager" (parent: the base's
  /// list; 4 bytes): `m_sceneTimeToWaitUntil` relative to the logic clock, so
  /// that a wait resumes with the same time left after a restore.
  XQSaveItems& GetSaveItems() override;

  /// Waits until the scene clock (the logic clock minus the owner's scene
  /// start time) reaches `t`: 1 when done, 2 while waiting. The first call
  /// completes at once when no more than a millionth of a second is left;
  /// otherwise it sets the target and the flag.
  int WaitUntilSceneTime(float t);
  /// `WaitUntilSceneTime` of t + 0.19 s minus the audio manager's latency
  /// (computed in double, then taken as a float).
  int WaitUntilSceneTimeAudioSynced(float t);
  /// 2 when the flag is clear (and sets it), 1 when it is set (and leaves it
  /// set): the first call after a scene start or an interruption waits one
  /// turn, later calls complete at once.
  int Yield();

  /// The wait target becomes the logic clock minus `x`: a wait that was
  /// satisfied `x` seconds ago.
  void SetWaitTarget(float x);

  /// Binds the part to its scene entry. Asserts "ptrSceneEntry".
  void SetSceneEntry(XQSceneEntry* ptrSceneEntry);
  /// The scene entry. Asserts "m_ptrSceneEntry".
  XQSceneEntry* GetSceneEntry() const;

  /// A moment on the global logic clock (seconds).
  float m_sceneTimeToWaitUntil = 0.0f;

 private:
  // The waiting flag: the first word of the owner's interruptible call state.
  std::int32_t& WaitFlag() const;

  XQSceneEntry* m_ptrSceneEntry = nullptr;
};
