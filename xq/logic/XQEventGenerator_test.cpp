/*
 * Drives the core's event generator with three processes and two small scopes, reporting changes
 * by absolute id and then asking each process for its pending event. The fixture's reporter turns
 * fatal errors into exceptions, which the failure tests catch.
 */
#include "xq/logic/XQEventGenerator.h"

#include <gtest/gtest.h>

#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQStateVariables.h"

namespace {

class XQEventGeneratorTest : public ::testing::Test {
 protected:
  XQEventGeneratorTest() {
    // The lower scope holds "global"."a" and "b" as ids 0 and 1, so "obj"."c" in the scope added
    // next becomes id 2.
    logic.AddScope("globals", "{global}\r\n\tI:\ta = 1\r\n\tI:\tb = 2\r\n{\\global}\r\n");
    logic.AddScope("section", "{obj}\r\n\tI:\tc = 3\r\n{\\obj}\r\n");
    Events().SetNumLogicObjects(3);
  }
  XQEventGenerator& Events() { return *logic.Core().GetEventGenerator(); }

  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
};

TEST_F(XQEventGeneratorTest, ChangesReachTheRecordsThatWatchTheVariable) {
  Events().RegisterVariableEvent(0, "global", "b");
  Events().RegisterVariableEvent(2, "obj", "c");
  Events().RegisterVariableEvent(2, "global", "b");
  EXPECT_EQ(Events().GetRecord(2).GetVarId(0), 2);  // absolute id: two values in the scope below
  Events().VariableChanged(0);                      // "global"."a": nobody watches it
  EXPECT_FALSE(Events().TakePendingEvent(0));
  Events().VariableChanged(2);
  EXPECT_FALSE(Events().TakePendingEvent(0));  // id 2 is "obj"."c"
  EXPECT_TRUE(Events().TakePendingEvent(2));
  Events().VariableChanged(1);  // "global"."b"
  // Process 0 is pending from the change of id 1, but the object event makes the next take return
  // false and drop the mark. That is why a fresh change is needed after ClearObjectEvent.
  Events().SetObjectEvent(0);
  EXPECT_FALSE(Events().TakePendingEvent(0));
  Events().ClearObjectEvent(0);
  Events().VariableChanged(1);
  EXPECT_TRUE(Events().TakePendingEvent(0));
  EXPECT_FALSE(Events().TakePendingEvent(1));

  // Process 2 also watches "global"."b", so one registration remains.
  Events().UnregisterVariableEvent(2, "obj", "c");
  EXPECT_EQ(Events().GetRecord(2).GetNumVarRegistrations(), 1u);
  Events().SetNumLogicObjects(3);  // a new table drops every registration
  EXPECT_EQ(Events().GetRecord(0).GetNumVarRegistrations(), 0u);
}

// Each row is one call that must fail, with the text its report has to contain.
TEST_F(XQEventGeneratorTest, FailureTable) {
  struct Case {
    std::uint32_t processID;
    const char* object;
    const char* variable;
    bool registering;
    const char* message;
  } cases[] = {
      {0, "global", "zz", true, "Variable 'global.zz' not found registering for event"},
      {0, "nobody", "a", false, "Variable 'nobody.a' not found unregistering for event"},
      {3, "global", "a", true, "processID < m_numLogicObjects"},
      {0, "", "a", true, "strlen( ownerEventVariable ) > 0"},
      {0, "global", "", false, "strlen( nameEventVariable ) > 0"},
  };
  for (const Case& c : cases) {
    try {
      if (c.registering) {
        Events().RegisterVariableEvent(c.processID, c.object, c.variable);
      } else {
        Events().UnregisterVariableEvent(c.processID, c.object, c.variable);
      }
      // Reached only when the call above did not throw.
      ADD_FAILURE() << c.message;
    } catch (const QyFatalException& e) {
      // Looks for the text inside the report, so a row can hold just the asserted expression.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // With three records the valid ids are 0 to 2, so 3 is the first one out of range.
  EXPECT_THROW(Events().TakePendingEvent(3), QyFatalException);
  EXPECT_THROW(Events().SetObjectEvent(3), QyFatalException);
}

TEST_F(XQEventGeneratorTest, OneGeneratorAtATime) {
  EXPECT_EQ(XQEventGenerator::GetStateVars(), logic.Core().GetStateVariables());
  // The core's own generator already holds the static pointers, so the first assert throws. A
  // constructor that throws runs no destructor, and the pointers of the living generator stay as
  // they were.
  EXPECT_THROW(XQEventGenerator(logic.Core().GetScriptVM(), logic.Core().GetStateVariables()),
               QyFatalException);
}

}  // namespace
