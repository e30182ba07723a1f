#pragma once
// The framework's script event of a chapter or set change.

#include "xq/logic/XQScriptEvent.h"

/// Marks a chapter or set change: whoever raises it sets
/// "global"."is_new_chapter_or_set" to true, and its completion sets it back
/// to false without waking the processes that watch it. One instance for the
/// whole run.
class XQNewChapterOrSetScriptEvent : public XQScriptEvent {
 public:
  /// Resets the event, then clears "global"."is_new_chapter_or_set" with the
  /// state variables' change events suppressed.
  void OnDone() override;

  /// The one instance.
  static XQNewChapterOrSetScriptEvent& GetInstance();
};
