#pragma once
// A model without engine nodes whose bones are given by id.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "engine/scene/QyAnimChannelState.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQModel.h"

/// A model of bones placed by hand, with a bone table: each bone has an id,
/// a parent index (-1: none) and two world matrices, the one of the current
/// evaluation (`GetBoneTransform`) and the one of the last applied pose
/// (`GetBoneLocalTransform`), equal unless a test sets them apart.
/// `FindBone` finds the ids added, in the order added; an unknown index gets
/// the model's answer for none. The model records the overrides and the
/// facial channels it is given and counts its updates; it stands at
/// `position`, and has an entity transform (the animator's parent) while
/// `hasEntity` is set (the identity unless set).
class FakeBoneModel : public XQModel {
 public:
  /// One bone of the table.
  struct Bone {
    std::int32_t id = -1;
    std::int32_t parent = -1;
    XQMatrix4 current;
    XQMatrix4 applied;
  };
  /// One channel override given to the model.
  struct Override {
    float rotation = 0.0f;
    float translation = 0.0f;
    float scale = 0.0f;
    QyAnimChannelState record;
  };

  /// Adds a bone of this id at this world position (unrotated, no parent);
  /// returns its index.
  std::int32_t AddBone(std::int32_t boneId, const XQVector3& at);
  /// Adds a bone with its world matrix and parent index; returns its index.
  std::int32_t AddBone(std::int32_t boneId, const XQMatrix4& world, std::int32_t parent);
  Bone& GetBone(std::int32_t index) { return m_bones.at(static_cast<std::size_t>(index)); }

  std::int32_t FindBone(std::int32_t boneId) override;
  void GetBoneTransform(std::int32_t index, XQMatrix4& out) override;
  void GetBoneLocalTransform(std::int32_t index, XQMatrix4& out) override;
  /// The bone's applied matrix too (the model stands at the origin).
  void GetBoneModelMatrix(std::int32_t index, XQMatrix4& out) override;
  /// The frame `animationFrames` holds for the animation's name and the
  /// bone, whatever the time; false when it holds none.
  bool GetAnimationBoneFrame(XQAnimation* animation, std::int32_t index, float time, XQMatrix4& out) override;
  std::int32_t GetBoneInfo(std::int32_t index) override;
  bool GetAnimatorParentWorldMatrix(XQMatrix4& out) override;
  void SetChannelOverride(std::int32_t channel, float rotation, float translation, float scale,
                          const QyAnimChannelState& record) override;
  bool HasFaceAnimator() override { return hasFaceAnimator; }
  void SetFacialChannel(std::int32_t channel, float weight) override;
  void SetFacialChannels(const float* weights) override;
  void GetBoundingSphere(XQSphere& out) override;
  void Update() override {
    ++updates;
    Record('U');
  }
  void GetPosition(XQVector3& out) override { out = position; }
  void Render(XQRenderer* /*renderer*/) override { ++renders; }
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}

  FakeBoneModel() { entityTransform.SetIdentity(); }

  XQVector3 position{0.0f, 0.0f, 0.0f};
  bool hasEntity = true;
  XQMatrix4 entityTransform;
  bool hasFaceAnimator = false;
  float boundingRadius = 1.0f;
  /// The last override of each channel, by bone index.
  std::vector<Override> overrides;
  std::vector<bool> overridden;
  std::array<float, ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS> facialChannels{};
  int facialWrites = 0;
  int updates = 0;
  int renders = 0;
  /// While `recordEvents` is set, what the model was given, in order: 'O' a
  /// channel override, 'F' the facial channels, 'U' an update.
  bool recordEvents = false;
  std::string events;
  /// Bone frames of animations by animation name and bone index.
  std::map<std::pair<std::string, std::int32_t>, XQMatrix4> animationFrames;

 private:
  void Record(char event) {
    if (recordEvents) events += event;
  }
  std::vector<Bone> m_bones;
};
