#include "game/interface/ZORPlayerScriptEvent.h"

ZORPlayerScriptEvent& ZORPlayerScriptEvent::Instance() {
  static ZORPlayerScriptEvent event;
  return event;
}

void ZORPlayerScriptEvent::Trigger(std::int32_t actionId, const char* interactor, const char* target) {
  m_actionId = actionId;
  // A chosen action on an object: the plain kind of interaction.
  m_kind = 1;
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
  m_kind = 0;
  m_mode = 0;
  m_item.clear();
  m_secondItem.clear();
  m_interactor.clear();
  m_target.clear();
  m_booked = false;
  OnDone();
}
