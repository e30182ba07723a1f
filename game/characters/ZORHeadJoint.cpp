/*
 * Turns one bone of a model toward a point in the world. Each Update works out the wanted pan and
 * tilt through ComputeAngles, or takes 0 for both when there is nothing to look at, and moves the
 * current angles toward them. That movement is an eased blend after StartBlend and otherwise has a
 * fixed top speed. The result goes to the model as a rotation override for the bone. The current
 * angles, in degrees, carry over from one Update to the next.
 */
#include "game/characters/ZORHeadJoint.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyQuaternion.h"
#include "engine/common/QyVector3.h"
#include "engine/scene/QyAnimChannelState.h"
#include "game/characters/ZORActorHelpers.h"
#include "xq/maths/XQMaths.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQModel.h"

namespace {

using ZORActorHelpers::kDegrees;
using ZORActorHelpers::kHalfPi;
using ZORActorHelpers::kPi;
using ZORActorHelpers::kRadians;
// Unblended turning: 180 degrees of pan and 126 of tilt per second.
constexpr float kPanPerSecond = 360.0f * 0.5f;
constexpr float kTiltPerSecond = 360.0f * 0.35f;

// `current` moved toward `target` by at most `step`.
float MoveToward(float current, float target, float step) {
  // Within one step it lands exactly on the target, so the angle does not swing around it: with a
  // step of 3, 10 toward 20 gives 13 and 10 toward 11 gives 11.
  const float difference = target - current;
  if (std::fabs(difference) <= step) return target;
  return current + (difference > 0.0f ? step : -step);
}

// Scales to unit length when longer than 1e-7.
void NormaliseIfLong(XQVector3& v) {
  // Shorter vectors stay as they are, which avoids dividing by a length close to 0.
  if (v.Length() > 1e-7f) v.Normalise();
}

}  // namespace

// All in degrees. Update clamps with them, so `pan` must not be negative and `lowerTilt` must not
// exceed `upperTilt`.
void ZORHeadJoint::SetLimits(float pan, float upperTilt, float lowerTilt) {
  m_panLimit = pan;
  m_upperTiltLimit = upperTilt;
  m_lowerTiltLimit = lowerTilt;
}

void ZORHeadJoint::SetAxisCorrections(float first, float second) {
  m_firstAxisCorrection = first;
  m_secondAxisCorrection = second;
}

void ZORHeadJoint::StartBlend(float rate) {
  // With a rate of 0 the phase would never reach its end. The rate is in radians per second: pi
  // covers the quarter turn in half a second.
  if (rate == 0.0f) return;
  m_blending = true;
  m_blendPhase = 0.0f;
  m_blendRate = rate;
  m_blendStartPan = m_currentPan;
  m_blendStartTilt = m_currentTilt;
}

// When this returns false the outputs may be unset or not finite; Update then aims at 0 instead.
bool ZORHeadJoint::ComputeAngles(XQModel* model, const XQVector3& target, float& pan, float& tilt,
                                 float& bodyTurn, bool fresh) const {
  if (m_boneIndex < 0 || !model) return false;
  XQMatrix4 entity;
  if (!model->GetAnimatorParentWorldMatrix(entity)) return false;
  const std::int32_t parentBone = model->GetBoneInfo(m_boneIndex);
  if (parentBone < 0) return false;

  XQMatrix4 bone;
  XQMatrix4 parent;
  if (fresh) {
    model->GetBoneTransform(m_boneIndex, bone);
    model->GetBoneTransform(parentBone, parent);
  } else {
    model->GetBoneLocalTransform(m_boneIndex, bone);
    model->GetBoneLocalTransform(parentBone, parent);
  }
  // The parent's axes with the bone's own position: directions are measured from the bone, but its
  // own turning does not feed back into the angles.
  parent.pos = bone.pos;

  if (m_firstAxisCorrection != 0.0f || m_secondAxisCorrection != 0.0f) {
    XQMatrix4 correction;
    correction.SetRotationX(m_firstAxisCorrection * kRadians);
    XQMatrix4 second;
    second.SetRotationY(m_secondAxisCorrection * kRadians);
    correction.PostMultiply(second);
    correction.PostMultiply(parent);
    parent = correction;
  }

  // Upright: the facing keeps its heading, the up axis is the world's.
  const XQVector3 up(0.0f, 1.0f, 0.0f);
  // Two cross products flatten the facing: (0, 0.6, 0.8) becomes (0, 0, 0.8), which is why it is
  // brought back to unit length below.
  parent.up = up;
  up.Cross(parent.at, parent.right);
  XQVector3 upCrossRight;
  up.Cross(parent.right, upCrossRight);
  parent.at = XQVector3(-upCrossRight.x, -upCrossRight.y, -upCrossRight.z);
  // A parent whose facing points straight up or down has no heading.
  if (!(parent.at.Length() > 1e-7f)) return false;
  NormaliseIfLong(parent.right);
  NormaliseIfLong(parent.at);

  XQMatrix4 inverse = parent;
  inverse.InvertAffine();
  XQVector3 local;
  inverse.TransformPoints(&local, &target, 1);
  NormaliseIfLong(local);
  pan = std::atan2(local.x, local.z) * kDegrees;
  // The angle from straight up, less 90: a level target gives 0, one straight above -90 and one
  // straight below 90. A local (0, 1, 1) gives 45 - 90 = -45, so negative tilts look up.
  tilt = std::atan2(std::sqrt(local.x * local.x + local.z * local.z), local.y) * kDegrees - 90.0f;

  // AngleTo gives no direction, so the sign comes from the side of the entity's facing on which
  // the parent points, in the same sense as the pan.
  bodyTurn = entity.at.AngleTo(parent.at) * kDegrees;
  XQVector3 side;
  entity.at.Cross(up, side);
  XQVector3 flatAt(parent.at.x, 0.0f, parent.at.z);
  NormaliseIfLong(flatAt);
  if (side.Dot(flatAt) > 0.0f) bodyTurn = -bodyTurn;
  // Damaged matrices give no angles rather than NaN overrides.
  return std::isfinite(pan) && std::isfinite(tilt) && std::isfinite(bodyTurn);
}

void ZORHeadJoint::Update(float dt, XQModel* model, float weight, const XQVector3& target, bool staring,
                          bool fresh) {
  if (m_boneIndex < 0) return;
  float targetPan = 0.0f;
  float targetTilt = 0.0f;
  float bodyTurn = 0.0f;
  if (staring && ComputeAngles(model, target, targetPan, targetTilt, bodyTurn, fresh)) {
    // The limit applies relative to the parent's heading, so the clamp has to come before the body
    // turn is added. A pan of 80 with a limit of 60 and a body turn of 20 ends as 60 + 20 = 80.
    targetPan = std::clamp(targetPan, -m_panLimit, m_panLimit);
    XQWrapDegrees(targetPan);
    targetPan += bodyTurn;
    targetTilt = std::clamp(targetTilt, m_lowerTiltLimit, m_upperTiltLimit);
    XQWrapDegrees(targetTilt);
  } else {
    // With no target the bone heads back to its rest angles at the usual pace and does not snap.
    targetPan = 0.0f;
    targetTilt = 0.0f;
  }

  if (m_blending) {
    if (m_blendPhase < kHalfPi) m_blendPhase += m_blendRate * dt;
    if (m_blendPhase >= kHalfPi) {
      // Held at exactly a quarter turn, where the sine is 1, so the last blended step closes the
      // whole remaining gap.
      m_blendPhase = kHalfPi;
      m_blending = false;
    }
    // The sine is the share of the gap still left, not of the whole way: at a phase of pi/6 this
    // step covers half of it. The target may therefore move during the blend.
    const float s = std::sin(m_blendPhase);
    m_currentPan += (targetPan - m_currentPan) * s;
    m_currentTilt += (targetTilt - m_currentTilt) * s;
  } else {
    // A step of 0.1 s allows up to 18 degrees of pan and 12.6 of tilt.
    m_currentPan = MoveToward(m_currentPan, targetPan, dt * kPanPerSecond);
    m_currentTilt = MoveToward(m_currentTilt, targetTilt, dt * kTiltPerSecond);
  }
  XQWrapDegrees(m_currentPan);
  XQWrapDegrees(m_currentTilt);

  if (!model) return;
  // Pan about the upright axis first, then tilt about the side axis. Rotations do not commute, so
  // swapping the factors would give another pose.
  QyQuaternion rotation = QyQuaternion::FromAxisAngle(QyVector3(0.0f, 1.0f, 0.0f), m_currentPan * kRadians);
  rotation.Multiply(QyQuaternion::FromAxisAngle(QyVector3(1.0f, 0.0f, 0.0f), m_currentTilt * kRadians));
  QyAnimChannelState record;
  record.m_qRotation = rotation;
  model->SetChannelOverride(m_boneIndex, weight, 0.0f, 0.0f, record);
}
