#include "engine/scene/QySgEntityNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyEntityManager.h"

QySgEntityNode::AnimState::AnimState(std::uint32_t countA, std::uint32_t countB)
    : m_countA(countA), m_countB(countB), m_single(countA, Record92{}) {
  for (int copy = 0; copy < 2; ++copy) {
    m_first[copy].assign(static_cast<std::size_t>(countA) + countB, Record80{});
    m_second[copy].assign(countA, Record80{});
    m_third[copy].assign(countA, Record64{});
    m_fourth[copy].assign(countA, Record64{});
  }
}

QySgEntityNode::QySgEntityNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgEntityNode::~QySgEntityNode() = default;

QY_DEFINE_CLASS(QySgEntityNode, QySgRenderNode, "QSEN", 1868, QyEntityManager::Find())

QySgEntityNode::AnimState& QySgEntityNode::CreateAnimState(std::uint32_t countA, std::uint32_t countB) {
  m_animState = std::make_unique<AnimState>(countA, countB);
  return *m_animState;
}
