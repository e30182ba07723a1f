/*
 * Looks up a target and attribute on Reset and writes fixed numbers through that stored pair.
 * Trigger never looks anything up, so a changed name or target takes effect at the next Reset.
 */
#include "engine/scene/QySgSetAttr.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgRamp.h"

QySgSetAttr::QySgSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSetAttr, QySgNode, "QRSa", 232, QyRampManager::Find())

void QySgSetAttr::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  if (!attributes) return;
  attributes->AddValue("TargetUid", QY_DATATYPE_STRING, &m_strTargetUid);
  attributes->AddValue("AttributeName", QY_DATATYPE_STRING, &m_strAttributeName);
  attributes->AddValue("AttributeValue", QY_DATATYPE_F32, &m_fValue);
  attributes->AddValue("ResetAttr", QY_RAMP_BOOL_TYPE, &m_uiResetAttr)->SetBitIndex(0);
  attributes->AddValue("AttributeResetValue", QY_DATATYPE_F32, &m_fResetValue);
}

int QySgSetAttr::Reset() {
  // Cleared before the early return, so that with an empty name a later Trigger writes nothing,
  // even if an old target is still held.
  m_pAttribute = nullptr;
  if (m_strAttributeName.IsEmpty()) return 1;
  m_ptrTarget.Release();
  if (QyNodeBase* target = QyResolveRampTarget(this, m_strTargetUid)) {
    m_ptrTarget.Reset(target);
    m_pAttribute = QyFindRampAttribute(target, m_strAttributeName);
  }
  // Needs the pair resolved just above.
  ApplyReset();
  QySgNode::Reset();
  return 1;
}

int QySgSetAttr::Trigger() {
  QySgNode::Trigger();
  Apply();
  return 1;
}

void QySgSetAttr::Apply() {
  // A target can be held without an attribute, when its class chain has none of that name.
  if (m_pAttribute && m_ptrTarget) QyClassDesc::WriteNumber(m_ptrTarget.Get(), *m_pAttribute, m_fValue);
}

void QySgSetAttr::ApplyReset() {
  if (m_pAttribute && m_ptrTarget && GetResetAttr()) {
    QyClassDesc::WriteNumber(m_ptrTarget.Get(), *m_pAttribute, m_fResetValue);
  }
}
