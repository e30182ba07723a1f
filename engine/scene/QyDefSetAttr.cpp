/*
 * Describes a node that writes a value to a named attribute of a named target. The five settings
 * are exposed as attributes bound to the members, and each new instance receives them through its
 * setters after the common set-up.
 */
#include "engine/scene/QyDefSetAttr.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyRampManager.h"
#include "engine/scene/QySgSetAttr.h"

QyDefSetAttr::QyDefSetAttr() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefSetAttr, QyDefNode, "QRSA", 204, QyRampManager::Find())

void QyDefSetAttr::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_RAMP_ICON, QY_RAMP_ICON);
  if (!attributes) return;
  attributes->AddValue("TargetUid", QY_DATATYPE_STRING, &m_strTargetUid);
  attributes->AddValue("AttributeName", QY_DATATYPE_STRING, &m_strAttributeName);
  attributes->AddValue("AttributeValue", QY_DATATYPE_F32, &m_fValue);
  // Shown as bit 0 of a 32-bit word. GetResetAttr tests that bit alone, so a word of 3 reads as
  // set and a word of 2 as clear.
  attributes->AddValue("ResetAttr", QY_RAMP_BOOL_TYPE, &m_uiResetAttr)->SetBitIndex(0);
  attributes->AddValue("AttributeResetValue", QY_DATATYPE_F32, &m_fResetValue);
}

void QyDefSetAttr::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgSetAttr);
  auto* node = static_cast<QySgSetAttr*>(made.Get());
  InitInstance(node, uid, name, parent);
  node->SetAttributeName(m_strAttributeName.GetText());
  node->SetTargetUid(m_strTargetUid.GetText());
  node->SetAttributeValue(m_fValue);
  node->SetAttributeResetValue(m_fResetValue);
  node->SetResetAttr(GetResetAttr());
  // The caller's pointer is assigned last, once the node has all its values.
  out = made;
}
