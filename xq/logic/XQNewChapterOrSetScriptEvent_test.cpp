/*
 * Checks both ends of the event's completion: the flag is cleared without waking a watching
 * process, and a missing flag is fatal. Both tests use the same single instance, each with a logic
 * of its own.
 */
#include "xq/logic/XQNewChapterOrSetScriptEvent.h"

#include <gtest/gtest.h>

#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQScriptEventManager.h"
#include "xq/logic/XQStateVariables.h"

namespace {

TEST(XQNewChapterOrSetScriptEventTest, CompletionClearsTheFlagWithoutWakingWatchers) {
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  logic.AddScope("globals", "{global}\r\n\tB:\tis_new_chapter_or_set = TRUE\r\n{\\global}\r\n");
  logic.Core().AddProcess("watcher");
  XQEventGenerator& events = *logic.Core().GetEventGenerator();
  // Process 0 is the watcher; without this registration the test for no pending event would prove
  // nothing.
  events.RegisterVariableEvent(0, "global", "is_new_chapter_or_set");
  XQStateVariables& vars = *logic.Core().GetStateVariables();

  XQNewChapterOrSetScriptEvent& event = XQNewChapterOrSetScriptEvent::GetInstance();
  EXPECT_EQ(&event, &XQNewChapterOrSetScriptEvent::GetInstance());
  XQScriptEventManager& manager = *logic.Core().GetScriptEventManager();
  manager.AddEvent(&event);
  event.Trigger();
  manager.Update(1);
  EXPECT_EQ(event.IsEventWaiting(), 0);
  EXPECT_FALSE(vars.GetBoolean("global", "is_new_chapter_or_set"));
  EXPECT_FALSE(events.TakePendingEvent(0));
  EXPECT_EQ(vars.GetSuppressChangeEvents(), 0);

  // Change events flow again afterwards.
  const std::int32_t on = 1;
  // The same kind of write without suppression does reach the watcher, which shows that the
  // earlier silence came from the suppression.
  vars.SetValue("global", "is_new_chapter_or_set", XQ_NDT_BOOLEAN, &on, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_TRUE(events.TakePendingEvent(0));
}

// No scope is added, so the write of the flag fails, yet the event is no longer waiting because
// its reset came before.
TEST(XQNewChapterOrSetScriptEventTest, MissingFlagVariableIsFatal) {
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  XQNewChapterOrSetScriptEvent& event = XQNewChapterOrSetScriptEvent::GetInstance();
  event.Trigger();
  EXPECT_THROW(event.OnDone(), QyFatalException);
  EXPECT_EQ(event.IsEventWaiting(), 0);
}

}  // namespace
