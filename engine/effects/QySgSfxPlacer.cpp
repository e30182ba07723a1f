/*
 * Copies the position of a randomly chosen child into another node, either when a countdown fed by
 * the local delta runs out or at once on a trigger. PostCreate and Reset both look the target up
 * by name and load the countdown; Update and Trigger then share Place, which does the copying. A
 * changed name has no effect until the lookup runs again.
 */
#include "engine/effects/QySgSfxPlacer.h"

#include "engine/common/QyRand.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyMTRand.h"
#include "engine/core/QySgTransformNode.h"
#include "engine/effects/QySfxManager.h"

QySgSfxPlacer::QySgSfxPlacer() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSfxPlacer, QySgNode, "QXPp", 228, QySfxManager::Find())

void QySgSfxPlacer::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  if (!attributes) return;
  attributes->AddValue("NodeToPlace", 10, &m_strNodeToPlace);
  attributes->AddValue("InitialDelay", 6, &m_fInitialDelay);
  attributes->AddValue("Delay", 6, &m_fDelay);
  attributes->AddValue("DelayRandom", 6, &m_fDelayRandom);
}

void QySgSfxPlacer::ResolveNodeToPlace() {
  if (m_strNodeToPlace.IsEmpty()) {
    m_pNode.Release();
    return;
  }
  QySgNode* found = nullptr;
  if (QyApp::FindSgNodeByName(m_strNodeToPlace.GetText(), &found) && found && found->GetTransformNode()) {
    m_pNode.Reset(found);
  }
}

int QySgSfxPlacer::PostCreate() {
  ResolveNodeToPlace();
  m_fCountdown = m_fInitialDelay;
  return 1;
}

int QySgSfxPlacer::Reset() {
  ResolveNodeToPlace();
  m_fCountdown = m_fInitialDelay;
  return QySgNode::Reset();
}

void QySgSfxPlacer::Place() {
  auto* target = static_cast<QySgNode*>(m_pNode.Get());
  if (!target) return;
  std::uint32_t count = 0;
  for (const QySgNode* child = GetFirstChild(); child; child = child->GetNextSibling()) ++count;
  if (count == 0) return;
  // The empty case has returned above, so the modulo never divides by zero and k stays within 0 to
  // count - 1.
  const std::uint32_t k = QyMTRand::Get().Next() % count;
  const QySgNode* child = GetFirstChild();
  for (std::uint32_t i = 0; i < k; ++i) child = child->GetNextSibling();
  const QyMatrix44& from = child->GetLocalMatrix();
  if (QyMatrix44* to = target->GetLocalMatrixForWrite()) {
    to->m[3][0] = from.m[3][0];
    to->m[3][1] = from.m[3][1];
    to->m[3][2] = from.m[3][2];
    to->m[3][3] = 1.0f;
  }
}

void QySgSfxPlacer::Update() {
  // Leaves before the countdown moves, so a negative delay holds back the initial placement too.
  if (m_fDelay < 0.0f) return;
  m_fCountdown -= GetLocalDelta();
  if (m_fCountdown <= 0.0f) {
    // Assigned rather than added, so any overshoot is dropped. Delay 2, DelayRandom 4 and a roll
    // of 500 give 2 + 4 * 0.5 = 4 seconds.
    m_fCountdown = m_fDelay + m_fDelayRandom * static_cast<float>(QyRand() % 1000) / 1000.0f;
    Place();
  }
}

int QySgSfxPlacer::Trigger() {
  Place();
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  return 1;
}

void QySgSfxPlacer::OnRelease() {
  m_pNode.Release();
  QySgNode::OnRelease();
}
