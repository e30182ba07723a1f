#pragma once
// The built-in handler that sets base flags of a node.

#include "engine/core/QyMessageHandlerBase.h"

/// "BASEIN": messages 0-7 "INVALID" = 0, "ENABLE" = 11, "ENABLE_ACTIVEUPDATE" = 12, "ENABLE_ACTIVERENDER" =
/// 13, "ENABLE_ACTIVEUPDATE_ACTIVERENDER" = 14, "ACTIVEUPDATE" = 15, "ACTIVERENDER" = 16,
/// "ACTIVEUPDATE_ACTIVERENDER" = 17. A message ORs the bits its value names (enabled 0x1, active update
/// 0x100, active render 0x80) into the target's base flags; a message without a target, an index beyond the
/// table and other values change nothing.
class QyMessageBaseInHandler : public QyMessageHandlerBase {
 public:
  /// Named "BASEIN", with its message table.
  QyMessageBaseInHandler();
  void Handle(const QyMessage& message) override;
};
