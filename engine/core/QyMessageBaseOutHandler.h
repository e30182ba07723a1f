#pragma once
// The built-in handler that clears base flags of a node.

#include "engine/core/QyMessageHandlerBase.h"

/// "BASEOUT": the same eight names and values as "BASEIN"; a message clears the bits its value names from the
/// target's base flags.
class QyMessageBaseOutHandler : public QyMessageHandlerBase {
 public:
  /// Named "BASEOUT", with its message table.
  QyMessageBaseOutHandler();
  void Handle(const QyMessage& message) override;
};
