/*
 * Turns a message's table index into one call on its target. The constructor's order fixes the
 * indices, so new entries belong at the end; index 1, for example, yields value 9 and calls
 * Trigger.
 */
#include "engine/core/QyMessageBaseCallbackHandler.h"

#include "engine/core/QyMessage.h"
#include "engine/core/QyNodeBase.h"

QyMessageBaseCallbackHandler::QyMessageBaseCallbackHandler() {
  SetName("CALLBACK");
  // Stays at index 0, which FindMessage returns for an unknown name.
  AddMessageName("INVALID", 0);
  AddMessageName("TRIGGER", 9);
  AddMessageName("STOPTRIGGER", 10);
  AddMessageName("RESET", 19);
}

void QyMessageBaseCallbackHandler::Handle(const QyMessage& message) {
  QyNodeBase* target = message.GetTarget();
  if (!target) return;
  const std::uint32_t index = message.GetMessageIndex();
  if (index >= GetMessageCount()) return;
  switch (GetMessageRecord(index).m_uiValue) {
    case 9:
      target->Trigger();
      break;
    case 10:
      target->StopTrigger();
      break;
    case 19:
      target->Reset();
      break;
    default:
      break;
  }
}
