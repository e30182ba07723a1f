/*
 * Enters a signal into its manager once owner and name are set, and removes it under the same
 * stored owner.
 */
#include "gui/SignalBase.h"

#include "gui/EventManager.h"

namespace Gui {

SignalBase::SignalBase(EventManager* manager, const char* owner, const char* name)
    : m_pEventManager(manager), m_owner(owner), m_name(name) {
  if (m_pEventManager) m_pEventManager->AddSignal(m_owner, this);
}

SignalBase::~SignalBase() {
  if (m_pEventManager) m_pEventManager->RemoveSignal(m_owner, this);
}

}  // namespace Gui
