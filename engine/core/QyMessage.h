#pragma once
// The timed message a node receives.

#include <cstdint>

#include "engine/core/QyNodePtr.h"

class QyMessageHandlerBase;

/// A node message: a target, an optional condition node, an optional handler
/// that gives it its meaning, a due time and a packed code word. A message
/// made by the constructor has every field zero (offset 0.0, no nodes).
///
/// The packed word holds a flag (bit 0), the message index within its
/// handler's table (bits 1-15) and the handler index (bits 16-31, the
/// handler's place among the handlers of all managers, see
/// `QyFindMessageHandler`). A node that receives a message without a handler
/// object reads the handler index as the message type and the message index
/// as its value.
///
/// Copying copies every field; the copy holds references of its own to target
/// and condition. One thread at a time.
class QyMessage {
 public:
  QyMessage() = default;

  /// Releases target and condition, clears the handler and the first of the
  /// two spare words; every other field is kept.
  void Reset() {
    m_ptrTarget.Release();
    m_ptrCondition.Release();
    m_pHandler = nullptr;
    m_uiWord1 = 0;
  }

  /// Whole seconds of the due time.
  std::uint32_t GetDueSeconds() const { return m_uiDueSeconds; }
  void SetDueSeconds(std::uint32_t seconds) { m_uiDueSeconds = seconds; }
  /// Seconds added to the due seconds; negative means "deliver at once".
  float GetDueOffset() const { return m_fDueOffset; }
  void SetDueOffset(float offset) { m_fDueOffset = offset; }
  /// The due time as one float: float(due seconds + due offset).
  float GetDueTime() const { return static_cast<float>(m_uiDueSeconds) + m_fDueOffset; }

  /// The node that receives the message, or null.
  QyNodeBase* GetTarget() const { return m_ptrTarget.Get(); }
  void SetTarget(QyNodeBase* target) { m_ptrTarget.Reset(target); }
  /// The node asked whether a queued message may be delivered, or null.
  QyNodeBase* GetCondition() const { return m_ptrCondition.Get(); }
  void SetCondition(QyNodeBase* condition) { m_ptrCondition.Reset(condition); }

  /// The handler that gives the message its meaning, or null.
  QyMessageHandlerBase* GetHandler() const { return m_pHandler; }
  void SetHandler(QyMessageHandlerBase* handler) { m_pHandler = handler; }

  /// The two spare words; `Reset` clears the first.
  std::uint32_t GetWord1() const { return m_uiWord1; }
  void SetWord1(std::uint32_t word) { m_uiWord1 = word; }
  std::uint32_t GetWord2() const { return m_uiWord2; }
  void SetWord2(std::uint32_t word) { m_uiWord2 = word; }

  std::uint32_t GetPackedWord() const { return m_uiPacked; }
  void SetPackedWord(std::uint32_t packed) { m_uiPacked = packed; }
  /// Bit 0 of the packed word.
  bool IsFlagged() const { return (m_uiPacked & 1u) != 0; }
  /// Bits 1-15 of the packed word.
  std::uint32_t GetMessageIndex() const { return (m_uiPacked >> 1) & 0x7FFFu; }
  /// Bits 16-31 of the packed word.
  std::uint32_t GetHandlerIndex() const { return m_uiPacked >> 16; }

  std::uint32_t GetParameter() const { return m_uiParameter; }
  void SetParameter(std::uint32_t parameter) { m_uiParameter = parameter; }

  /// The packed word for a handler index, message index and flag.
  static constexpr std::uint32_t Pack(std::uint32_t handlerIndex, std::uint32_t messageIndex, bool flag) {
    return (handlerIndex << 16) | ((messageIndex & 0x7FFFu) << 1) | (flag ? 1u : 0u);
  }

 private:
  std::uint32_t m_uiDueSeconds = 0;
  float m_fDueOffset = 0.0f;
  QyNodePtr m_ptrTarget;
  QyNodePtr m_ptrCondition;
  QyMessageHandlerBase* m_pHandler = nullptr;
  std::uint32_t m_uiWord1 = 0;
  std::uint32_t m_uiWord2 = 0;
  std::uint32_t m_uiPacked = 0;
  std::uint32_t m_uiParameter = 0;
};
