#pragma once
// A model without engine nodes whose bones are given by id.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/QyNodePtr.h"
#include "xq/maths/XQVector3.h"
#include "xq/objectmanager/XQModel.h"

/// A model of bones placed by hand: `FindBone` finds the ids added, in the
/// order added, and `GetBoneTransform` places each at its position (an
/// unknown index gets the model's answer for none). It stands at `position`.
class FakeBoneModel : public XQModel {
 public:
  /// Adds a bone of this id at this world position; returns its index.
  std::int32_t AddBone(std::int32_t boneId, const XQVector3& at);

  std::int32_t FindBone(std::int32_t boneId) override;
  void GetBoneTransform(std::int32_t index, XQMatrix4& out) override;
  void GetPosition(XQVector3& out) override { out = position; }
  QyNodePtr GetEntity() override { return {}; }
  QyNodePtr GetSecondNode() override { return {}; }
  void SetLocalTransform(const XQMatrix4& /*transform*/, int /*flag*/) override {}

  XQVector3 position{0.0f, 0.0f, 0.0f};

 private:
  std::vector<std::pair<std::int32_t, XQVector3>> m_bones;
};
