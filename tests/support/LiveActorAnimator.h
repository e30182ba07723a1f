#pragma once
// A live animator for an agile character of a logic world (the player's
// body, the partner's), for tests of logic that asks what the character is
// doing: on a ladder, at a box, busy, or playing a given animation.

#include <memory>

#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "xq/animation/XQAnimationManager.h"

/// Gives the actor a bone model standing at the origin (look, toe and leg
/// bones, as the player's model needs) and so the animator a loaded model
/// makes, its looping type on foot. While it lives the current platform's
/// animations are a `RecordingAnimationManager` holding every standard and
/// agile animation by its table name; more may be added (`Animations`).
/// Going, it takes the model off the actor (and the animator with it) and
/// gives the platform back its own animations. The actor keeps its place.
class LiveActorAnimator {
 public:
  explicit LiveActorAnimator(ZORActorAgile& actor);
  ~LiveActorAnimator();
  LiveActorAnimator(const LiveActorAnimator&) = delete;
  LiveActorAnimator& operator=(const LiveActorAnimator&) = delete;

  ZORObjectAnimatorActorAgile& Animator();
  RecordingAnimationManager& Animations() { return *m_animations; }
  /// Sets the animator's looping type, as the agile moves do.
  void SetLoopingType(std::uint32_t type) { Animator().SetLoopingType(type); }

 private:
  ZORActorAgile& m_actor;
  FakeBoneModel m_model;
  RecordingAnimationManager* m_animations = nullptr;
  std::unique_ptr<XQAnimationManager> m_platformAnimations;
};
