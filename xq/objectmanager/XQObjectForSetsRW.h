#pragma once
// A placed object of the sets level with an object animator.

#include "xq/objectmanager/XQObjectForSets.h"

class XQObjectAnimator;

/// A placed object with a router and an object animator (owned).
class XQObjectForSetsRW : public XQObjectForSets {
 public:
  XQObjectForSetsRW() = default;
  /// Deletes the object animator.
  ~XQObjectForSetsRW() override;

  /// The list "XQObjectForSetsRW" (parent "XQObjectForSets", 128 bytes): the
  /// object animator's chunk number ("ANIMATOR").
  XQSaveItems& GetSaveItems() override;

  /// Without a skeletal controller fatal
  /// "XQObjectForSetsRW::PlaySkeletalAnimation() - object has no skeletal
  /// animation controller (no model has been set on this object so it's not
  /// live)." (or, with a model, "...('%s') - object has no skeletal animation
  /// controller (dff has not been exported with a hierarchy).") and nothing
  /// played.
  void PlaySkeletalAnimation(const char* file, bool looped, float startTime, const XQMatrix4* root,
                             int playFlags) override;
  /// True once the skeletal controller holds no animation. Asserts
  /// "m_skeletalAnimationController".
  bool UpdateSkeletalAnimationFinished(float dt, float& overrun) override;

  /// The object's skeletal animation controller, or null.
  XQAnimationControllerSkeleton* GetSkeletalAnimationController() const {
    return m_skeletalAnimationController;
  }

  XQObjectAnimator* m_objectAnimator = nullptr;
};
