/*
 * Turns a character's head toward a target: stare calls choose the target and turn rate, and the
 * frame update makes a weight and three joint rotations from them. Each stare call checks its
 * position and ends in StartStare or StopStaring, which set the mode and time that UpdateHeadLook
 * works from. The weight is the sine of a phase between 0 and pi/2 that rises while blending in
 * and falls while blending out. The joints need their bones from FindHeadBones first, and
 * ZOR_IK_OFF halts the head look.
 */
#include "game/characters/ZORSimpleActor.h"

#include <cmath>

#include "game/characters/ZORActorHelpers.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"
#include "xq/objectmanager/XQObjectAnimator.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kHalfPi;
using ZORActorHelpers::kPi;
using ZORActorHelpers::kRadians;
// The stare weight's phase moves by 3 rad/s: a full blend takes pi/6 s.
constexpr float kStarePhaseRate = 3.0f;
// Limits of the two joints below the head.
constexpr float kLowerJointPan = 32.0f;
constexpr float kLowerJointUpperTilt = 25.0f;
constexpr float kLowerJointLowerTilt = -25.0f;
// The head bone's axes reach the look axes by these turns about X and Y.
constexpr float kHeadAxisCorrection = -90.0f;
constexpr float kMaxActorCoordinate = 10000.0f;
constexpr int kHead = 0;

bool IsValidPermission(std::uint32_t permission) {
  return permission == ZOR_IK_OFF || permission == ZOR_IK_AUTO || permission == ZOR_IK_ON;
}

}  // namespace

// A turn rate other than 0 makes the next stare start the joint blends, so beginning at pi/2 lets
// the first StareAtPosition ease in.
ZORSimpleActor::ZORSimpleActor() : m_headTurnRate(kHalfPi) {
  m_type = 100;
  m_joints[kHead].SetAxisCorrections(kHeadAxisCorrection, kHeadAxisCorrection);
}

// The list is shared by all actors and filled on the first call; HasItems keeps later calls from
// adding the fields twice. The Add order sets the record's layout: after the parent's 128 bytes
// come the pan at 128, the stare flag at 136 and the permission at 172.
XQSaveItems& ZORSimpleActor::GetSaveItems() {
  using Items = XQSaveItemsT<ZORSimpleActor>;
  static Items items(&XQObjectForSetsRW::GetSaveItems(), "ZORSimpleActor");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_headAdjustPan, "m_headAdjustPan", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_headAdjustTilt, "m_headAdjustTilt", -1);
    items.AddSingleItem<Items::TypeBool>(&ZORSimpleActor::m_headStare, "m_headStare", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&ZORSimpleActor::m_headStareAtPosition,
                                                   "m_headStareAtPosition", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_headStareAtTime, "m_headStareAtTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_headStareAtDecayTime,
                                             "m_headStareAtDecayTime", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_maxHeadPanAdjustRotation,
                                             "m_maxHeadPanAdjustRotation", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_maxHeadTiltAdjustRotation,
                                             "m_maxHeadTiltAdjustRotation", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORSimpleActor::m_minHeadTiltAdjustRotation,
                                             "m_minHeadTiltAdjustRotation", -1);
    items.AddSingleItem<Items::TypeT<unsigned int>>(&ZORSimpleActor::m_proceduralModificationsPermission,
                                                    "m_proceduralModificationsPermission", -1);
    items.AddLoadCallbackItem(&ZORSimpleActor::CheckLoadedFields, "CheckLoadedFields", -1);
  }
  return items;
}

bool ZORSimpleActor::CheckLoadedFields(const XQSaveItemsReadContext& /*context*/) {
  return IsValidPermission(m_proceduralModificationsPermission);
}

// The base update runs even with the permission off; the stare's timer, weight and joints then
// stand still until it is on again.
void ZORSimpleActor::Update(float dt) {
  XQObjectForSetsRW::Update(dt);
  if (m_proceduralModificationsPermission == ZOR_IK_OFF) return;
  // An override that returns false skips the facial pass; the base version returns true.
  if (UpdateProceduralModifications(dt) && m_dmorphAnimationController) {
    if (m_model) m_dmorphAnimationController->Apply(m_model);
    if (m_secondModel) m_dmorphAnimationController->Apply(m_secondModel);
    if (m_model) m_model->Update();
  }
}

// A running stare is only switched to blending out; its weight falls in later updates.
void ZORSimpleActor::Deactivate() {
  StopStaring();
  XQObjectForSetsRW::Deactivate();
}

void ZORSimpleActor::PlaySkeletalAnimation(const char* file, bool looped, float startTime,
                                           const XQMatrix4* root, int playFlags) {
  XQObjectForSetsRW::PlaySkeletalAnimation(file, looped, startTime, root, playFlags);
}

// The stare flag stays set until the blend-out ends, so the 0.2 rate lasts until then too.
float ZORSimpleActor::GetMoveAnimationRate(bool slow) const {
  if (slow) return 0.1f;
  if (m_headStare || m_headStareAtDecayTime > 0.0f) return 0.2f;
  return 1.0f;
}

bool ZORSimpleActor::UpdateProceduralModifications(float dt) {
  UpdateHeadLook(dt);
  return true;
}

bool ZORSimpleActor::IsPlayingIdle() const {
  return m_skeletalAnimationController && m_skeletalAnimationController->HasActiveNonLoopingAnimations(0.0f);
}

bool ZORSimpleActor::IsValidActorPosition(const XQVector3& position) {
  // Written so that a NaN fails every comparison and is refused.
  for (const float v : {position.x, position.y, position.z})
    if (!(v >= -kMaxActorCoordinate && v <= kMaxActorCoordinate)) return false;
  return true;
}

// Bone indices belong to one model, so this must run again after the model changes. StartStare
// relies on the joint order: the head is 0.
void ZORSimpleActor::FindHeadBones() {
  m_headBoneIndex = m_model ? m_model->FindBone(ZOR_BONE_HEAD) : -1;
  m_secondJointBoneIndex = m_model ? m_model->FindBone(ZOR_BONE_SECOND_JOINT) : -1;
  m_thirdJointBoneIndex = m_model ? m_model->FindBone(ZOR_BONE_THIRD_JOINT) : -1;
  m_lookBoneIndex = m_model ? m_model->FindBone(ZOR_BONE_LOOK) : -1;
  m_joints[0].SetBone(m_headBoneIndex);
  m_joints[1].SetBone(m_secondJointBoneIndex);
  m_joints[2].SetBone(m_thirdJointBoneIndex);
}

bool ZORSimpleActor::GetHeadPosition(XQVector3& out) const {
  XQModel* model = GetModel();
  if (!model || m_lookBoneIndex < 0) return false;
  out = model->GetBonePosition(m_lookBoneIndex);
  return true;
}

// The condition is spelled out because the assertion reports its text. The second check keeps a
// refused value out if the assertion returns.
void ZORSimpleActor::SetProceduralModificationsPermission(std::uint32_t permission) {
  // clang-format off
  XQ_ASSERT(permission == ZOR_IK_OFF || permission == ZOR_IK_AUTO || permission == ZOR_IK_ON);
  // clang-format on
  if (IsValidPermission(permission)) m_proceduralModificationsPermission = permission;
}

void ZORSimpleActor::SetAutoCorrectionEnabled(bool on) {
  XQ_ASSERT(m_objectAnimator);
  if (m_objectAnimator) m_objectAnimator->m_autoCorrectionEnabled = on ? 1u : 0u;
}

bool ZORSimpleActor::ReadOwnFloat(const char* name, float& out) const {
  const XQLogicObject* owner = m_model ? m_model->GetOwnerLogicObject() : nullptr;
  if (!owner || !owner->GetName()) return false;
  XQStateVariables* variables = XQLogicObject::GetStateVars();
  return variables && variables->TryGetFloat(out, owner->GetName(), name);
}

// --- Staring ---------------------------------------------------------------

void ZORSimpleActor::StopStaring() {
  m_headStareAtTime = 0.0f;
  m_headTurnRate = kHalfPi;
  // The flag stays set here; UpdateHeadLook clears it when the phase falls below 0.
  m_stareMode = m_headStare ? ZOR_STARE_BLENDING_OUT : ZOR_STARE_NONE;
  m_stareTargetObject = nullptr;
  m_stareTargetBone = -1;
}

void ZORSimpleActor::StartStare(const XQVector3& position, float time) {
  // The values land in the actor's own limit fields, so one found once stays for later stares and
  // is saved.
  ReadOwnFloat("stare_max_pan", m_maxHeadPanAdjustRotation);
  ReadOwnFloat("stare_max_tilt", m_maxHeadTiltAdjustRotation);
  ReadOwnFloat("stare_min_tilt", m_minHeadTiltAdjustRotation);
  m_joints[kHead].SetLimits(m_maxHeadPanAdjustRotation, m_maxHeadTiltAdjustRotation,
                            m_minHeadTiltAdjustRotation);
  m_joints[1].SetLimits(kLowerJointPan, kLowerJointUpperTilt, kLowerJointLowerTilt);
  m_joints[2].SetLimits(kLowerJointPan, kLowerJointUpperTilt, kLowerJointLowerTilt);
  m_stareMode = ZOR_STARE_BLENDING_IN;
  m_headStareAtTime = time;
  m_headStareAtPosition = position;
  // Only a fresh stare seeds the head's pan; a new target during a stare continues from the
  // current angle.
  if (!m_headStare) {
    float pan = 0.0f;
    float tilt = 0.0f;
    float bodyTurn = 0.0f;
    if (m_joints[kHead].ComputeAngles(m_model, position, pan, tilt, bodyTurn, true))
      m_joints[kHead].SetCurrentPan(bodyTurn);
  }
  m_headStare = true;
  // A rate of 0, as StareAtPosition leaves it, lets running blends go on.
  if (m_headTurnRate != 0.0f)
    for (ZORHeadJoint& joint : m_joints) joint.StartBlend(m_headTurnRate);
}

// Suits repeated calls with a moving position: the first starts the blends and sets the rate to 0,
// so the next ones do not restart them.
void ZORSimpleActor::StareAtPosition(const XQVector3* position, float time) {
  if (m_headTurnRate != 0.0f) {
    for (ZORHeadJoint& joint : m_joints) joint.StartBlend(kHalfPi);
    m_headTurnRate = 0.0f;
  }
  m_stareTargetObject = nullptr;
  m_stareTargetBone = -1;
  if (position && IsValidActorPosition(*position)) {
    StartStare(*position, time);
  } else {
    StopStaring();
  }
}

// Each call with a valid location restarts the blends, because the rate is set to pi/2 first.
void ZORSimpleActor::StareAtLocation(const XQVector3& position, float time) {
  m_headTurnRate = kHalfPi;
  m_stareTargetObject = nullptr;
  m_stareTargetBone = -1;
  if (IsValidActorPosition(position)) {
    StartStare(position, time);
  } else {
    StopStaring();
  }
}

void ZORSimpleActor::StareAtPositionWithSpeed(const XQVector3* position, float time, float degreesPerSecond) {
  m_headTurnRate = degreesPerSecond * kRadians;
  if (position && IsValidActorPosition(*position)) {
    StartStare(*position, time);
  } else {
    StopStaring();
  }
}

// The object's own position is the fallback: a bone index on an object without a model still gives
// a target.
bool ZORSimpleActor::TargetPosition(XQObject* object, std::int32_t bone, XQVector3& out) {
  if (!object) return false;
  out = object->GetLocalTransform().pos;
  if (bone != -1 && object->GetModel()) out = object->GetModel()->GetBonePosition(bone);
  return true;
}

void ZORSimpleActor::StareAtObjectBone(XQObject* object, std::int32_t bone, float time,
                                       float degreesPerSecond) {
  // Stored before the check; StopStaring clears both again when the target is missing or out of
  // range.
  m_stareTargetObject = object;
  m_stareTargetBone = bone;
  m_headTurnRate = degreesPerSecond * kRadians;
  XQVector3 position;
  if (TargetPosition(object, bone, position) && IsValidActorPosition(position)) {
    StartStare(position, time);
  } else {
    StopStaring();
  }
}

void ZORSimpleActor::StareAtObject(XQObject* object, std::int32_t bone, float time) {
  StareAtObjectBone(object, bone, time, 90.0f);
}

void ZORSimpleActor::UpdateHeadLook(float dt) {
  XQVector3 followed;
  // A followed position that is out of range, or for which the head joint finds no angles, is
  // dropped, and the last accepted one stays in use.
  if (TargetPosition(m_stareTargetObject, m_stareTargetBone, followed) && IsValidActorPosition(followed)) {
    float pan = 0.0f;
    float tilt = 0.0f;
    float bodyTurn = 0.0f;
    if (m_joints[kHead].ComputeAngles(m_model, followed, pan, tilt, bodyTurn, true))
      m_headStareAtPosition = followed;
  }

  // A time of 0 skips the countdown, so such a stare lasts until stopped. Counting down before the
  // weight step lets an expired stare start fading in the same frame.
  if (m_headStareAtTime > 0.0f) {
    m_headStareAtTime -= dt;
    if (m_headStareAtTime <= 0.0f) {
      m_stareMode = ZOR_STARE_BLENDING_OUT;
      m_headStareAtTime = 0.0f;
    }
  }

  if (m_stareMode == ZOR_STARE_BLENDING_IN) {
    // The phase survives a change of mode: a stare stopped at phase 0.6 (weight 0.565) fades from
    // there without a jump.
    m_stareWeightPhase += kStarePhaseRate * dt;
    if (m_stareWeightPhase > kHalfPi) {
      m_stareMode = ZOR_STARE_HELD;
      m_stareWeightPhase = kHalfPi;
      m_stareWeight = 1.0f;
    } else {
      m_stareWeight = std::sin(m_stareWeightPhase);
    }
  } else if (m_stareMode == ZOR_STARE_BLENDING_OUT) {
    m_stareWeightPhase -= kStarePhaseRate * dt;
    if (m_stareWeightPhase < 0.0f) {
      m_headStare = false;
      m_stareMode = ZOR_STARE_NONE;
      m_stareWeightPhase = 0.0f;
      m_stareWeight = 0.0f;
    } else {
      m_stareWeight = std::sin(m_stareWeightPhase);
    }
  }

  // The joints are updated without a stare too, so that they can return to neutral. This comes
  // last because they take the weight, position and flag settled above.
  for (int i = 0; i < 3; ++i)
    m_joints[i].Update(dt, m_model, m_stareWeight, m_headStareAtPosition, m_headStare, i == kHead);
}
