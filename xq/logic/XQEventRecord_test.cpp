#include "xq/logic/XQEventRecord.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/ThrowingFatalReporter.h"

namespace {

std::vector<std::int32_t> Ids(const XQEventRecord& record) {
  std::vector<std::int32_t> ids;
  for (std::uint32_t i = 0; i < record.GetNumVarRegistrations(); ++i) ids.push_back(record.GetVarId(i));
  return ids;
}

TEST(XQEventRecordTest, RegistrationTable) {
  // Each step adds (+id) or removes (-id - 1) one id; then the ids that remain.
  struct Case {
    std::vector<std::int32_t> steps;
    std::vector<std::int32_t> expected;
  } cases[] = {
      {{+4, +4}, {4}},                 // a second registration is kept once
      {{+4, +4, -4 - 1}, {}},          // ... and one removal removes it
      {{+1, +2, +3, -2 - 1}, {1, 3}},  // later ids move down
      {{+1, -9 - 1}, {1}},             // an unknown id is ignored
      {{-1 - 1}, {}},                  // removing from an empty record
      {{+0, +7, -0 - 1, +5}, {7, 5}},
  };
  for (const Case& c : cases) {
    XQEventRecord record;
    for (std::int32_t step : c.steps) {
      if (step >= 0) {
        record.AddVariable(step);
      } else {
        record.RemoveVariable(-step - 1);
      }
    }
    EXPECT_EQ(Ids(record), c.expected);
  }
}

TEST(XQEventRecordTest, SeventeenthRegistrationIsFatal) {
  ScopedThrowingFatalReporter reporter;
  XQEventRecord record;
  for (std::int32_t id = 0; id < 16; ++id) record.AddVariable(id * 10);
  record.AddVariable(150);  // registered already: no new slot needed
  try {
    record.AddVariable(999);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "No spare slots registering event 999 for object");
  }
  EXPECT_EQ(record.GetNumVarRegistrations(), 16u);
}

TEST(XQEventRecordTest, PendingAndObjectEventTable) {
  // Changes of ids 3 (registered) or 8 (not), with the object-event flag
  // set or clear at the change and at the test.
  struct Case {
    std::int32_t changedId;
    bool blockedAtChange;
    bool blockedAtTake;
    bool taken;
  } cases[] = {
      {3, false, false, true},
      {8, false, false, false},
      {3, true, false, false},  // ignored while blocked; clearing does not bring it back
      {3, false, true, false},  // pending but blocked at the test: cleared anyway
  };
  for (const Case& c : cases) {
    XQEventRecord record;
    record.AddVariable(3);
    record.SetObjectEvent(c.blockedAtChange);
    record.VariableChanged(c.changedId);
    record.SetObjectEvent(c.blockedAtTake);
    EXPECT_EQ(record.TakePendingEvent(), c.taken) << c.changedId << c.blockedAtChange << c.blockedAtTake;
    EXPECT_EQ(record.IsEventPending(), 0);
    record.SetObjectEvent(false);
    EXPECT_FALSE(record.TakePendingEvent());
  }
}

}  // namespace
