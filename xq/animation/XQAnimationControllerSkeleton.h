#pragma once
// The skeletal animation controller.

#include "xq/animation/XQAnimationController.h"

/// Plays skeletal animations; saves through the controller's list.
class XQAnimationControllerSkeleton : public XQAnimationController {
 public:
  using XQAnimationController::XQAnimationController;
};
