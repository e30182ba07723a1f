#pragma once
// The skeletal controller that cross-fades from one animation to the next.

#include <cstdint>

#include "xq/animation/XQAnimationControllerSkeletonRWBlend.h"

/// Cross-fades from the previous entry to the newest one with the streams'
/// blend weights. The controller of the game's characters (7 entries).
class XQAnimationControllerSkeletonRWBlendManual : public XQAnimationControllerSkeletonRWBlend {
 public:
  using XQAnimationControllerSkeletonRWBlend::XQAnimationControllerSkeletonRWBlend;

  /// The manual blend update (n entries, step s):
  /// 1. paused: nothing (0); `m_hierarchyUpdated` = 0;
  /// 2. one entry: it advances, its blend delay counts down by s; while its
  ///    instance waits nothing more (no `OnUpdated`);
  /// 3. two or more: every stream but the newest gets weight 0; only the
  ///    newest advances and counts down; once it plays, v = -blend delay /
  ///    blend duration (-1 for a duration of 0), capped at 1: the newest
  ///    stream gets weight capped, the previous 1 - capped, and the previous
  ///    entry is removed when v < 0 or v > 1;
  /// 4. `m_hierarchyUpdated` = 1; `OnUpdated`; 1.
  /// Entries without an instance (restored without one) are passed over.
  int Update(float step) override;
  /// A blend entry without fade.
  std::uint32_t AddAnimation(XQAnimation* animation, float delay, bool looping) override;
  /// Nothing (0) for an animation that is no valid engine animation;
  /// otherwise a blend entry whose fade starts after `delay` and lasts
  /// `blendTime`.
  std::uint32_t PlayAnimation(XQAnimation* animation, float delay, float blendTime, bool looping) override;
  /// The newest entry's stream takes `index` as its first channel.
  void SetFirstChannel(std::uint32_t index) override;

  using XQAnimationController::AddAnimation;
  using XQAnimationController::PlayAnimation;

 private:
  // Removes the first entry of the same animation (name, letter case
  // ignored), then adds a blend entry and gives it its instance; its handle.
  std::uint32_t AddBlendEntry(XQAnimation* animation, float delay, bool looping, float blendStartTimeDelay,
                              float blendDuration);
};
