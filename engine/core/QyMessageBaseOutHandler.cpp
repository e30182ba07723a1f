/*
 * Switches base flags off and leaves the others alone: a target at 0x181 that receives index 2,
 * which names 0x101, ends at 0x80. Messages that yield no bits never reach SetBaseFlags.
 */
#include "engine/core/QyMessageBaseOutHandler.h"

#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageBaseFlags.h"
#include "engine/core/QyNodeBase.h"

QyMessageBaseOutHandler::QyMessageBaseOutHandler() {
  SetName("BASEOUT");
  QyAddBaseFlagMessageNames(*this);
}

void QyMessageBaseOutHandler::Handle(const QyMessage& message) {
  QyNodeBase* target = message.GetTarget();
  if (!target) return;
  const std::uint32_t bits = QyBaseFlagMessageBits(*this, message);
  if (bits) target->SetBaseFlags(target->GetBaseFlags() & ~bits);
}
