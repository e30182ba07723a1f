// The sequence and sync-group script functions: starting a sequence,
// stepping through it in its loop mode, waiting for the sync group, and
// stopping it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"

namespace {

using Params = RowParams;

enum SequenceRow : std::int32_t {
  kNextAction = 203,
  kStartSequence = 204,
  kWaitForSequence = 205,
  kStopLeaving = 207,
  kCreateSyncGroup1 = 208,
  kCreateSyncGroup3 = 210,
  kStopSequence = 217,
};

// The code of every object starts at 10; action offsets are from there.
constexpr std::int32_t kObjcodeOffset = 10;

// An object's sequences: "three" (actions at 4, 8 and 12), "one" (at 4),
// "quick" (at 4 and at 6 without waiting for the group), "floats" (not
// integers), "single" (an integer, not an array), and "gone" (no list).
std::string SequencingObject(const std::string& name, std::int32_t group) {
  return GameObjectBlock(
      name,
      "\tS[6]:\tseq_names\r\n\t\t[0] = \"three\"\r\n\t\t[1] = \"one\"\r\n\t\t[2] = \"quick\"\r\n"
      "\t\t[3] = \"floats\"\r\n\t\t[4] = \"single\"\r\n\t\t[5] = \"gone\"\r\n"
      "\tI[3]:\tthree\r\n\t\t[0] = 4\r\n\t\t[1] = 8\r\n\t\t[2] = 12\r\n"
      "\tI[1]:\tone\r\n\t\t[0] = 4\r\n"
      "\tI[2]:\tquick\r\n\t\t[0] = 4\r\n\t\t[1] = -6\r\n"
      "\tF[2]:\tfloats\r\n\t\t[0] = 4.0\r\n\t\t[1] = 8.0\r\n"
      "\tI:\tsingle = 4\r\n"
      "\tI:\tobjcode_offset = " +
          std::to_string(kObjcodeOffset) +
          "\r\n\tI:\tseq_idx = -1\r\n\tI:\tseq_action_idx = -1\r\n\tI:\tseq_loop_mode = 0\r\n"
          "\tI:\tseq_sync_grp_id = " +
          std::to_string(group) + "\r\n\tB:\tseq_sync_ready = FALSE\r\n");
}

}  // namespace

class ZORSequenceFunctionsTest : public ::testing::Test {
 protected:
  ZORSequenceFunctionsTest() : code(64, 0) {
    for (std::uint32_t id = 10; id <= 13; ++id) {
      w.Object(id).GetOwnerProcess()->SetCode(code.data(), static_cast<std::int32_t>(code.size()));
    }
  }
  ~ZORSequenceFunctionsTest() override {
    for (std::uint32_t id = 10; id <= 13; ++id) w.Object(id).GetOwnerProcess()->ClearCode();
  }

  // Calls the row for `lob`: 1 done, 0 pending. A new call starts with its
  // call state zeroed, as the script machine does.
  int Call(ZORLogicObject& lob, std::int32_t row, const Params& params) {
    XQProcess& process = *lob.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), true);
    for (std::int32_t& word : lob.m_reentrantCallState) word = 0;
    return lob.CallScriptFunction();
  }
  // The object steps itself; 1 done, 0 pending.
  int Step(ZORLogicObject& lob) { return Call(lob, kNextAction, {RowText(lob.GetName())}); }
  // Its call again on the next logic step.
  int Again(ZORLogicObject& lob) { return lob.CallScriptFunction(); }
  int Start(ZORLogicObject& lob, const char* sequence, std::int32_t mode) {
    return Call(lob, kStartSequence, {RowText(lob.GetName()), RowText(sequence), RowInt(mode)});
  }
  std::int32_t Pc(ZORLogicObject& lob) { return lob.GetOwnerProcess()->GetProgramCounter(); }
  std::int32_t Var(ZORLogicObject& lob, const char* name) { return Vars().GetInteger(lob.GetName(), name); }
  XQStateVariables& Vars() { return *w.Core().GetStateVariables(); }

  ZORLogicObject& Door() { return w.Object(10); }
  ZORLogicObject& Lever() { return w.Object(11); }
  ZORLogicObject& Ctrl() { return w.Object(12); }
  ZORLogicObject& Loner() { return w.Object(13); }

  ScopedThrowingFatalReporter reporter;
  std::vector<unsigned char> code;
  GameLogicWorld w{SequencingObject("door", 5) + SequencingObject("lever", 5) + SequencingObject("ctrl", 0) +
                       SequencingObject("loner", 9),
                   {{"door", 0x21000C}, {"lever", 0x21000C}, {"ctrl", 0}, {"loner", 0x21000C}}};
};

TEST_F(ZORSequenceFunctionsTest, StartingJumpsToTheFirstAction) {
  EXPECT_EQ(Start(Door(), "three", 2), 1);
  EXPECT_EQ(Var(Door(), "seq_idx"), 0);
  EXPECT_EQ(Var(Door(), "seq_action_idx"), 0);
  EXPECT_EQ(Var(Door(), "seq_loop_mode"), 2);
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 4);
  EXPECT_EQ(Door().GetOwnerProcess()->GetPendingFunction(), -1);

  // Another object's sequence, started by the controller.
  EXPECT_EQ(Call(Ctrl(), kStartSequence, {RowText("lever"), RowText("quick"), RowInt(1)}), 1);
  EXPECT_EQ(Var(Lever(), "seq_idx"), 2);
  EXPECT_EQ(Pc(Lever()), kObjcodeOffset + 4);
}

TEST_F(ZORSequenceFunctionsTest, StartFailuresJumpNowhere) {
  const struct {
    const char* sequence;
    std::int32_t mode;
    const char* message;
  } cases[] = {
      {"nosuch", 0, "a_start_sequence( \"door\", \"nosuch\", 0 ): no such sequence."},
      {"THREE", 0, "a_start_sequence( \"door\", \"THREE\", 0 ): no such sequence."},
      {"gone", 0, "a_start_sequence( \"door\", \"gone\", 0 ): object not set up to play sequences?"},
      {"floats", 1, "a_start_sequence( \"door\", \"floats\", 1 ): object not set up to play sequences?"},
      {"single", 2, "a_start_sequence( \"door\", \"single\", 2 ): object not set up to play sequences?"},
      {"three", 4, "a_start_sequence( \"door\", \"three\", 4 ): invalid looping mode."},
      {"three", -1, "a_start_sequence( \"door\", \"three\", -1 ): invalid looping mode."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] { Start(Door(), c.sequence, c.mode); }), c.message);
    const ScopedReturningReporter returning;
    Door().GetOwnerProcess()->SetProgramCounter(3);
    EXPECT_EQ(Start(Door(), c.sequence, c.mode), 1) << c.sequence;
    EXPECT_EQ(Pc(Door()), 3) << c.sequence;
    EXPECT_EQ(Var(Door(), "seq_idx"), -1) << c.sequence;
  }
}

TEST_F(ZORSequenceFunctionsTest, EachLoopModeVisitsItsActions) {
  // Offsets of the actions 0, 1, 2 of "three".
  const std::int32_t at[] = {4, 8, 12};
  const struct {
    const char* what;
    const char* sequence;
    std::int32_t mode;
    std::vector<std::pair<std::int32_t, std::int32_t>> steps;  // (action, counter)
  } cases[] = {
      {"loop", "three", 1, {{1, 1}, {2, 2}, {0, 0}, {1, 1}}},
      {"ping-pong", "three", 2, {{1, 1}, {2, 2}, {1, 3}, {0, 0}, {1, 1}, {2, 2}, {1, 3}}},
      {"ping-pong of one action", "one", 2, {{0, 0}, {0, 0}}},
      {"loop of one action", "one", 1, {{0, 0}, {0, 0}}},
      {"once", "three", 0, {{1, 1}, {2, 2}}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Start(Ctrl(), c.sequence, c.mode), 1);
    for (const auto& [action, counter] : c.steps) {
      EXPECT_EQ(Step(Ctrl()), 1) << c.what;
      EXPECT_EQ(Pc(Ctrl()), kObjcodeOffset + at[action]) << c.what;
      EXPECT_EQ(Var(Ctrl(), "seq_action_idx"), counter) << c.what;
    }
  }
}

TEST_F(ZORSequenceFunctionsTest, OnceStopsOnTheCallAfterTheLastActionAndLeavesTheGroup) {
  ASSERT_EQ(Start(Door(), "three", 0), 1);
  ASSERT_EQ(Step(Door()), 0);  // the group (door and lever) is not ready
  ASSERT_EQ(Call(Lever(), kCreateSyncGroup1, {RowText("lever")}), 1);  // lever leaves for a group of its own
  ASSERT_EQ(Again(Door()), 1);
  ASSERT_EQ(Step(Door()), 1);
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 12);
  // The third call: past the last action, the sequence stops and the script
  // starts again from its beginning at once.
  EXPECT_EQ(Step(Door()), 1);
  EXPECT_EQ(Var(Door(), "seq_idx"), -1);
  EXPECT_EQ(Var(Door(), "seq_action_idx"), -1);
  EXPECT_EQ(Var(Door(), "seq_sync_grp_id"), 0);
  EXPECT_EQ(Pc(Door()), 0);
  EXPECT_EQ(Door().GetOwnerProcess()->GetEntryPoint(), 0);
}

TEST_F(ZORSequenceFunctionsTest, SynchronisedActionsWaitForTheWholeGroup) {
  ASSERT_EQ(Start(Door(), "three", 1), 1);
  ASSERT_EQ(Start(Lever(), "three", 1), 1);
  // The door is ready first and waits, however often it asks.
  EXPECT_EQ(Step(Door()), 0);
  EXPECT_EQ(Again(Door()), 0);
  EXPECT_EQ(Door().m_reentrantCallState[1], 2) << "passes through the wait";
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 4);
  EXPECT_TRUE(Vars().GetBoolean("door", "seq_sync_ready"));
  // The lever completes the group and releases both.
  EXPECT_EQ(Step(Lever()), 1);
  EXPECT_EQ(Pc(Lever()), kObjcodeOffset + 8);
  EXPECT_FALSE(Vars().GetBoolean("door", "seq_sync_ready"));
  EXPECT_EQ(Again(Door()), 1) << "its flag was cleared: it goes on without asking";
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 8);
  EXPECT_EQ(Var(Door(), "seq_action_idx"), 1);

  // A group of one goes on at once.
  ASSERT_EQ(Start(Loner(), "three", 1), 1);
  EXPECT_EQ(Step(Loner()), 1);
  // An action with a negative offset does not wait for the group.
  ASSERT_EQ(Start(Door(), "quick", 1), 1);
  EXPECT_EQ(Step(Door()), 1);
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 6);
}

TEST_F(ZORSequenceFunctionsTest, AMemberThatLeavesNoLongerHoldsTheOthers) {
  ASSERT_EQ(Start(Door(), "three", 1), 1);
  ASSERT_EQ(Start(Lever(), "three", 1), 1);
  EXPECT_EQ(Step(Door()), 0);
  // Stopped without leaving, the lever still holds the group.
  EXPECT_EQ(Call(Ctrl(), kStopSequence, {RowText("lever")}), 1);
  EXPECT_EQ(Var(Lever(), "seq_sync_grp_id"), 5);
  EXPECT_EQ(Var(Lever(), "seq_idx"), -1);
  EXPECT_EQ(Again(Door()), 0);
  // Leaving, it frees the door.
  EXPECT_EQ(Call(Ctrl(), kStopLeaving, {RowText("lever")}), 1);
  EXPECT_EQ(Var(Lever(), "seq_sync_grp_id"), 0);
  EXPECT_EQ(Again(Door()), 1);
  EXPECT_EQ(Pc(Door()), kObjcodeOffset + 8);
}

TEST_F(ZORSequenceFunctionsTest, StoppingRestartsTheStoppedScript) {
  ASSERT_EQ(Start(Lever(), "three", 1), 1);
  // The lever waits in a call of its own.
  ASSERT_EQ(Step(Lever()), 0);
  EXPECT_EQ(Call(Ctrl(), kStopSequence, {RowText("lever")}), 1);
  EXPECT_EQ(Lever().GetOwnerProcess()->GetPendingFunction(), -1) << "its call is dropped";
  EXPECT_EQ(Pc(Lever()), 0);
  // An object stopping itself goes on from its beginning at once.
  ASSERT_EQ(Start(Ctrl(), "three", 1), 1);
  EXPECT_EQ(Call(Ctrl(), kStopLeaving, {RowText("ctrl")}), 1);
  EXPECT_EQ(Pc(Ctrl()), 0);
  EXPECT_EQ(Ctrl().GetOwnerProcess()->GetPendingFunction(), -1);

  EXPECT_EQ(QyFatalTextOf([&] { Call(Ctrl(), kStopSequence, {RowText("ghost")}); }),
            "a_stop_sequence_leave_sync_group: object \"ghost\" not found.");
  const ScopedReturningReporter returning;
  EXPECT_EQ(Call(Ctrl(), kStopLeaving, {RowText("ghost")}), 1);
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            (std::vector<std::string>{"a_stop_sequence_leave_sync_group: object \"ghost\" not found.",
                                      "a_stop_sequence_leave_sync_group: no such object \"ghost\"."}));
}

TEST_F(ZORSequenceFunctionsTest, SteppingFailures) {
  EXPECT_EQ(QyFatalTextOf([&] { Step(Ctrl()); }),
            "r_next_action_in_sequence( \"ctrl\" ): no sequence is currently playing.");
  ASSERT_EQ(Start(Ctrl(), "three", 3), 1);
  EXPECT_EQ(QyFatalTextOf([&] { Step(Ctrl()); }),
            "r_next_action_in_sequence( \"ctrl\" ): sequence loop mode PP_SYNC not supported yet.");
  const std::int32_t mode = 7;
  Vars().SetValue("ctrl", "seq_loop_mode", XQ_NDT_INTEGER, &mode, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(QyFatalTextOf([&] { Step(Ctrl()); }),
            "r_next_action_in_sequence( \"ctrl\" ): invalid sequence loop mode 7.");
  // A sequence index whose list is gone, and a counter far out of range.
  const std::int32_t gone = 5;
  Vars().SetValue("ctrl", "seq_idx", XQ_NDT_INTEGER, &gone, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(
      QyFatalTextOf([&] { Step(Ctrl()); }),
      "r_next_action_in_sequence( \"ctrl\" ): invalid sequence is currently playing. (Internal error?)");
  ASSERT_EQ(Start(Ctrl(), "three", 1), 1);
  const std::int32_t counter = -5;
  Vars().SetValue("ctrl", "seq_action_idx", XQ_NDT_INTEGER, &counter, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(QyFatalTextOf([&] { Step(Ctrl()); }),
            "Assert failure: (realSeqActIdx >= 0 && realSeqActIdx < numActThunks)");
  const ScopedReturningReporter returning;
  EXPECT_EQ(Step(Ctrl()), 1);
  EXPECT_EQ(Pc(Ctrl()), kObjcodeOffset + 4) << "no jump";
  // The counter at the top of the range: k + 1 does not wrap.
  const std::int32_t top = 0x7FFFFFFF;
  Vars().SetValue("ctrl", "seq_action_idx", XQ_NDT_INTEGER, &top, XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(Step(Ctrl()), 1);
  EXPECT_EQ(Pc(Ctrl()), kObjcodeOffset + 12) << "(2^31) mod 3 is 2";
}

TEST_F(ZORSequenceFunctionsTest, WaitingForASequenceAndMakingGroups) {
  EXPECT_EQ(Call(Door(), kWaitForSequence, {}), 0);
  ASSERT_EQ(Start(Door(), "three", 1), 1);
  EXPECT_EQ(Call(Door(), kWaitForSequence, {}), 1);

  EXPECT_EQ(Call(Ctrl(), kCreateSyncGroup3, {RowText("door"), RowText("lever"), RowText("ctrl")}), 1);
  for (ZORLogicObject* lob : {&Door(), &Lever(), &Ctrl()}) EXPECT_EQ(Var(*lob, "seq_sync_grp_id"), 10);
  EXPECT_EQ(Var(Loner(), "seq_sync_grp_id"), 9);
}
