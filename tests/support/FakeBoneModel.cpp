/*
 * Answers a model's bone queries from a hand-filled table and keeps what callers write to it.
 * `AddBone` grows the table and the override lists together, so one index serves both.
 * Out-of-range indices go to the base model for matrices, while override writes to them are
 * dropped.
 */
#include "tests/support/FakeBoneModel.h"

#include <algorithm>

#include "xq/animation/XQAnimation.h"
#include "xq/maths/XQSphere.h"

std::int32_t FakeBoneModel::AddBone(std::int32_t boneId, const XQVector3& at) {
  XQMatrix4 world;
  world.SetIdentity();
  world.pos = at;
  return AddBone(boneId, world, -1);
}

std::int32_t FakeBoneModel::AddBone(std::int32_t boneId, const XQMatrix4& world, std::int32_t parent) {
  // Both matrices start equal; a test changes one through `GetBone` to tell the current pose from
  // the applied one.
  m_bones.push_back({boneId, parent, world, world});
  overrides.emplace_back();
  overridden.push_back(false);
  return static_cast<std::int32_t>(m_bones.size() - 1);
}

std::int32_t FakeBoneModel::FindBone(std::int32_t boneId) {
  for (std::size_t i = 0; i < m_bones.size(); ++i) {
    // With duplicate ids the bone added first wins.
    if (m_bones[i].id == boneId) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void FakeBoneModel::GetBoneTransform(std::int32_t index, XQMatrix4& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_bones.size()) {
    XQModel::GetBoneTransform(index, out);
    return;
  }
  out = m_bones[static_cast<std::size_t>(index)].current;
}

void FakeBoneModel::GetBoneLocalTransform(std::int32_t index, XQMatrix4& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_bones.size()) {
    XQModel::GetBoneLocalTransform(index, out);
    return;
  }
  out = m_bones[static_cast<std::size_t>(index)].applied;
}

void FakeBoneModel::GetBoneModelMatrix(std::int32_t index, XQMatrix4& out) {
  GetBoneLocalTransform(index, out);
}

bool FakeBoneModel::GetAnimationBoneFrame(XQAnimation* animation, std::int32_t index, float /*time*/,
                                          XQMatrix4& out) {
  // Checked first because the lookup key needs the animation's name.
  if (!animation) return false;
  const auto found = animationFrames.find({animation->GetName(), index});
  if (found == animationFrames.end()) return false;
  out = found->second;
  return true;
}

std::int32_t FakeBoneModel::GetBoneInfo(std::int32_t index) {
  // The same -1 marks a bone without a parent, so callers cannot tell the two cases apart.
  if (index < 0 || static_cast<std::size_t>(index) >= m_bones.size()) return -1;
  return m_bones[static_cast<std::size_t>(index)].parent;
}

bool FakeBoneModel::GetAnimatorParentWorldMatrix(XQMatrix4& out) {
  if (!hasEntity) return false;
  out = entityTransform;
  return true;
}

void FakeBoneModel::SetChannelOverride(std::int32_t channel, float rotation, float translation, float scale,
                                       const QyAnimChannelState& record) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= overrides.size()) return;
  // A later override replaces the earlier one; only the event string shows how many were given.
  overrides[static_cast<std::size_t>(channel)] = {rotation, translation, scale, record};
  overridden[static_cast<std::size_t>(channel)] = true;
  Record('O');
}

void FakeBoneModel::SetFacialChannel(std::int32_t channel, float weight) {
  // The base sees every call, even for a channel outside the range, which is then neither stored
  // nor counted. Unlike `SetFacialChannels`, this adds no event.
  XQModel::SetFacialChannel(channel, weight);
  if (channel < 0 || channel >= ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS) return;
  facialChannels[static_cast<std::size_t>(channel)] = weight;
  ++facialWrites;
}

void FakeBoneModel::SetFacialChannels(const float* weights) {
  // `weights` must point to a full set of channels, as no count is passed.
  std::copy(weights, weights + ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS, facialChannels.begin());
  ++facialWrites;
  Record('F');
}

void FakeBoneModel::GetBoundingSphere(XQSphere& out) {
  // The base fills the sphere first; only its radius is then replaced.
  XQModel::GetBoundingSphere(out);
  out.m_radius = boundingRadius;
}
