/*
 * Keeps events in fixed slots and completes the waiting ones at each update.
 */
#include "xq/logic/XQScriptEventManager.h"

#include "xq/logic/XQScriptEvent.h"
#include "xq/util/XQFatalError.h"

void XQScriptEventManager::AddEvent(XQScriptEvent* ptrEvent) {
  XQ_ASSERT(ptrEvent);
  if (!ptrEvent) return;
  for (XQScriptEvent*& slot : m_events) {
    if (!slot) {
      slot = ptrEvent;
      return;
    }
  }
  XQFatalError(__FILE__, __LINE__, "Unable to find slot for new specific event");
}

void XQScriptEventManager::Update(std::uint32_t n) {
  for (XQScriptEvent* event : m_events) {
    // An event in two slots completes once: OnDone clears the flag the later slot checks.
    if (event && event->IsEventWaiting() && event->ObjectsSeen(n)) event->OnDone();
  }
}
