#pragma once
// The skeletal animation controller of a walking character.

#include <cstdint>

#include "xq/animation/XQAnimationControllerSkeletonRWBlendManual.h"

/// The framework's manually blended skeletal controller, made for a walking
/// character's model with room for its cycles, stops and idles blending
/// together. Main thread only.
class ZORAnimationControllerSkeletonActor : public XQAnimationControllerSkeletonRWBlendManual {
 public:
  /// Entries a walking character's blends need at once.
  static constexpr std::uint32_t kEntries = 7;

  explicit ZORAnimationControllerSkeletonActor(XQModel* model);
  ~ZORAnimationControllerSkeletonActor() override;
};
