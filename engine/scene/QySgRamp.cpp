/*
 * Moves a number attribute of a target node along a curve over a set time. FirstUpdate and Reset
 * look up the target and its attribute, Trigger restarts the clock, and Update turns elapsed time
 * into a curve input and writes the scaled result. These steps share the target reference, the
 * attribute pointer and the running flag; without a target or attribute nothing is written.
 */
#include "engine/scene/QySgRamp.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyScenePause.h"
#include "engine/scene/QyDefRamp.h"
#include "engine/scene/QyRampManager.h"

QySgRamp::QySgRamp() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgRamp, QySgNode, "QRRI", 260, QyRampManager::Find())

void QySgRamp::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  // Without a list, the call sets the icons and nothing else.
  if (!attributes) return;
  attributes->AddValue("StartInputValue", QY_DATATYPE_F32, &m_fStartInput);
  attributes->AddValue("EndInputValue", QY_DATATYPE_F32, &m_fEndInput);
  attributes->AddValue("TransitionTime", QY_DATATYPE_F32, &m_fTransitionTime);
  attributes->AddValue("Loop", QY_RAMP_BOOL_TYPE, &m_uiLoop)->SetBitIndex(0);
  attributes->AddValue("AttributeName", QY_DATATYPE_STRING, &m_strAttributeName);
  attributes->AddValue("RampValueMultiplier", QY_DATATYPE_F32, &m_fMultiplier);
  attributes->AddValue("RampValueOffset", QY_DATATYPE_F32, &m_fOffset);
  attributes->AddValue("TargetUid", QY_DATATYPE_STRING, &m_strTargetUid);
  attributes->AddValue("TakeAttributeValueAsOutputMax", QY_RAMP_BOOL_TYPE, &m_uiTakeAsOutputMax)
      ->SetBitIndex(0);
}

// An empty uid means the node's parent. Otherwise a runtime node wins over a definition of the
// same name, and null means that neither was found.
QyNodeBase* QyResolveRampTarget(const QySgNode* node, const QyString& targetUid) {
  if (targetUid.IsEmpty()) return node->GetParent();
  QySgNode* runtime = nullptr;
  QyApp::FindSgNodeByName(targetUid.GetText(), &runtime);
  if (runtime) return runtime;
  QyDefNode* definition = nullptr;
  QyApp::FindDefNodeByName(targetUid.GetText(), &definition);
  return definition;
}

const QyAttribute* QyFindRampAttribute(const QyNodeBase* target, const QyString& name) {
  if (!target) return nullptr;
  return QyClassDesc::FindAttributeInChain(target->GetClassDesc(), name);
}

QyDefRamp* QySgRamp::GetRampDefinition() const {
  QyDefNode* definition = GetDefinition();
  // static_cast checks nothing itself, so the descriptor has to confirm the kind first.
  if (!definition || !QyClassDesc::IsKindOf(definition->GetClassDesc(), QyDefRamp::StaticClassDesc()))
    return nullptr;
  return static_cast<QyDefRamp*>(definition);
}

void QySgRamp::ResolveTarget() {
  // A held target is kept, while a missing one is looked for again at the next call. The attribute
  // is looked up only along with a new target.
  if (m_ptrTarget) return;
  QyNodeBase* target = QyResolveRampTarget(this, m_strTargetUid);
  if (!target) return;
  m_ptrTarget.Reset(target);
  m_pAttribute = QyFindRampAttribute(target, m_strAttributeName);
}

void QySgRamp::CaptureStartValue() {
  if (!m_pAttribute || !m_ptrTarget) return;
  m_fCaptured = QyClassDesc::ReadNumber(m_ptrTarget.Get(), *m_pAttribute);
}

float QySgRamp::EvaluateInput(float x, int inputIsNormalised, int skipOutputMapping) {
  QyDefRamp* definition = GetRampDefinition();
  return definition ? definition->Evaluate(x, inputIsNormalised, skipOutputMapping) : 0.0f;
}

void QySgRamp::ApplyAtInput(float x) {
  if (!m_pAttribute || !m_ptrTarget) return;
  float value = EvaluateInput(x, 1, 0) * m_fMultiplier;
  // Here the curve value skips its output mapping and scales the captured value instead: curve
  // 0.5, captured 8, multiplier 2 and offset 1 write 0.5 * 8 * 2 + 1 = 9.
  if (GetTakeAttributeValueAsOutputMax()) value = EvaluateInput(x, 1, 1) * m_fCaptured * m_fMultiplier;
  QyClassDesc::WriteNumber(m_ptrTarget.Get(), *m_pAttribute, value + m_fOffset);
}

int QySgRamp::Trigger() {
  QySgNode::Trigger();
  m_fElapsed = 0.0f;
  m_uiRunning = 1;
  if (GetTakeAttributeValueAsOutputMax() && m_pAttribute) {
    // Has to read the attribute before ApplyAtInput overwrites it, or the ramp would scale its own
    // output.
    CaptureStartValue();
    ApplyAtInput(0.0f);
  }
  return 1;
}

void QySgRamp::Update() {
  if (g_scenePaused) return;
  ResolveTarget();
  // The test for a zero time also protects the division below.
  if (!m_uiRunning || m_fTransitionTime == 0.0f || !m_ptrTarget) return;
  if (m_fTransitionTime > m_fElapsed) {
    // Linear in time: from 0 to 1 over 2 seconds, 0.5 seconds elapsed give input 0.25. Time is
    // added after the write, so the first update after a Trigger uses the start input itself.
    ApplyAtInput(m_fStartInput + (m_fElapsed / m_fTransitionTime) * (m_fEndInput - m_fStartInput));
    m_fElapsed += GetLocalDelta();
    return;
  }
  // Time steps seldom land on the end, so the end input is written explicitly before the ramp
  // stops or loops. A loop restarts at 0 and drops any time beyond the end.
  ApplyAtInput(m_fEndInput);
  if (GetLoop()) {
    m_fElapsed = 0.0f;
  } else {
    m_uiRunning = 0;
  }
}

void QySgRamp::FirstUpdate() {
  // ResolveTarget keeps a target it already holds, so dropping it first forces a new lookup.
  DropTarget();
  ResolveTarget();
  if (GetTakeAttributeValueAsOutputMax()) CaptureStartValue();
}

int QySgRamp::Reset() {
  m_fElapsed = 0.0f;
  m_pAttribute = nullptr;
  if (m_strAttributeName.IsEmpty()) return 1;
  DropTarget();
  ResolveTarget();
  // Reset also sets the ramp running, with no Trigger needed.
  m_uiRunning = 1;
  return QySgNode::Reset();
}
