#pragma once
// A slot of one message type, and the typed cast to it.

#include "gui/Messages.h"
#include "gui/SlotBase.h"

namespace Gui {

/// A slot that takes messages of type M; the handler may answer in the message.
template <typename M>
class Slot : public SlotBase {
 public:
  static const RTTInfo& StaticRTTInfo() {
    static const RTTInfo record(&SlotBase::StaticRTTInfo());
    return record;
  }
  const RTTInfo& GetRTTInfo() const override { return StaticRTTInfo(); }

  virtual void Invoke(M& message) = 0;
};

/// The slot as a `Slot<M>` when its type chain holds it, else null.
template <typename M>
Slot<M>* AsSlot(SlotBase* slot) {
  return IsKindOf(slot, Slot<M>::StaticRTTInfo()) ? static_cast<Slot<M>*>(slot) : nullptr;
}

}  // namespace Gui
