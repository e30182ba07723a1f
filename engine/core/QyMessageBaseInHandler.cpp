/*
 * Switches base flags on and leaves those already set alone: a target at 0x80 that receives index
 * 1, ENABLE, ends at 0x81. Messages that yield no bits never reach SetBaseFlags.
 */
#include "engine/core/QyMessageBaseInHandler.h"

#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageBaseFlags.h"
#include "engine/core/QyNodeBase.h"

QyMessageBaseInHandler::QyMessageBaseInHandler() {
  SetName("BASEIN");
  QyAddBaseFlagMessageNames(*this);
}

void QyMessageBaseInHandler::Handle(const QyMessage& message) {
  QyNodeBase* target = message.GetTarget();
  if (!target) return;
  const std::uint32_t bits = QyBaseFlagMessageBits(*this, message);
  if (bits) target->SetBaseFlags(target->GetBaseFlags() | bits);
}
