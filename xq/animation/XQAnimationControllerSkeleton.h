#pragma once
// The skeletal animation controller.

#include <cstdint>

#include "xq/animation/XQAnimationController.h"

class XQMatrix4;

/// Plays skeletal animations: its entries' instances are engine-backed
/// (`XQAnimationQy`). Saves through the controller's list. Its own pose
/// operations are left to the controllers over the model's animator: here
/// `Apply` changes nothing (0) and `GetBoneMatrix` gives the identity.
class XQAnimationControllerSkeleton : public XQAnimationController {
 public:
  using XQAnimationController::XQAnimationController;

  int Apply(XQModel* /*model*/) override { return 0; }
  /// The 4x4 matrix of the bone in the current pose.
  virtual void GetBoneMatrix(std::int32_t bone, XQMatrix4& out);
  /// The first animator channel the newest stream affects; nothing here.
  virtual void SetFirstChannel(std::uint32_t /*index*/) {}
};
