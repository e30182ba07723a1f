#pragma once
// A slot that calls a member function of its owner object.

#include "gui/Slot.h"

namespace Gui {

/// Calls the owner's message handler, or its plain handler (exactly one is
/// set), with each message. Registered at construction.
template <typename Owner, typename M>
class MessageSlot : public Slot<M> {
 public:
  using MessageHandler = void (Owner::*)(M&);
  using PlainHandler = void (Owner::*)();

  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&Slot<M>::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  MessageSlot(EventManager* manager, const char* owner, const char* name, Owner* object,
              MessageHandler handler)
      : m_pObject(object), m_messageHandler(handler) {
    this->Register(manager, owner, name);
  }
  MessageSlot(EventManager* manager, const char* owner, const char* name, Owner* object, PlainHandler handler)
      : m_pObject(object), m_plainHandler(handler) {
    this->Register(manager, owner, name);
  }

  void Invoke(M& message) override {
    if (m_messageHandler) {
      (m_pObject->*m_messageHandler)(message);
    } else if (m_plainHandler) {
      (m_pObject->*m_plainHandler)();
    }
  }

 private:
  Owner* m_pObject;
  MessageHandler m_messageHandler = nullptr;
  PlainHandler m_plainHandler = nullptr;
};

}  // namespace Gui
