#include "engine/scene/QyLightManager.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QySgNode.h"
#include "engine/scene/QyDefLightHeader.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgLightNode.h"

QyManagerBase* QyLightManager::ms_pInstance = nullptr;

QyLightManager::QyLightManager() {
  m_aFogStack.reserve(16);
  if (!ms_pInstance) {
    ms_pInstance = this;
    QyFrameState::SetLightDrawField(0);  // a new light set-up starts with its word clear
  }
}

QyLightManager::~QyLightManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyLightManager, QyManagerBase, "QLIM", 7028)

int QyLightManager::Init() {
  SetName("QyLightManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(StaticClassDesc());
  classes.Add(QyDefLightHeader::StaticClassDesc());
  classes.Add(QyDefLightNode::StaticClassDesc());
  classes.Add(QySgLightNode::StaticClassDesc());
  return 1;
}

void QyLightManager::PushNodeLights(QySgNode* node) {
  if (!node) return;
  node->SetLightStackMark(m_uiActiveLightCount);
  QyArray<QySgNode*>& lights = node->GetLights();
  for (std::uint32_t i = 0; i < lights.GetCount() && m_uiActiveLightCount < MAX_ACTIVE_LIGHTS; ++i) {
    if (lights[i] && (lights[i]->GetBaseFlags() & QY_BASEFLAG_ENABLED))
      m_apActiveLights[m_uiActiveLightCount++] = lights[i];
  }
}

void QyLightManager::PopNodeLights(QySgNode* node) {
  if (!node) return;
  const std::uint32_t mark = node->GetLightStackMark();
  if (mark < m_uiActiveLightCount) m_uiActiveLightCount = mark;
}

void QyLightManager::PopFog() {
  if (!m_aFogStack.empty()) m_aFogStack.pop_back();
}

const QyFogBlock* QyLightManager::GetTopFog() const {
  return m_aFogStack.empty() ? nullptr : m_aFogStack.back();
}

void QyLightManager::ResetFrameState() {
  m_CurrentFog = QyFogBlock();
  m_TargetFog = QyFogBlock();
  m_uiFogFirstTime = 1;
}
