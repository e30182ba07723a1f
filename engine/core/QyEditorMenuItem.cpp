/*
 * Builds a tree of menu entries, each able to store a packed message that choosing the entry
 * delivers to the menu's owner and then to its own target.
 */
#include "engine/core/QyEditorMenuItem.h"

#include "engine/core/QyNodeBase.h"

QyEditorMenuItem::QyEditorMenuItem() {
  m_aChildren.Reserve(16);
}

QyEditorMenuItem::~QyEditorMenuItem() = default;

void QyEditorMenuItem::SetCreation(const QyEditorMenuItemDesc& description) {
  if (!m_pCreation) m_pCreation = std::make_unique<QyMessage>();
  m_pCreation->Reset();
  m_pCreation->SetPackedWord(
      QyMessage::Pack(description.handlerIndex, description.messageIndex, description.flag));
  m_pCreation->SetParameter(description.parameter);
}

QyEditorMenuItem* QyEditorMenuItem::AddItem(const QyEditorMenuItemDesc& description) {
  auto* item = new QyEditorMenuItem();
  item->SetLabel(description.label);
  item->SetCreation(description);
  item->m_ptrTarget.Reset(description.target);
  // The child array owns the item, so the returned pointer is only borrowed.
  m_aChildren.Add(item);
  return item;
}

void QyEditorMenuItem::Dispatch(QyNodeBase* owner) const {
  if (!m_pCreation) return;
  // Copies: a receiver may clear the menu that holds this entry.
  const QyMessage message = *m_pCreation;
  // A counted copy, so the target survives even if the owner's handler destroys this entry.
  const QyNodePtr target = m_ptrTarget;
  if (owner) owner->HandleMessage(message);
  if (target) target->HandleMessage(message);
}
