#include "engine/scene/QySgAnimatorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefAnimatorNode.h"

QySgAnimatorNode::QySgAnimatorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAnimatorNode* QySgAnimatorNode::CreateNew() {
  return new QySgAnimatorNode;
}

QyClassDesc* QySgAnimatorNode::StaticClassDesc() {
  static QyClassDesc desc;
  return &desc;
}

void QySgAnimatorNode::SetChannelCount(std::uint32_t count) {
  m_uiChannelCount = count;
  for (int buffer = 0; buffer < 2; ++buffer) {
    m_aStates[buffer].assign(count, ChannelState());
    m_aMatrices[buffer].clear();
  }
}

QySgAnimatorNode::ChannelState* QySgAnimatorNode::GetChannelStates(std::uint32_t buffer) {
  std::vector<ChannelState>& states = m_aStates[buffer & 1];
  return states.empty() ? nullptr : states.data();
}

QyMatrix44* QySgAnimatorNode::GetChannelMatrices(std::uint32_t buffer) {
  std::vector<QyMatrix44>& matrices = m_aMatrices[buffer & 1];
  return matrices.empty() ? nullptr : matrices.data();
}

const std::uint32_t* QySgAnimatorNode::GetChannelHiddenWord(std::uint32_t buffer, std::uint32_t channel) {
  const ChannelState* states = GetChannelStates(buffer);
  return states ? &states[channel].m_uiHidden : nullptr;
}

bool QySgAnimatorNode::IsChannelHalfTurn(std::uint32_t channel) const {
  const QyDefAnimatorNode* definition = GetAnimatorDefinition();
  return definition && channel < definition->GetChannelEntries().size() &&
         (definition->GetChannelEntries()[channel].m_uiFlags & QY_ANIMCHANNEL_HALF_TURN);
}

void QySgAnimatorNode::SetHasChannelMatrices(std::uint32_t buffer, bool has) {
  m_aMatrices[buffer & 1].assign(has ? m_uiChannelCount : 0, QyMatrix44());
}

QyDefAnimatorNode* QySgAnimatorNode::GetAnimatorDefinition() const {
  return dynamic_cast<QyDefAnimatorNode*>(GetDefinition());
}
