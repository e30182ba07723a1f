#pragma once
// The morph-target animation controller.

#include "xq/animation/XQAnimationController.h"

/// Plays morph-target animations; saves through the controller's list.
class XQAnimationControllerDMorph : public XQAnimationController {
 public:
  using XQAnimationController::XQAnimationController;
};
