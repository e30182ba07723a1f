#include "engine/scene/QyLightManager.h"

#include <algorithm>

#include "engine/core/QyAttributeList.h"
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

void QyLightManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (attributes) attributes->AddValue("m_uiEnableFog", QY_DATATYPE_U32, &m_uiEnableFog);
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

void QyLightManager::SetFogTarget(const QyFogBlock& fog) {
  m_TargetFog = fog;
  if (m_uiFogFirstTime != 0 || m_uiFogBlending == 0) {
    m_CurrentFog = fog;
    m_uiFogFirstTime = 0;
  }
}

void QyLightManager::Update() {
  if (m_uiFogBlending == 0) {
    m_CurrentFog = m_TargetFog;
    return;
  }
  // A long frame (a load, a pause) reaches the target rather than passing it.
  const float step = std::min(QyGetSceneDelta() * FOG_BLEND_RATE, 1.0f);
  const auto follow = [step](float& current, float target) { current += (target - current) * step; };
  follow(m_CurrentFog.m_fNear, m_TargetFog.m_fNear);
  follow(m_CurrentFog.m_fFar, m_TargetFog.m_fFar);
  follow(m_CurrentFog.m_fMin, m_TargetFog.m_fMin);
  follow(m_CurrentFog.m_fMax, m_TargetFog.m_fMax);
  for (int i = 0; i < 3; ++i) follow(m_CurrentFog.m_afColour[i], m_TargetFog.m_afColour[i]);
  m_CurrentFog.m_afColour[3] = 0.0f;
}
