/*
 * Checks the life cycle of a script event and the slots of its manager. An event counts the
 * objects that see it while it waits and is reset by OnDone; the manager makes both calls from
 * Update. Where an assertion should fire, a scoped reporter turns the fatal error into
 * QyFatalException. The core pointer is static, so a test that builds a logic object depends on
 * the destructor to clear it for the next.
 */
#include "xq/logic/XQScriptEvent.h"

#include <gtest/gtest.h>

#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQScriptEventManager.h"

namespace {

TEST(XQScriptEventTest, TriggerSeenAndDone) {
  ScopedThrowingFatalReporter reporter;
  CountingEvent event;
  EXPECT_THROW(event.ObjectsSeen(1), QyFatalException);  // not raised
  event.Trigger();
  EXPECT_TRUE(event.ObjectsSeen(0));  // complete whatever the count
  EXPECT_TRUE(event.ObjectsSeen(3));
  EXPECT_EQ(event.GetNumObjectsSeenEvent(), 3u);
  event.Trigger();
  EXPECT_EQ(event.GetNumObjectsSeenEvent(), 0u);
  event.OnDone();
  EXPECT_EQ(event.IsEventWaiting(), 0);
}

TEST(XQScriptEventTest, TheCoreIsSetOnceAndTakenBackByItsDestructor) {
  ScopedThrowingFatalReporter reporter;
  {
    ScriptLogic logic;
    EXPECT_EQ(XQScriptEvent::GetLogicCore(), &logic.Core());
    // Refused even though it is the same core: the pointer must be null before it is set.
    EXPECT_THROW(XQScriptEvent::SetLogicCore(&logic.Core()), QyFatalException);
  }
  EXPECT_THROW(XQScriptEvent::GetLogicCore(), QyFatalException);
  ScriptLogic again;
  EXPECT_EQ(XQScriptEvent::GetLogicCore(), &again.Core());
}

TEST(XQScriptEventManagerTest, UpdateCompletesWaitingEventsOnce) {
  XQScriptEventManager manager;
  CountingEvent raisedTwice;
  CountingEvent idle;
  manager.AddEvent(&raisedTwice);
  manager.AddEvent(&idle);
  raisedTwice.Trigger();
  // Raising it again while it still waits adds no second completion.
  raisedTwice.Trigger();
  manager.Update(4);
  EXPECT_EQ(raisedTwice.done, 1);
  EXPECT_EQ(raisedTwice.IsEventWaiting(), 0);
  EXPECT_EQ(idle.done, 0);
  manager.Update(4);
  EXPECT_EQ(raisedTwice.done, 1);
}

TEST(XQScriptEventManagerTest, SlotsFillFromTheLowestAndTheFortyFirstIsFatal) {
  ScopedThrowingFatalReporter reporter;
  XQScriptEventManager manager;
  CountingEvent event;
  manager.AddEvent(&event);
  manager.AddEvent(&event);  // the same event takes a second slot
  EXPECT_EQ(manager.GetEvent(1), &event);
  event.Trigger();
  manager.Update(0);
  EXPECT_EQ(event.done, 1);  // the second slot finds it no longer waiting
  // Slots 0 and 1 are in use, so 38 more calls fill all 40.
  for (std::uint32_t i = 2; i < XQ_MAX_SCRIPT_EVENTS; ++i) manager.AddEvent(&event);
  EXPECT_EQ(manager.GetEvent(XQ_MAX_SCRIPT_EVENTS), nullptr);
  try {
    manager.AddEvent(&event);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Unable to find slot for new specific event");
  }
}

}  // namespace
