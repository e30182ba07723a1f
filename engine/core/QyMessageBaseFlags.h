#pragma once
// The message table shared by the "BASEIN" and "BASEOUT" handlers.

#include <cstdint>

class QyMessage;
class QyMessageHandlerBase;

/// Appends the eight base-flag message names and values: "INVALID" = 0,
/// "ENABLE" = 11, "ENABLE_ACTIVEUPDATE" = 12, "ENABLE_ACTIVERENDER" = 13,
/// "ENABLE_ACTIVEUPDATE_ACTIVERENDER" = 14, "ACTIVEUPDATE" = 15,
/// "ACTIVERENDER" = 16, "ACTIVEUPDATE_ACTIVERENDER" = 17.
void QyAddBaseFlagMessageNames(QyMessageHandlerBase& handler);

/// The base-flag bits that the message's entry of the handler's table names
/// (11 enabled 0x1, 12 0x101, 13 0x81, 14 0x181, 15 0x100, 16 0x80, 17
/// 0x180); 0 for other values and for an index beyond the table.
std::uint32_t QyBaseFlagMessageBits(const QyMessageHandlerBase& handler, const QyMessage& message);
