/*
 * Translates an event's messages between stored names and runtime numbers, and sends them.
 * ResolveNames goes from names to numbers and also keeps the handler pointer; WriteNames goes back
 * from numbers to names. Send uses the numbers and the kept handler without any lookup, so names
 * have to be resolved before a message can reach its handler. The Message word is a position in
 * the walk over all managers' handlers, so it shifts when handlers are added or removed before it,
 * whereas the names do not.
 */
#include "engine/scene/QyEventMessageTable.h"

#include <utility>

#include "engine/common/QyStringArray.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyManagerBase.h"
#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageHandlerBase.h"
#include "engine/core/QyMessageManager.h"
#include "engine/core/QySgNode.h"

namespace {

constexpr std::uint32_t kNumberType = QyAttrType(QY_DATATYPE_U32, QY_ATTRKIND_ENUM, QY_ATTRFLAG_NOCOLLECT);
constexpr std::uint32_t kNameType = QyAttrType(QY_DATATYPE_STRING, QY_ATTRKIND_VALUE, QY_ATTRFLAG_SAVED);

// The Message and Param attribute names of each slot.
constexpr const char* kMessageNames[QY_EVENT_SLOT_COUNT] = {"StartSystemMessage", "StartChildMessage",
                                                            "EndSystemMessage", "EndChildMessage"};
constexpr const char* kParamNames[QY_EVENT_SLOT_COUNT] = {"StartSystemParam", "StartChildParam",
                                                          "EndSystemParam", "EndChildParam"};
constexpr const char* kHandlerNameAttributes[QY_EVENT_SLOT_COUNT] = {"m_sMessageIds0", "m_sMessageIds1",
                                                                     "m_sMessageIds2", "m_sMessageIds3"};
constexpr const char* kMessageNameAttributes[QY_EVENT_SLOT_COUNT] = {
    "m_sMessageParams0", "m_sMessageParams1", "m_sMessageParams2", "m_sMessageParams3"};

// The handler at a running index among the handlers of all managers (the
// order `QyFindMessageHandler` counts in), or null.
QyMessageHandlerBase* HandlerAt(std::uint32_t index) {
  std::uint32_t count = 0;
  for (QyManagerBase* manager = QyApp::GetFirstManager(); manager; manager = manager->GetNextManager()) {
    for (QyMessageHandlerBase* handler : manager->GetMessageHandlers()) {
      // Null entries take no index: with handlers A, null, B, index 1 is B.
      if (!handler) continue;
      if (count == index) return handler;
      ++count;
    }
  }
  return nullptr;
}

// The class's attribute of that name, searched up the class chain.
QyAttribute* FindClassAttribute(QyClassDesc* desc, const char* name) {
  // Starts at the class itself, so its own attribute wins over one of the same name in a parent
  // class.
  for (; desc; desc = desc->GetParent()) {
    for (QyAttribute* attribute : desc->GetAttributes().GetChildren()) {
      if (attribute && attribute->GetName().EqualsText(name)) return attribute;
    }
  }
  return nullptr;
}

}  // namespace

// Clamps the count to the array size, which keeps every loop over the slots in bounds: 7 becomes
// 4, 2 stays 2.
QyEventMessageTable::QyEventMessageTable(std::uint32_t slotCount)
    : m_uiSlotCount(slotCount < QY_EVENT_SLOT_COUNT ? slotCount : QY_EVENT_SLOT_COUNT) {}

void QyEventMessageTable::AddNumberAttributes(QyAttributeList* attributes, std::uint32_t slot) {
  attributes->AddValue(kMessageNames[slot], kNumberType, &m_auiMessage[slot]);
  attributes->AddValue(kParamNames[slot], kNumberType, &m_auiParam[slot]);
}

void QyEventMessageTable::AddNameAttributes(QyAttributeList* attributes) {
  for (std::uint32_t slot = 0; slot < m_uiSlotCount; ++slot)
    attributes->AddValue(kHandlerNameAttributes[slot], kNameType, &m_aHandlerName[slot]);
  for (std::uint32_t slot = 0; slot < m_uiSlotCount; ++slot)
    attributes->AddValue(kMessageNameAttributes[slot], kNameType, &m_aMessageName[slot]);
}

void QyEventMessageTable::ResolveNames() {
  for (std::uint32_t slot = 0; slot < m_uiSlotCount; ++slot) {
    std::uint32_t index = 0;
    QyMessageHandlerBase* handler = QyFindMessageHandler(m_aHandlerName[slot], &index);
    // Stored even when null, so a failed lookup cannot leave the handler of an earlier one in
    // place.
    m_apHandler[slot] = handler;
    if (!handler) continue;
    m_auiMessage[slot] = index;
    m_auiParam[slot] = handler->FindMessage(m_aMessageName[slot]);
  }
}

void QyEventMessageTable::WriteNames() {
  for (std::uint32_t slot = 0; slot < m_uiSlotCount; ++slot) {
    // Uses the Message word, not the kept handler, because the word may have been changed through
    // SetMessage or its attribute since the last resolve.
    const QyMessageHandlerBase* handler = HandlerAt(m_auiMessage[slot]);
    if (!handler) {
      m_aHandlerName[slot] = QyString();
      m_aMessageName[slot] = QyString();
      continue;
    }
    m_aHandlerName[slot] = handler->GetName();
    // The bound also covers a handler without messages, where even Param 0 has no record to read.
    m_aMessageName[slot] = m_auiParam[slot] < handler->GetMessageCount()
                               ? handler->GetMessageRecord(m_auiParam[slot]).m_strName
                               : QyString();
  }
}

void QyEventMessageTable::RefreshChoices(QyClassDesc* desc) {
  for (std::uint32_t slot = 0; slot < m_uiSlotCount; ++slot) {
    if (QyAttribute* message = FindClassAttribute(desc, kMessageNames[slot])) {
      // The lists are filled by appending, so without the clear a second refresh would show each
      // choice twice.
      message->GetTexts().Clear();
      QyListMessageHandlers(message->GetTexts());
    }
    if (QyAttribute* param = FindClassAttribute(desc, kParamNames[slot])) {
      param->GetTexts().Clear();
      // The choices follow the Message word as it stands before the resolve at the end of this
      // method.
      if (const QyMessageHandlerBase* handler = HandlerAt(m_auiMessage[slot]))
        handler->ListMessageNames(param->GetTexts());
    }
  }
  // Besides the handlers this rewrites both words of every slot whose stored handler name is
  // found, so there the names win over numbers that were not written back with WriteNames.
  ResolveNames();
}

void QyEventMessageTable::Send(std::uint32_t slot, QyNodeBase* target, QyNodeBase* source) const {
  if (m_auiParam[slot] == 0) return;
  QyMessage message;
  message.SetDueSeconds(0);
  message.SetDueOffset(0.0f);
  message.SetTarget(target);
  message.SetCondition(source);
  message.SetHandler(m_apHandler[slot]);
  // For example, Message 3 and Param 5 pack to 0x0003000A: 3 in the high half, 5 * 2 = 10 in the
  // low half.
  message.SetPackedWord(PackWord(m_auiMessage[slot], m_auiParam[slot]));
  QySendMessage(message);
}

void QyEventMessageTable::SendToChildren(std::uint32_t slot, QySgNode* event) const {
  // Send would drop a Param of 0 as well; testing it here saves walking the children for nothing.
  if (m_auiParam[slot] == 0 || !event) return;
  // Each child is held while it receives its message: a receiver may change
  // the tree.
  QyNodePtr child(event->GetFirstChild());
  while (child) {
    Send(slot, child.Get(), event);
    // Read only after the send, so the walk follows the sibling order the receiver left behind.
    // `next` takes hold before `child` lets go of the current node.
    QyNodePtr next(static_cast<QySgNode*>(child.Get())->GetNextSibling());
    child = std::move(next);
  }
}
