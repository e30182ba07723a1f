/*
 * Stores an event's recipient as a name and two class tags and turns them back into a node on
 * demand. SetFromNode fills the three fields from a chosen node; Resolve looks the node up through
 * its manager and leaves it in the caller's cache.
 */
#include "engine/scene/QyEventRecipient.h"

#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyNodeBase.h"

void QyEventRecipient::AddAttributes(QyAttributeList* attributes) {
  constexpr std::uint32_t kWordType = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED);
  attributes->AddValue("Recipient", QY_DATATYPE_STRING, &m_strRecipient);
  attributes->AddValue("ClassId", kWordType, &m_uiClassId);
  attributes->AddValue("ManagerId", kWordType, &m_uiManagerId);
}

void QyEventRecipient::SetFromNode(const QyNodeBase* node) {
  if (!node) return;
  m_strRecipient.AssignText(node->GetName() ? node->GetName() : "NoName");
  m_uiClassId = node->GetClassId().m_uiTag;
  const QyManagerBase* manager = node->GetManager();
  m_uiManagerId = manager ? manager->GetClassId().m_uiTag : 0;
}

bool QyEventRecipient::Resolve(QyNodePtr& cached) const {
  // A node already cached is kept without comparing it to the name; a new lookup needs an empty
  // cache.
  if (!cached && !m_strRecipient.IsEmpty()) {
    if (m_uiManagerId == 0 || m_uiClassId == 0) return false;
    QyManagerBase* manager = QyApp::FindClassDesc(m_uiManagerId, m_uiClassId);
    if (!manager) return false;
    cached = manager->FindSgByName(m_strRecipient.GetText());
  }
  // An empty name means no recipient, which still counts as success.
  if (m_strRecipient.IsEmpty()) cached.Release();
  return true;
}
