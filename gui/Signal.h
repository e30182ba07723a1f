#pragma once
// A signal of one message type.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "gui/GuiArray.h"
#include "gui/Messages.h"
#include "gui/SignalBase.h"
#include "gui/Slot.h"

namespace Gui {

/// Sends messages of type M to its slots: first the slots of type M in
/// connection order, then the empty-message slots connected to it (a signal
/// of another type) with one shared empty message. A handler may connect,
/// disconnect or delete slots of the signal while it sends: the sending walks
/// the connections as they were when it began, skips a slot disconnected or
/// deleted since, and leaves a slot connected meanwhile to later sendings.
/// Main thread only.
template <typename M>
class Signal : public SignalBase {
 public:
  Signal(EventManager* manager, const char* owner, const char* name) : SignalBase(manager, owner, name) {
    m_typed.Grow(1);
    m_any.Grow(1);
  }
  ~Signal() override {
    for (SendFrame* frame = m_pSending; frame; frame = frame->outer) frame->destroyed = true;
    for (std::uint32_t i = 0; i < m_typed.GetCount(); ++i) m_typed[i].slot->RemoveSignal(this);
    for (std::uint32_t i = 0; i < m_any.GetCount(); ++i) m_any[i].slot->RemoveSignal(this);
  }

  bool Connect(SlotBase* slot) override {
    if (Slot<M>* typed = AsSlot<M>(slot)) {
      m_typed.Append(Connection<M>{typed, m_nextSerial++});
    } else if (Slot<MessageEmpty>* any = AsSlot<MessageEmpty>(slot)) {
      m_any.Append(Connection<MessageEmpty>{any, m_nextSerial++});
    } else {
      return false;
    }
    slot->AddSignal(this);
    return true;
  }

  void Disconnect(SlotBase* slot) override {
    RemoveFirst(m_typed, slot);
    RemoveFirst(m_any, slot);
    ++m_removals;
    if (slot) slot->RemoveSignal(this);
  }

  void DisconnectAll() override {
    while (m_typed.GetCount() > 0) {
      SlotBase* slot = m_typed[0].slot;
      m_typed.RemoveAt(0);
      slot->RemoveSignal(this);
    }
    while (m_any.GetCount() > 0) {
      SlotBase* slot = m_any[0].slot;
      m_any.RemoveAt(0);
      slot->RemoveSignal(this);
    }
    ++m_removals;
  }

  /// Sends `message` (the slots may answer in it).
  void Send(M& message) {
    SendFrame frame{m_pSending};
    m_pSending = &frame;
    const std::uint32_t removals = m_removals;
    const Snapshot<M> typed(m_typed);
    for (std::uint32_t i = 0; i < typed.count && !frame.destroyed; ++i) {
      if (m_removals != removals && !IsConnected(m_typed, typed[i])) continue;
      typed[i].slot->Invoke(message);
    }
    if constexpr (!std::is_same_v<M, MessageEmpty>) {
      if (!frame.destroyed && m_any.GetCount() > 0) {
        const Snapshot<MessageEmpty> any(m_any);
        for (std::uint32_t i = 0; i < any.count && !frame.destroyed; ++i) {
          if (m_removals != removals && !IsConnected(m_any, any[i])) continue;
          any[i].slot->Invoke(SharedEmpty());
        }
      }
    }
    // Only the destructor marks a frame: a destroyed signal is not touched,
    // and a living one takes the frame out of its chain here.
    // NOLINTNEXTLINE(clang-analyzer-core.StackAddressEscape)
    if (!frame.destroyed) m_pSending = frame.outer;
  }

  /// Sends a fresh empty message.
  void EmitEmpty() requires std::is_same_v<M, MessageEmpty> {
    MessageEmpty message;
    Send(message);
  }

  std::uint32_t GetSlotCount() const { return m_typed.GetCount() + m_any.GetCount(); }

 private:
  // Left uninitialised by default: the snapshots fill what they use.
  template <typename N>
  struct Connection {
    Slot<N>* slot;
    std::uint32_t serial;
    friend bool operator==(const Connection& a, const Connection& b) {
      return a.slot == b.slot && a.serial == b.serial;
    }
  };

  // The connections as they were when a sending began.
  template <typename N>
  struct Snapshot {
    static constexpr std::uint32_t kInline = 8;
    explicit Snapshot(const GuiArray<Connection<N>>& list) : count(list.GetCount()) {
      if (count > kInline) spill.resize(count);
      Connection<N>* out = count > kInline ? spill.data() : inline_;
      for (std::uint32_t i = 0; i < count; ++i) out[i] = list[i];
    }
    const Connection<N>& operator[](std::uint32_t i) const { return count > kInline ? spill[i] : inline_[i]; }
    std::uint32_t count;
    Connection<N> inline_[kInline];
    std::vector<Connection<N>> spill;
  };

  // One sending in progress; marked when the signal is destroyed during it.
  struct SendFrame {
    SendFrame* outer;
    bool destroyed = false;
  };

  template <typename N>
  static void RemoveFirst(GuiArray<Connection<N>>& list, const SlotBase* slot) {
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
      if (list[i].slot == slot) {
        list.RemoveAt(i);
        return;
      }
    }
  }

  template <typename N>
  static bool IsConnected(const GuiArray<Connection<N>>& list, const Connection<N>& connection) {
    return list.IndexOf(connection) >= 0;
  }

  static MessageEmpty& SharedEmpty() {
    static MessageEmpty empty;
    return empty;
  }

  GuiArray<Connection<M>> m_typed;
  GuiArray<Connection<MessageEmpty>> m_any;
  std::uint32_t m_nextSerial = 1;
  std::uint32_t m_removals = 0;
  SendFrame* m_pSending = nullptr;
};

}  // namespace Gui
