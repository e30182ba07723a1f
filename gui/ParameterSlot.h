#pragma once
// An empty-message slot that calls its owner with a fixed parameter.

#include "gui/Slot.h"

namespace Gui {

/// Ignores the message and calls the owner's handler with the parameter fixed
/// at construction ("Show" and "Hide" share one handler). Registered at
/// construction.
template <typename Owner, typename P>
class ParameterSlot : public Slot<MessageEmpty> {
 public:
  using Handler = void (Owner::*)(P);

  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&Slot<MessageEmpty>::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  ParameterSlot(EventManager* manager, const char* owner, const char* name, Owner* object, Handler handler,
                P parameter)
      : m_pObject(object), m_handler(handler), m_parameter(parameter) {
    Register(manager, owner, name);
  }

  void Invoke(MessageEmpty& /*message*/) override { (m_pObject->*m_handler)(m_parameter); }

 private:
  Owner* m_pObject;
  Handler m_handler;
  P m_parameter;
};

}  // namespace Gui
