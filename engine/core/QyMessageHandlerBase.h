#pragma once
// Gives node messages their meaning.

class QyMessage;

/// A message handler. Its one operation receives the messages that name it.
class QyMessageHandlerBase {
 public:
  virtual ~QyMessageHandlerBase() = default;

  /// Receives a message; the base does nothing.
  virtual void Handle(const QyMessage& /*message*/) {}
};
