#pragma once
// The morph-target animation controller.

#include "xq/animation/XQAnimationController.h"

/// The base of the game's facial (dmorph) controller, which puts its
/// instances' weights on the model; here `Apply` changes nothing (0).
/// Saves through the controller's list.
class XQAnimationControllerDMorph : public XQAnimationController {
 public:
  using XQAnimationController::XQAnimationController;

  int Apply(XQModel* /*model*/) override { return 0; }
};
