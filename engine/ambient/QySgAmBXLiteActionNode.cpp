/*
 * Plays a one-off flash or rumble by building a device document from the definition and sending
 * it. Trigger builds on first use and resends the same document after that; StopTrigger drops it,
 * so the next build reads whatever the definition holds by then.
 */
#include "engine/ambient/QySgAmBXLiteActionNode.h"

#include "engine/ambient/QyAmBXLiteManager.h"
#include "engine/ambient/QyDefAmBXLiteActionNode.h"
#include "engine/ambient/amBXLite.h"
#include "engine/core/QyClassDesc.h"

QySgAmBXLiteActionNode::QySgAmBXLiteActionNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QySgAmBXLiteActionNode::~QySgAmBXLiteActionNode() {
  amBXL_ReleaseDocument(m_pDocument);
}

QY_DEFINE_CLASS(QySgAmBXLiteActionNode, QySgNode, "QABa", 216, QyAmBXLiteManager::Find())

void QySgAmBXLiteActionNode::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_AMBX_ICON, QY_AMBX_ICON);
}

void QySgAmBXLiteActionNode::CreateAction() {
  // A held document is kept even if the definition has changed since it was built.
  if (m_pDocument) return;
  const auto* definition = dynamic_cast<const QyDefAmBXLiteActionNode*>(GetDefinition());
  if (!definition) return;
  const std::uint32_t locations = definition->GetLocations();
  switch (definition->GetActionType()) {
    case QyDefAmBXLiteActionNode::ACTION_RUMBLE:
      m_pDocument = amBXL_CreateRumbleAction(definition->GetSubType(), locations, definition->GetDuration());
      break;
    case QyDefAmBXLiteActionNode::ACTION_FLASH: {
      const QyVector4& colour = definition->GetValues();
      m_pDocument = amBXL_CreateFlashAction(locations, definition->GetDuration(), definition->GetDuration(),
                                            colour.x, colour.y, colour.z);
      break;
    }
    // Any other type leaves the pointer null, and Trigger then sends nothing.
    default:
      break;
  }
}

int QySgAmBXLiteActionNode::Trigger() {
  const QyAmBXLiteManager* manager = QyAmBXLiteManager::Find();
  if (manager && manager->IsEnabled()) {
    CreateAction();
    if (m_pDocument) amBXL_SendDocumentRecord(m_pDocument);
  }
  // The base call runs even when nothing was sent, so the node still counts as triggered.
  return QySgNode::Trigger();
}

int QySgAmBXLiteActionNode::StopTrigger() {
  amBXL_ReleaseDocument(m_pDocument);
  // Cleared so that neither the destructor nor a second stop releases the same document again.
  m_pDocument = nullptr;
  return QySgNode::StopTrigger();
}
