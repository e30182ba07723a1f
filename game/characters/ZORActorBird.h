#pragma once
// A bird.

#include "game/characters/ZORActor.h"
#include "game/characters/ZORObjectAnimatorBird.h"
#include "xq/util/XQFatalError.h"

/// A bird of the set, made by the bird's typed logic object. Main thread only.
class ZORActorBird : public ZORActor {
 public:
  ZORActorBird() = default;

  /// The bird animator (asserts "m_objectAnimator").
  void CreateObjectAnimator() override {
    m_objectAnimator = new ZORObjectAnimatorBird(this);
    XQ_ASSERT(m_objectAnimator);
  }
};
