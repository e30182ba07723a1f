/*
 * Keeps a skeleton and makes animator instances posed from its bind matrices. SetSkeleton is the
 * one way in: it runs CheckSkeleton first, then derives the counts, inverse matrices and root
 * channel, so these always describe the same arrays until OnRelease clears them together.
 * CreateInstance copies nothing back into the definition; it makes the new animator the manager's
 * current one only while its children are set up.
 */
#include "engine/scene/QyDefAnimatorNode.h"

#include "engine/common/QyString.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/scene/QyAnimationManager.h"
#include "engine/scene/QySgAnimatorNode.h"

namespace {

// GetChannelName returns a reference, so the empty name for an index out of range needs an object
// that outlives the call.
const std::string kNoName;

}  // namespace

QyDefAnimatorNode::QyDefAnimatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAnimatorNode, QyDefNode, "QAMD", 264, QyAnimationManager::Find())

void QyDefAnimatorNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_ANIMATOR_ICON, QY_ANIMATOR_ICON);
}

void QyDefAnimatorNode::OnRelease() {
  m_aBind = {};
  m_aInverseBind = {};
  m_aInfos = {};
  m_aNames = {};
  m_uiTransformCount = 0;
  m_uiDeformerCount = 0;
  m_iRootChannel = -1;
  QyDefNode::OnRelease();
}

const char* QyDefAnimatorNode::CheckSkeleton(std::size_t bindCount,
                                             const std::vector<QyAnimChannelInfo>& infos,
                                             std::size_t nameCount) {
  if (infos.size() < bindCount) return "fewer channel infos than transform channels";
  if (nameCount != infos.size()) return "channel names and infos differ in number";
  // A parent precedes its child, so every chain of parents ends at -1.
  for (std::size_t channel = 0; channel < bindCount; ++channel) {
    // Widened to a signed 64-bit value so that -1 compares correctly with the index. Channel 2 may
    // have parent -1, 0 or 1, and channel 0 only -1.
    const std::int64_t parent = infos[channel].m_iParent;
    if (parent < -1 || parent >= static_cast<std::int64_t>(channel))
      return "a parent does not precede its channel";
  }
  return nullptr;
}

bool QyDefAnimatorNode::SetSkeleton(std::vector<QyMatrix44> binds, std::vector<QyAnimChannelInfo> infos,
                                    std::vector<std::string> names) {
  if (CheckSkeleton(binds.size(), infos, names.size())) return false;
  m_uiTransformCount = static_cast<std::uint32_t>(binds.size());
  m_uiDeformerCount = static_cast<std::uint32_t>(infos.size() - binds.size());
  // The copy has to be taken before binds is moved from below.
  m_aInverseBind = binds;
  for (QyMatrix44& inverse : m_aInverseBind) inverse.InverseAffine();
  m_aBind = std::move(binds);
  m_aInfos = std::move(infos);
  m_aNames = std::move(names);
  m_iRootChannel = -1;
  for (std::uint32_t channel = 0; channel < m_uiTransformCount; ++channel) {
    // The loop does not stop at a match, so a later one replaces it: with "Char|Hips" at 1 and
    // "Char|LeftHIP" at 3, the root is 3. "Hip|Arm" does not count, as its short name is "Arm".
    if (QyString(ShortName(m_aNames[channel])).ContainsNoCaseText("hip")) {
      m_iRootChannel = static_cast<std::int32_t>(channel);
    }
  }
  return true;
}

const std::string& QyDefAnimatorNode::GetChannelName(std::uint32_t channel) const {
  return channel < m_aNames.size() ? m_aNames[channel] : kNoName;
}

const char* QyDefAnimatorNode::ShortName(const std::string& name) {
  const std::size_t bar = name.rfind('|');
  return bar == std::string::npos ? name.c_str() : name.c_str() + bar + 1;
}

void QyDefAnimatorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                       QySgNode* parent) {
  QyNodePtr made(new QySgAnimatorNode);
  auto* animator = static_cast<QySgAnimatorNode*>(made.Get());
  QyAnimationManager* manager = QyAnimationManager::Find();
  QyNodePtr previous;
  if (manager) {
    // The outer animator is remembered because this call can run while another one is current;
    // every path below reaches the line that puts it back.
    previous.Reset(manager->GetCurrentAnimator());
    manager->SetCurrentAnimator(animator);
  }
  InitInstance(animator, uid, name, parent);
  animator->AllocateArrays(m_uiTransformCount, m_uiDeformerCount);
  if (parent) {
    if (QySgTransformNode* transform = parent->GetTransformNode()) transform->SetAnimator(animator);
  }
  // The pose is written into the instance's arrays, so they must have been allocated first.
  animator->ResetPose(m_aBind.data());
  if (manager) manager->SetCurrentAnimator(previous.Get());
  out = made;
}
