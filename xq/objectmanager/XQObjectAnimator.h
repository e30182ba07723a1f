#pragma once
// The animator of a placed object of the sets level.

#include <cstdint>

#include "xq/maths/XQMatrix4s.h"
#include "xq/maths/XQVector3.h"

class XQAnimationControllerSkeleton;
class XQAnimationInstance;
class XQObjectForSetsRW;
class XQSaveItems;

/// Drives the skeletal animations of one movable placed object through its
/// skeletal controller: one looping or one non-looping animation at a time.
/// It places the object when an animation starts, moves it by a given travel
/// when a non-looping animation ends, and frees the animations loaded only
/// for that play. Owned by the object and saved in a chunk "ANIMATOR" of its
/// own. The game's animators derive from it. Main thread only.
class XQObjectAnimator {
 public:
  /// Asserts "m_object"; reference bone -1, auto-correction on, the
  /// reference transform the framework's identity.
  explicit XQObjectAnimator(XQObjectForSetsRW* object);
  virtual ~XQObjectAnimator() = default;
  XQObjectAnimator(const XQObjectAnimator&) = delete;
  XQObjectAnimator& operator=(const XQObjectAnimator&) = delete;

  /// Reference bone 1 (the name is not looked up here); the reference
  /// transform becomes the affine inverse of the model's bone-0 reference
  /// matrix.
  virtual void SetReferenceBone(const char* name);
  /// Removes every entry, resets; starts the animation not looping; places
  /// the object (the identity for an absolute animation; else its current
  /// transform or `start`, and the post travel is kept); non-looping active.
  virtual void PlayNonLooping(const char* name, float delay, const XQMatrix4* start,
                              const XQVector3* postTravel, std::int32_t userValue);
  /// Ends the non-looping play, removes every entry, places the object
  /// (identity for an absolute animation, else `start` when given) and
  /// starts the animation looping; its handle.
  virtual std::uint32_t PlayLooping(const char* name, float delay, const XQMatrix4* start);
  /// Puts the non-looping instance at its end and its pose on the model,
  /// moves the object by the post travel, removes the entries and frees an
  /// "ON DEMAND" or "CACHE ONCE" animation that no instance uses any more.
  virtual void FinishNonLooping();
  /// Finishes a non-looping play whose instance is gone or finished, then
  /// the controller's update (its result).
  virtual int Update(float step);
  /// Clears the non-looping flag, the post-travel flag and the name.
  virtual void ResetNonLooping();
  /// Both handles 0.
  virtual void ResetHandles();
  /// Both of the above and the pending blend time 0.
  virtual void Reset();
  /// The list "XQObjectAnimator" (100 bytes).
  virtual XQSaveItems& GetSaveItems();
  /// -1 here (the game's character animators name their animations).
  virtual std::int32_t GetNonLoopingNameIndex() { return -1; }
  /// Clears the non-looping name here.
  virtual void SetNonLoopingNameIndex(std::int32_t value);

  /// The blend time of the next animation started.
  void SetNextBlendTime(float seconds) { m_nextBlendTime = seconds; }
  /// On the skeletal controller: `PlayAnimation` with the pending blend time
  /// when it is above 0, else `AddAnimation`; the pending time becomes 0;
  /// the entry's handle (0 when nothing was added).
  std::uint32_t StartAnimation(const char* name, float delay, bool looping);
  XQAnimationInstance* GetNonLoopingInstance() const;
  XQAnimationInstance* GetLoopInstance() const;

  /// The identifier of an animator's chunk: "ANIMATOR".
  static const char* GetSaveId() { return "ANIMATOR"; }

  XQObjectForSetsRW* GetObject() const { return m_object; }
  const char* GetNonLoopingName() const { return m_nonLoopingName; }
  std::int32_t GetNonLoopingUserValue() const { return m_nonLoopingUserValue; }
  bool HasPostTravel() const { return m_hasPostTravel != 0; }
  float GetNextBlendTime() const { return m_nextBlendTime; }

  std::int32_t m_referenceBoneIndex = -1;
  std::uint32_t m_nonLoopingActive = 0;
  std::uint32_t m_nonLoopingHandle = 0;
  XQVector3 m_nonLoopingPostTravel{0.0f, 0.0f, 0.0f};
  XQMatrix4s m_nonLoopingReferenceBoneToRootTransform;
  std::uint32_t m_autoCorrectionEnabled = 1;
  std::uint32_t m_lastLoopHandle = 0;

 protected:
  XQAnimationControllerSkeleton* Controller() const;
  /// For animators that name their animations from their own tables: the
  /// name of the current non-looping play (it must outlive the play).
  void SetNonLoopingName(const char* name) { m_nonLoopingName = name; }
  /// For animators that restore the play's user value from their own
  /// tables (the saved list does not hold it).
  void SetNonLoopingUserValue(std::int32_t value) { m_nonLoopingUserValue = value; }

 private:
  XQObjectForSetsRW* m_object;
  std::uint32_t m_hasPostTravel = 0;
  const char* m_nonLoopingName = nullptr;
  std::int32_t m_nonLoopingUserValue = 0;
  float m_nextBlendTime = 0.0f;
};
