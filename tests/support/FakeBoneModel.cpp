#include "tests/support/FakeBoneModel.h"

#include "xq/maths/XQMatrix4.h"

std::int32_t FakeBoneModel::AddBone(std::int32_t boneId, const XQVector3& at) {
  m_bones.emplace_back(boneId, at);
  return static_cast<std::int32_t>(m_bones.size() - 1);
}

std::int32_t FakeBoneModel::FindBone(std::int32_t boneId) {
  for (std::size_t i = 0; i < m_bones.size(); ++i) {
    if (m_bones[i].first == boneId) return static_cast<std::int32_t>(i);
  }
  return -1;
}

void FakeBoneModel::GetBoneTransform(std::int32_t index, XQMatrix4& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_bones.size()) {
    XQModel::GetBoneTransform(index, out);
    return;
  }
  out.SetIdentity();
  out.pos = m_bones[static_cast<std::size_t>(index)].second;
}
