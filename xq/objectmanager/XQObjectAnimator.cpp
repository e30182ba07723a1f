/*
 * Plays one skeletal animation at a time on a placed object and ties the object's transform to the
 * start and end of the play. PlayNonLooping and PlayLooping empty the skeletal controller, start
 * the named animation through StartAnimation and place the object; the handle they keep finds the
 * instance again later. Update has to run each step: it notices that a non-looping play is over,
 * lets FinishNonLooping apply the post travel, and only then advances the controller.
 */
#include "xq/objectmanager/XQObjectAnimator.h"

#include "xq/animation/XQAnimation.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/animation/XQAnimationManager.h"
#include "xq/animation/XQGetAnimation.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/platform/XQPlatform.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

XQObjectAnimator::XQObjectAnimator(XQObjectForSetsRW* object)
    : m_nonLoopingReferenceBoneToRootTransform(XQMatrix4::GetIdentity()), m_object(object) {
  XQ_ASSERT(m_object);
}

// Asked from the object on each call and not kept, so a controller set or replaced later is picked
// up; the result may be null.
XQAnimationControllerSkeleton* XQObjectAnimator::Controller() const {
  return m_object ? m_object->GetSkeletalAnimationController() : nullptr;
}

void XQObjectAnimator::SetReferenceBone(const char* /*name*/) {
  m_referenceBoneIndex = 1;
  XQModel* model = m_object->GetModel();
  const XQMatrix4* reference = model ? model->GetBoneReferenceMatrix(0) : nullptr;
  // Without a model or a bone-0 matrix the identity is inverted, which leaves the identity.
  XQMatrix4 inverse = reference ? *reference : XQMatrix4::GetIdentity();
  inverse.InvertAffine();
  m_nonLoopingReferenceBoneToRootTransform = inverse;
}

std::uint32_t XQObjectAnimator::StartAnimation(const char* name, float delay, bool looping) {
  XQAnimationControllerSkeleton* controller = Controller();
  const float blendTime = m_nextBlendTime;
  // Cleared before the controller check, so a blend time serves one start even if that start
  // fails: after 0.3 is set, the first call blends over 0.3 and the second adds without a blend.
  m_nextBlendTime = 0.0f;
  if (!controller) return 0;
  return blendTime > 0.0f ? controller->PlayAnimation(name, delay, blendTime, looping)
                          : controller->AddAnimation(name, delay, looping);
}

void XQObjectAnimator::PlayNonLooping(const char* name, float delay, const XQMatrix4* start,
                                      const XQVector3* postTravel, std::int32_t userValue) {
  if (XQAnimationControllerSkeleton* controller = Controller()) controller->RemoveAllEntries();
  // Drops the post-travel flag of an earlier play. It is set again below only for an animation
  // that is not absolute, so an absolute one ignores `postTravel`.
  ResetNonLooping();
  ResetHandles();
  m_nonLoopingUserValue = userValue;
  m_nonLoopingHandle = StartAnimation(name, delay, false);
  // The manager may give none (budget, bad file): its absolute mark reads clear.
  const XQAnimation* animation = XQGetAnimation(name);
  m_nonLoopingName = name;
  XQMatrix4 placement;
  if (animation && animation->m_isAbsolute) {
    placement = XQMatrix4::GetIdentity();
  } else {
    if (postTravel) {
      m_hasPostTravel = 1;
      m_nonLoopingPostTravel = *postTravel;
    }
    placement = start ? *start : m_object->GetLocalTransform();
  }
  m_object->SetLocalTransform(placement, 1);
  // Set even when nothing was started: with handle 0 the next Update finds no instance, finishes
  // the play and still applies the travel.
  m_nonLoopingActive = 1;
}

std::uint32_t XQObjectAnimator::PlayLooping(const char* name, float delay, const XQMatrix4* start) {
  ResetNonLooping();
  if (XQAnimationControllerSkeleton* controller = Controller()) controller->RemoveAllEntries();
  const XQAnimation* animation = XQGetAnimation(name);
  // An absolute animation wins over `start`; with neither, the object stays where it is.
  if (animation && animation->m_isAbsolute) {
    m_object->SetLocalTransform(XQMatrix4::GetIdentity(), 1);
  } else if (start) {
    m_object->SetLocalTransform(*start, 1);
  }
  m_lastLoopHandle = StartAnimation(name, delay, true);
  return m_lastLoopHandle;
}

void XQObjectAnimator::FinishNonLooping() {
  XQAnimationControllerSkeleton* controller = Controller();
  XQAnimationInstance* instance = GetNonLoopingInstance();
  if (instance) {
    // A play cut short still ends in its last pose, because the position jumps to the full
    // duration before the pose is applied.
    instance->SetPosition(instance->GetAnimation()->GetDuration());
    controller->Apply(m_object->GetModel());
    if (XQModel* model = m_object->GetModel()) model->Update();
  }
  XQMatrix4 placement = m_object->GetLocalTransform();
  // Done with or without an instance, since the controller may already have dropped the finished
  // entry. An object at x 5 with the travel (1, 0, 0) ends at x 6.
  if (m_hasPostTravel) placement.Translate(m_nonLoopingPostTravel);
  m_object->SetLocalTransform(placement, 1);
  if (instance) {
    XQAnimation* animation = instance->GetAnimation();
    // The controller's entries hold the animation until they are removed.
    animation->Hold();
    controller->RemoveAllEntries();
    ResetHandles();
    const bool loadedForThisPlay =
        animation->m_cacheMode == XQ_ANIMATION_ON_DEMAND || animation->m_cacheMode == XQ_ANIMATION_CACHE_ONCE;
    // Tested after the entries are gone, so this play no longer counts; an instance elsewhere
    // keeps the number above 0 and the animation loaded. The hold taken above keeps the name valid
    // for the call.
    if (animation->m_referencedByInstances == 0 && loadedForThisPlay)
      XQPlatform::GetPlatform()->GetAnimationManager()->RemoveAnimation(animation->GetName());
    XQAnimation::Release(animation);
  }
  ResetNonLooping();
}

int XQObjectAnimator::Update(float step) {
  if (m_nonLoopingActive) {
    const XQAnimationInstance* instance = GetNonLoopingInstance();
    // A step of 0 asks for the status as it is now. The check precedes the controller's update, so
    // a play that runs out during this call is finished by the next one.
    if (!instance || instance->GetStatusAfter(0.0f) == XQ_ANIMATION_INSTANCE_FINISHED) FinishNonLooping();
  }
  XQAnimationControllerSkeleton* controller = Controller();
  return controller ? controller->Update(step) : 0;
}

// The travel vector and the user value keep their old contents; the flag alone decides whether the
// travel is applied.
void XQObjectAnimator::ResetNonLooping() {
  m_nonLoopingActive = 0;
  m_hasPostTravel = 0;
  m_nonLoopingName = nullptr;
}

void XQObjectAnimator::ResetHandles() {
  m_nonLoopingHandle = 0;
  m_lastLoopHandle = 0;
}

// Touches only the animator's own state; entries in the controller go on playing.
void XQObjectAnimator::Reset() {
  ResetNonLooping();
  ResetHandles();
  m_nextBlendTime = 0.0f;
}

void XQObjectAnimator::SetNonLoopingNameIndex(std::int32_t /*value*/) {
  m_nonLoopingName = nullptr;
}

XQAnimationInstance* XQObjectAnimator::GetNonLoopingInstance() const {
  const XQAnimationControllerSkeleton* controller = Controller();
  return controller ? controller->GetInstance(m_nonLoopingHandle) : nullptr;
}

XQAnimationInstance* XQObjectAnimator::GetLoopInstance() const {
  const XQAnimationControllerSkeleton* controller = Controller();
  return controller ? controller->GetInstance(m_lastLoopHandle) : nullptr;
}

XQSaveItems& XQObjectAnimator::GetSaveItems() {
  using Animator = XQObjectAnimator;
  using Items = XQSaveItemsT<Animator>;
  // One list serves every animator, so it is filled on the first call only. The order of the items
  // sets the record's layout: 4 + 4 + 4 + 12 + 4 + 64 + 4 + 4 = 100 bytes.
  static Items items(nullptr, "XQObjectAnimator");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<std::int32_t>>(&Animator::m_referenceBoneIndex, "m_referenceBoneIndex",
                                                    -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Animator::m_nonLoopingActive, "m_nonLoopingActive", -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Animator::m_nonLoopingHandle, "m_nonLoopingHandle", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&Animator::m_nonLoopingPostTravel,
                                                   "m_nonLoopingPostTravel", -1);
    // The name is a bare pointer and cannot be stored, so an index takes its place; with the base
    // getter and setter, -1 is written and the name is null after loading.
    items.AddVirtItem<Items::TypeT<std::int32_t>>(
        &Animator::GetNonLoopingNameIndex, &Animator::SetNonLoopingNameIndex, "NonLoopingName(Virt)", -1);
    items.AddSingleItem<Items::TypeObj<XQMatrix4s>>(&Animator::m_nonLoopingReferenceBoneToRootTransform,
                                                    "m_nonLoopingReferenceBoneToRootTransform", -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Animator::m_autoCorrectionEnabled,
                                                     "m_autoCorrectionEnabled", -1);
    items.AddSingleItem<Items::TypeT<std::uint32_t>>(&Animator::m_lastLoopHandle, "m_lastLoopHandle", -1);
  }
  return items;
}
