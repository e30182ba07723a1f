/*
 * Checks the timing and stopping of scripts by running short texts against two test functions in
 * group T. Mark adds its first parameter to g_calls, so the order of statements can be compared,
 * and Stop reaches the machine through g_machine. The fixture sets both globals afresh for each
 * test.
 */
#include "gui/GYMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/GYScript.h"
#include "tests/support/GuiLogRecorder.h"

namespace {

std::vector<std::string> g_calls;
Gui::GYMachine* g_machine = nullptr;

std::int32_t Mark(Gui::GYCallBlock& call) {
  g_calls.push_back(call.params.GetCount() ? call.params[0]->GetString() : "");
  EXPECT_NE(call.script, nullptr);
  return 0;
}

std::int32_t Stop(Gui::GYCallBlock& /*call*/) {
  g_machine->StopAll();
  return 0;
}

const Gui::GYFunction kTable[] = {{"Mark", &Mark}, {"Stop", &Stop}};

class GYMachineTest : public ::testing::Test {
 protected:
  GYMachineTest() {
    g_calls.clear();
    g_machine = &machine;
    machine.AddFunctionGroup(kTable, 2, "T");
  }
  GuiLogRecorder log;
  Gui::GYMachine machine;
};

TEST_F(GYMachineTest, EveryPauseLastsFiveSecondsAndScriptsRunInStartOrder) {
  EXPECT_EQ(machine.Execute("T.Mark(\"a1\");sleep(0.5);T.Mark(\"a2\");"), 0u);
  EXPECT_EQ(machine.Execute("T.Mark(\"b1\");sleep();T.Mark(\"b2\");sleep(9);"), 0u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "b1"}));
  EXPECT_EQ(machine.GetRunningCount(), 2u);
  // 4.9 of the 5 seconds leave about 0.1, so nothing runs. The next 0.2 goes past zero, which is
  // clamped, and both scripts wake. The second then sleeps a full 5 seconds again, with no excess
  // carried over.
  machine.Update(4.9f);
  EXPECT_EQ(g_calls.size(), 2u);
  machine.Update(0.2f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  EXPECT_EQ(machine.GetRunningCount(), 1u);
  machine.Update(5.0f);
  EXPECT_EQ(machine.GetRunningCount(), 0u);
  // Without a pause a script ends inside Execute.
  machine.Execute("T.Mark(\"c\");");
  EXPECT_EQ(machine.GetRunningCount(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GYMachineTest, StoppingInsideAnUpdateEndsEveryScriptSafely) {
  machine.Execute("sleep();T.Stop();T.Mark(\"after\");");
  machine.Execute("sleep();T.Mark(\"other\");");
  // The first script wakes and stops everything before its own Mark and before the second script
  // has its turn, so no call is recorded.
  machine.Update(5.0f);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(machine.GetRunningCount(), 0u);
  machine.Execute("sleep();");
  // Outside an update the sleeping script is deleted at once.
  machine.StopAll();
  EXPECT_EQ(machine.GetRunningCount(), 0u);
}

TEST_F(GYMachineTest, AScriptRunsOnlyItsOwnStatements) {
  Gui::GYScript script;
  EXPECT_TRUE(script.Run(1.0f));
  EXPECT_EQ(script.GetStatementCount(), 0u);
}

}  // namespace
