#pragma once
// The timed message a node receives.

#include <cstdint>

class QyMessageHandlerBase;

/// A node message. A message made by the constructor has every field zero.
///
/// The packed word holds a flag (bit 0), the message index within its
/// handler's table (bits 1-15) and the handler index (bits 16-31). A node
/// that receives a message without a handler object reads the handler index
/// as the message type and the message index as its value.
class QyMessage {
 public:
  QyMessage() = default;

  /// The handler that gives the message its meaning, or null.
  QyMessageHandlerBase* GetHandler() const { return m_pHandler; }
  void SetHandler(QyMessageHandlerBase* handler) { m_pHandler = handler; }

  std::uint32_t GetPackedWord() const { return m_uiPacked; }
  void SetPackedWord(std::uint32_t packed) { m_uiPacked = packed; }
  /// Bit 0 of the packed word.
  bool IsFlagged() const { return (m_uiPacked & 1u) != 0; }
  /// Bits 1-15 of the packed word.
  std::uint32_t GetMessageIndex() const { return (m_uiPacked >> 1) & 0x7FFFu; }
  /// Bits 16-31 of the packed word.
  std::uint32_t GetHandlerIndex() const { return m_uiPacked >> 16; }

  /// The packed word for a handler index, message index and flag.
  static constexpr std::uint32_t Pack(std::uint32_t handlerIndex, std::uint32_t messageIndex, bool flag) {
    return (handlerIndex << 16) | ((messageIndex & 0x7FFFu) << 1) | (flag ? 1u : 0u);
  }

 private:
  QyMessageHandlerBase* m_pHandler = nullptr;
  std::uint32_t m_uiPacked = 0;
};
