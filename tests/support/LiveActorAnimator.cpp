/*
 * Gives an actor a working animator without real model or animation files. The constructor swaps
 * the platform's animation manager for a recording one, fills it, builds the bones and only then
 * sets the model, which brings the animator into being. The destructor undoes this in reverse. The
 * platform is shared state, so nested instances must end in the opposite order to their creation.
 */
#include "tests/support/LiveActorAnimator.h"

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/platform/XQPlatform.h"

namespace {

// The platform's animation manager, which only a platform may set: reached
// through a pointer to the member its classes may form.
struct PlatformAnimations : XQPlatform {
  // A derived class may name an inherited protected member through its own type; the resulting
  // pointer belongs to `XQPlatform`, so it works on any platform object without a cast.
  static std::unique_ptr<XQAnimationManager>& Of(XQPlatform& platform) {
    return platform.*(&PlatformAnimations::m_animationManager);
  }
};

}  // namespace

LiveActorAnimator::LiveActorAnimator(ZORActorAgile& actor) : m_actor(actor) {
  std::unique_ptr<XQAnimationManager>& slot = PlatformAnimations::Of(*XQPlatform::GetPlatform());
  m_platformAnimations = std::move(slot);
  auto animations = std::make_unique<RecordingAnimationManager>();
  // The platform slot takes ownership below; this plain pointer keeps the recording type at hand
  // and is valid only while that slot holds the manager.
  m_animations = animations.get();
  slot = std::move(animations);
  for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
    m_animations->Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
  for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
    m_animations->Add(ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i));

  m_model.SetName("models\\live");
  m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
  m_model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
  m_model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
  // Positive x is the left side. Each leg gets a hip at height 0.9, a knee at 0.5 and a foot at
  // 0.1.
  for (const float side : {0.1f, -0.1f}) {
    const bool left = side > 0.0f;
    m_model.AddBone(left ? ZOR_BONE_LEFT_UPPER_LEG : ZOR_BONE_RIGHT_UPPER_LEG, XQVector3(side, 0.9f, 0.0f));
    m_model.AddBone(left ? ZOR_BONE_LEFT_LOWER_LEG : ZOR_BONE_RIGHT_LOWER_LEG, XQVector3(side, 0.5f, 0.0f));
    m_model.AddBone(left ? ZOR_BONE_LEFT_FOOT : ZOR_BONE_RIGHT_FOOT, XQVector3(side, 0.1f, 0.0f));
  }
  // Saved so that setting the model cannot move the actor.
  const XQMatrix4 place = actor.GetLocalTransform();
  actor.SetModel(&m_model);
  actor.SetLocalTransform(place, 0);
  // With the low bound returned each time, random choices become repeatable.
  if (ZORObjectAnimatorActor* animator = actor.GetActorAnimator())
    animator->m_random = [](std::int32_t low, std::int32_t /*high*/) { return low; };
}

// The model and its animator go while the recording manager still exists; the assignment then
// destroys that manager, ending references from `Animations`. The same platform must be current as
// at construction.
LiveActorAnimator::~LiveActorAnimator() {
  m_actor.RemoveModel();
  PlatformAnimations::Of(*XQPlatform::GetPlatform()) = std::move(m_platformAnimations);
}

// Call only while the actor carries an agile animator, since the cast result is dereferenced
// directly.
ZORObjectAnimatorActorAgile& LiveActorAnimator::Animator() {
  return *dynamic_cast<ZORObjectAnimatorActorAgile*>(m_actor.GetActorAnimator());
}
