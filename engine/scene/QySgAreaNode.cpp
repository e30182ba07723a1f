#include "engine/scene/QySgAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefAreaNode.h"

QySgAreaNode::QySgAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  m_aVisibleVolumes.reserve(16);
}

QY_DEFINE_CLASS(QySgAreaNode, QySgEntityNode, "QSAN", 1896, QyAreaManager::Find())

std::uint32_t QySgAreaNode::AddVisibleVolume(const QyFrustum& volume) {
  m_aVisibleVolumes.push_back(volume);
  return static_cast<std::uint32_t>(m_aVisibleVolumes.size() - 1);
}

int QySgAreaNode::ContainsPoint(const QyVector3& point) {
  const auto* definition = dynamic_cast<const QyDefAreaNode*>(GetDefinition());
  return definition && definition->GetBounds().Contains(point) ? 1 : 0;
}

void QySgAreaNode::RenderNode(std::uint32_t mask) {
  QySharedRenderState& state = QyFrameState::GetRenderState();
  state.m_pCurrentArea = this;
  state.m_uiCurrentAreaFlag = GetBaseFlags() & QY_AREA_EXCLUDED;
  QySgEntityNode::RenderNode(mask);
  state.m_pCurrentArea = nullptr;
  state.m_uiCurrentAreaFlag = 0;
}
