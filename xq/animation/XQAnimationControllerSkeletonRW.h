#pragma once
// The skeletal controller that poses the model's engine animator.

#include "xq/animation/XQAnimationControllerSkeleton.h"

/// After every update it puts the newest instance's pose on the model's
/// animator (`Apply`). The moving placed object's own controller (1 entry).
class XQAnimationControllerSkeletonRW : public XQAnimationControllerSkeleton {
 public:
  using XQAnimationControllerSkeleton::XQAnimationControllerSkeleton;

  /// Paused: 0. The newest entry with an instance (none: 0): asserts
  /// "m_model", that its stream node exists, has a parent (the animator)
  /// and a grandparent that is the model's entity; then the animator
  /// updates its stream subtree (mask 0x101, `QyJovBranshValidateb`, stopping
  /// below "QASN" nodes); 1.
  int Apply(XQModel* model) override;
  /// `Apply` (the model).
  void OnUpdated() override;
  /// The newest entry with an instance: when its stream node has a parent
  /// and it holds the entity, the bone's model-space matrix from the
  /// animator's buffer of the frame being read; otherwise (a bone outside
  /// the animator's channels among them) the identity. Nothing without an
  /// entry with an instance.
  void GetBoneMatrix(std::int32_t bone, XQMatrix4& out) override;
};
