#include "gui/SlotBase.h"

#include "gui/EventManager.h"
#include "gui/SignalBase.h"

namespace Gui {

SlotBase::~SlotBase() {
  // Every entry is undone, a signal connected twice twice: each Disconnect
  // takes one entry of that signal out of this list.
  while (m_signals.GetCount() > 0) {
    const std::uint32_t before = m_signals.GetCount();
    m_signals[0]->Disconnect(this);
    if (m_signals.GetCount() == before) m_signals.RemoveAt(0);
  }
  if (m_pEventManager) m_pEventManager->RemoveSlot(m_owner, this);
}

void SlotBase::Register(EventManager* manager, const char* owner, const char* name) {
  m_pEventManager = manager;
  m_owner.Assign(owner);
  m_name.Assign(name);
  if (m_signals.GetCapacity() == 0) m_signals.Grow(1);
  if (m_pEventManager) m_pEventManager->AddSlot(m_owner, this);
}

}  // namespace Gui
