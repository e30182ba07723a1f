#include "game/interface/ZORPlayerScriptEvent.h"

ZORPlayerScriptEvent& ZORPlayerScriptEvent::Instance() {
  static ZORPlayerScriptEvent event;
  return event;
}

void ZORPlayerScriptEvent::Trigger(std::int32_t actionId, const char* interactor, const char* target) {
  m_actionId = actionId;
  m_interactor = interactor ? interactor : "";
  m_target = target ? target : "";
  XQScriptEvent::Trigger();
}

bool ZORPlayerScriptEvent::ObjectsSeen(std::uint32_t /*n*/) {
  return false;
}

void ZORPlayerScriptEvent::Reset(std::int32_t flag) {
  if (flag == 1 && !m_booked) return;
  m_actionId = 0;
  m_interactor.clear();
  m_target.clear();
  m_booked = false;
  OnDone();
}
