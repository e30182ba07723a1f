#pragma once
// The built-in handler that triggers, stops or resets a node.

#include "engine/core/QyMessageHandlerBase.h"

/// "CALLBACK": messages 0-3 "INVALID" = 0, "TRIGGER" = 9, "STOPTRIGGER" = 10, "RESET" = 19, calling the
/// target's `Trigger`, `StopTrigger` or `Reset`; a message without a target, an index beyond the table and
/// other values do nothing.
class QyMessageBaseCallbackHandler : public QyMessageHandlerBase {
 public:
  /// Named "CALLBACK", with its message table.
  QyMessageBaseCallbackHandler();
  void Handle(const QyMessage& message) override;
};
