/*
 * Keeps the names, values and bits of the base-flag messages in one place, so that the setting and
 * the clearing handler agree on what an index means.
 */
#include "engine/core/QyMessageBaseFlags.h"

#include "engine/core/QyMessage.h"
#include "engine/core/QyMessageHandlerBase.h"

void QyAddBaseFlagMessageNames(QyMessageHandlerBase& handler) {
  handler.AddMessageName("INVALID", 0);
  handler.AddMessageName("ENABLE", 11);
  handler.AddMessageName("ENABLE_ACTIVEUPDATE", 12);
  handler.AddMessageName("ENABLE_ACTIVERENDER", 13);
  handler.AddMessageName("ENABLE_ACTIVEUPDATE_ACTIVERENDER", 14);
  handler.AddMessageName("ACTIVEUPDATE", 15);
  handler.AddMessageName("ACTIVERENDER", 16);
  handler.AddMessageName("ACTIVEUPDATE_ACTIVERENDER", 17);
}

// The index is resolved through the handler's table before the value picks the bits. Combined
// values are the OR of the single ones: index 4 holds 14 and gives 0x1 | 0x80 | 0x100 = 0x181.
std::uint32_t QyBaseFlagMessageBits(const QyMessageHandlerBase& handler, const QyMessage& message) {
  const std::uint32_t index = message.GetMessageIndex();
  if (index >= handler.GetMessageCount()) return 0;
  switch (handler.GetMessageRecord(index).m_uiValue) {
    case 11:
      return 0x1;
    case 12:
      return 0x101;
    case 13:
      return 0x81;
    case 14:
      return 0x181;
    case 15:
      return 0x100;
    case 16:
      return 0x80;
    case 17:
      return 0x180;
    default:
      return 0;
  }
}
