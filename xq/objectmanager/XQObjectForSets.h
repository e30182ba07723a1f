#pragma once
// A placed object of the sets level: it has a router.

#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQObject.h"

class XQMatrix4;
class XQRouter;

/// A placed object with a router (owned), a position that may be overridden
/// and the animation operations the logic calls.
class XQObjectForSets : public XQObject {
 public:
  XQObjectForSets() = default;
  /// Deletes the router.
  ~XQObjectForSets() override;

  /// The list "XQObjectForSets" (parent "XQObject", 124 bytes): the router's
  /// chunk number ("ROUTER__").
  XQSaveItems& GetSaveItems() override;

  /// Stops the router, then the object's deactivation.
  void Deactivate() override;

  /// The position `GetPosition` answers from now on.
  void SetPositionOverride(const XQVector3& position);
  bool HasPositionOverride() const { return m_positionOverrideSet != 0; }
  /// The override when set; else the model's position; else the
  /// translation of the local transform.
  void GetPosition(XQVector3& out);

  /// The bone (id 6000) the runtime objects refer their moves to when their
  /// model has it, else -1.
  std::int32_t GetReferenceBoneId() const { return m_referenceBoneId; }

  /// The blend time of the next skeletal animation; nothing at this level.
  virtual void SetNextBlendTime(float seconds);
  /// Plays a skeletal animation file (looped or not) from `startTime`,
  /// rooted at `root` when given; `playFlags` 0, or 2 for a non-looping
  /// animation played relative to its root. Nothing at this level.
  virtual void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                                     int playFlags);
  /// Whether the skeletal animation has finished within `dt` (`overrun`: how
  /// far past its end); 1 at this level.
  virtual bool UpdateSkeletalAnimationFinished(float dt, float& overrun);
  /// Sets the skeletal pose to the end of the named animation; nothing at
  /// this level.
  virtual void SetSkeletalStateToAnimationEnd(const char* name);
  /// Sets the facial pose to the end of the named animation. Without a
  /// morph controller fatal
  /// "XQObjectForSets::SetDMorphStateToAnimationEnd('%s') - object has no
  /// dmorph animation controller (dff has not been exported with blend
  /// shapes)." (the model's name), or without a model
  /// "XQObjectForSets::SetDMorphStateToAnimationEnd() - object has no dmorph
  /// animation controller (no model has been set on this object so it's not
  /// live)."; otherwise the animation is played, put at its end, its pose
  /// put on the model, and the controller's entries are dropped again.
  void SetDMorphStateToAnimationEnd(const char* name);
  /// Plays a facial (morph-target) animation file after `startTime` seconds;
  /// nothing without a morph controller.
  virtual void PlayDMorphAnimation(const char* file, bool looped, float startTime);
  /// Whether the facial animation has finished within `dt`: false while a
  /// looping animation plays or waits or a non-looping one still does after
  /// `dt` (`overrun`: how far past its end it would go); otherwise the
  /// controller's entries are dropped and true. Asserts
  /// "m_dmorphAnimationController".
  virtual bool UpdateDMorphAnimationFinished(float dt, float& overrun);

  XQRouter* m_router = nullptr;

 protected:
  std::int32_t m_referenceBoneId = -1;

 private:
  std::int32_t m_positionOverrideSet = 0;
  XQVector3 m_positionOverride{0.0f, 0.0f, 0.0f};
};
