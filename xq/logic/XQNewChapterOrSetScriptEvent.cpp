/*
 * Finishes the chapter or set change event and lowers its flag in the state variables.
 */
#include "xq/logic/XQNewChapterOrSetScriptEvent.h"

#include "xq/logic/XQLogicCore.h"
#include "xq/logic/XQStateVariables.h"

void XQNewChapterOrSetScriptEvent::OnDone() {
  // The base goes first, so the event has stopped waiting even if the write below is fatal.
  XQScriptEvent::OnDone();
  XQStateVariables* vars = GetLogicCore()->GetStateVariables();
  vars->SetSuppressChangeEvents(1);
  const std::int32_t value = 0;
  vars->SetValue("global", "is_new_chapter_or_set", XQ_NDT_BOOLEAN, &value, XQNDS_NOT_AN_ARRAY, nullptr,
                 true);
  vars->SetSuppressChangeEvents(0);
}

XQNewChapterOrSetScriptEvent& XQNewChapterOrSetScriptEvent::GetInstance() {
  static XQNewChapterOrSetScriptEvent instance;
  return instance;
}
