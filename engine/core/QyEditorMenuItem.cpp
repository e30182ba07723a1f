#include "engine/core/QyEditorMenuItem.h"

QyEditorMenuItem::QyEditorMenuItem() {
  m_aChildren.Reserve(16);
}

QyEditorMenuItem::~QyEditorMenuItem() = default;

void QyEditorMenuItem::SetCreation(const QyEditorMenuItemDesc& description) {
  if (!m_pCreation) m_pCreation = std::make_unique<QyMessage>();
  m_pCreation->SetHandler(nullptr);
  m_pCreation->SetPackedWord(
      QyMessage::Pack(description.handlerIndex, description.messageIndex, description.flag));
  m_uiParameter = description.parameter;
}

QyEditorMenuItem* QyEditorMenuItem::AddItem(const QyEditorMenuItemDesc& description) {
  auto* item = new QyEditorMenuItem();
  item->SetLabel(description.label);
  item->SetCreation(description);
  item->m_uiValue = description.value;
  m_aChildren.Add(item);
  return item;
}
