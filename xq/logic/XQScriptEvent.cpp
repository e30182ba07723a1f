/*
 * Tracks whether an event is waiting and how many objects saw it, and holds one core pointer
 * shared by the events.
 */
#include "xq/logic/XQScriptEvent.h"

#include "xq/util/XQFatalError.h"

XQLogicCore* XQScriptEvent::ms_ptrLogicCore = nullptr;

// Raising an event that already waits restarts its count from 0.
void XQScriptEvent::Trigger() {
  m_isEventWaiting = 1;
  m_numObjectsSeenEvent = 0;
}

bool XQScriptEvent::ObjectsSeen(std::uint32_t n) {
  XQ_ASSERT(m_isEventWaiting);
  m_numObjectsSeenEvent += n;
  return true;
}

void XQScriptEvent::OnDone() {
  m_isEventWaiting = 0;
  m_numObjectsSeenEvent = 0;
}

void XQScriptEvent::SetLogicCore(XQLogicCore* ptrLogicCore) {
  XQ_ASSERT(ptrLogicCore);
  XQ_ASSERT(!ms_ptrLogicCore);
  ms_ptrLogicCore = ptrLogicCore;
}

XQLogicCore* XQScriptEvent::GetLogicCore() {
  XQ_ASSERT(ms_ptrLogicCore);
  return ms_ptrLogicCore;
}
