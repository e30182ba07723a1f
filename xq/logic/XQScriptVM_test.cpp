#include "xq/logic/XQScriptVM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQHashStr.h"

namespace {

class XQScriptVMTest : public ::testing::Test {
 protected:
  XQScriptVMTest() {
    logic.AddScope("globals",
                   "{global}\r\n\tI:\tcount = 5\r\n\tV:\tpos = [ 1.0, 2.0, 3.0 ]\r\n"
                   "\tI:\twatched = 0\r\n\tM:\ttext = \"abc\"\r\n{\\global}\r\n");
    entry = &logic.Core().AddProcess("obj");
  }
  XQProcess& P() { return entry->process; }
  void Load(ScriptAssembler& a) {
    code = a.Finish();
    P().SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  }
  void Run() { logic.Core().GetScriptVM()->RunProcess(&P()); }
  std::string RunExpectingFatal() {
    try {
      Run();
    } catch (const QyFatalException& e) {
      return e.what();
    }
    return "";
  }
  std::int32_t Top(std::uint32_t below = 1) { return P().GetExprValue(P().GetTopOfExprStack() - below).i; }

  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  XQRunListEntry* entry = nullptr;
  std::vector<unsigned char> code;
};

TEST_F(XQScriptVMTest, OpcodeTablesAgree) {
  for (std::uint32_t i = 0; i < XQ_VM_NUM_OPCODES; ++i) {
    EXPECT_EQ(XQScriptVM::ms_vmOpInfos[i].opcode, static_cast<std::int32_t>(100 + i));
  }
  EXPECT_STREQ(XQScriptVM::ms_vmOpInfos[53].name, "JUMP_BASERELATIVE");
}

TEST_F(XQScriptVMTest, WordClasses) {
  struct Case {
    std::uint16_t word;
    std::string fatal;
    std::int32_t pending;
  } cases[] = {
      {99, "", -1},       {154, "Bad opcode 154", -1}, {4095, "Bad opcode 4095", -1},
      {4096, "", 0x1000}, {0x9005, "", 0x1005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    ScriptAssembler a;
    a.Word(c.word);
    if (c.word >= 4096) a.Word(0);
    Load(a);
    logic.Core().Lob(0).results = {0};
    logic.Core().Lob(0).calls.clear();
    EXPECT_EQ(RunExpectingFatal(), c.fatal);
    if (c.word == 99) {
      EXPECT_EQ(P().GetExprValue(0).i, 99);
    }
    if (c.pending > 0) {
      EXPECT_EQ(P().GetPendingFunction(), c.pending);
      EXPECT_EQ(P().GetLastReentrantFunction(), c.word & 0x8000 ? c.pending : -1);
    }
  }
}

TEST_F(XQScriptVMTest, ArithmeticTable) {
  struct Case {
    std::uint16_t op;
    std::int32_t left, right, result;
  } cases[] = {
      {110, INT_MAX, 1, INT_MIN},
      {111, 3, 5, -2},
      {112, 65536, 65536, 0},
      {113, -7, 2, -3},
      {113, 5, 0, 0},
      {113, INT_MIN, -1, INT_MIN},
      {121, -7, 2, -1},
      {121, 7, 0, 0},
      {121, INT_MIN, -1, 0},
      {117, -1, 0, 0},
      {119, -1, 0, 1},
      {150, 6, 3, 2},
      {151, 6, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    ScriptAssembler a;
    a.Op(101).I32(c.left).Op(101).I32(c.right).Op(c.op).Call(0x1000, 0);
    Load(a);
    Run();
    EXPECT_EQ(P().GetExprValue(0).i, c.result);
  }
  ScriptAssembler a;
  a.Op(100).Word(0xFFFF).Call(0x1000, 0);
  Load(a);
  Run();
  EXPECT_EQ(P().GetExprValue(0).i, -1);
}

TEST_F(XQScriptVMTest, FloatToleranceTable) {
  const float half = 0.5e-7f;
  struct Case {
    std::uint16_t op;
    float left, right;
    std::int32_t result;
  } cases[] = {
      {127, 0.0f, half, 1}, {127, 0.0f, 2e-7f, 0}, {129, half, 0.0f, 1},
      {127, half, 0.0f, 1}, {132, half, 0.0f, 1},  {128, 0.0f, 2e-7f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    ScriptAssembler a;
    a.Op(101).F32(c.left).Op(101).F32(c.right).Op(c.op).Call(0x1000, 0);
    Load(a);
    Run();
    EXPECT_EQ(P().GetExprValue(0).i, c.result);
  }
}

TEST_F(XQScriptVMTest, PaddingOfStringsAndReferences) {
  ScriptAssembler a;
  a.Op(106)
      .String("ab")
      .Op(106)
      .String("abc")
      .Op(105)
      .VarRef("ob", "v")
      .Op(105)
      .VarRef("ob", "vv")
      .Call(0x1000, 0);
  Load(a);
  EXPECT_EQ(code.size(), 2u + 4 + 2 + 4 + 2 + 6 + 2 + 6 + 4);
  Run();
  EXPECT_STREQ(P().GetExprValue(0).str, "ab");
  EXPECT_STREQ(P().GetExprValue(1).str, "abc");
  EXPECT_STREQ(P().GetExprValue(5).str, "vv");
}

TEST_F(XQScriptVMTest, JumpsAndCallDepth) {
  ScriptAssembler a;
  a.Op(140).Word(2).Word(7).Call(0x1000, 0);
  Load(a);
  Run();
  EXPECT_EQ(P().GetExprValue(0).i, 7);
  // Offset 0 jumps to the operand word itself, which reads as literal 0.
  ScriptAssembler b;
  b.Op(140).Word(0).Call(0x1000, 0);
  Load(b);
  Run();
  EXPECT_EQ(P().GetExprValue(0).i, 0);
  ScriptAssembler deep;
  deep.Label("f").Branch(141, "f");
  Load(deep);
  EXPECT_EQ(RunExpectingFatal(), "Assert failure: (m_topOfCallStack < CALL_STACK_SIZE)");
  ScriptAssembler ret;
  ret.Op(143);
  Load(ret);
  EXPECT_EQ(RunExpectingFatal(), "Assert failure: (m_topOfCallStack > 0)");
  ScriptAssembler far;
  far.Op(140).Word(100);
  Load(far);
  EXPECT_NE(RunExpectingFatal().find("process 0 at pc"), std::string::npos);
}

TEST_F(XQScriptVMTest, BadCodeStaysInside) {
  const std::vector<std::vector<unsigned char>> programs = {
      {101, 0, 1},                                                           // operand cut
      {106, 0, 'a', 'b'},                                                    // string without terminator
      {105, 0, 'o', 0, 'v'},                                                 // reference cut
      {103, 0, 'g', 'l', 'o', 'b', 'a', 'l', 0, 'p', 'o', 's', 0, 0, 3, 0},  // component 3
      {0, 0, 0x00, 0x10, 2, 0},                                              // two arguments, one entry
      {153, 0, 50, 0},                                                       // base-relative target beyond
      {1},                                                                   // half a word
  };
  for (const auto& program : programs) {
    code = program;
    P().SetCode(code.data(), static_cast<std::int32_t>(code.size()));
    EXPECT_NE(RunExpectingFatal(), "");
  }
}

TEST_F(XQScriptVMTest, EndOfCodeThenRunnable) {
  ScriptAssembler a;
  a.Word(1);
  Load(a);
  Run();
  EXPECT_FALSE(P().HasCode());
  Run();
  EXPECT_EQ(P().GetStatus(), RS_RUNNABLE);
}

TEST_F(XQScriptVMTest, PendingCallRepeatedUntilItCompletes) {
  ScriptAssembler a;
  a.Word(3).Word(4).Call(0x1001, 2).Op(107).Call(0x1002, 1);
  Load(a);
  RecordingLogicObject& lob = logic.Core().Lob(0);
  lob.results = {0, 0, 0, 1, 0};
  for (int turn = 0; turn < 4; ++turn) Run();
  ASSERT_EQ(lob.calls.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lob.calls[i].args, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(lob.calls[4].id, 0x1002);
}

TEST_F(XQScriptVMTest, VariableEventAbandonsTheWaitInTheSameTurn) {
  ScriptAssembler a;
  a.Op(103).VarRef("global", "count").Word(1).Op(110).Op(108).VarRef("global", "count").Call(0x1003, 0);
  Load(a);
  RecordingLogicObject& lob = logic.Core().Lob(0);
  lob.results = {0, 0};
  lob.m_interruptibleCallState[0] = 9;
  Run();
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("global", "count"), 6);
  logic.Core().GetEventGenerator()->RegisterVariableEvent(0, "global", "watched");
  const std::int32_t one = 1;
  logic.Core().GetStateVariables()->SetValue("global", "watched", XQ_NDT_INTEGER, &one, -1, nullptr, true);
  Run();
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("global", "count"), 7);
  EXPECT_EQ(lob.calls.size(), 2u);
  EXPECT_EQ(lob.m_interruptibleCallState[0], 0);
}

TEST_F(XQScriptVMTest, OnEntryAfterRestart) {
  ScriptAssembler a;
  a.Op(145).String("Idle").Branch(0, "skip").Word(42).Call(0x1004, 1).Label("skip").Op(142);
  // Patch: the ON_ENTRY offset word is the branch operand emitted above.
  code = a.Finish();
  code.erase(code.begin() + 8, code.begin() + 10);  // drop the placeholder opcode word 0
  const std::int32_t offsetPos = 8;
  const std::int32_t skip = static_cast<std::int32_t>(code.size()) - 2;
  code[offsetPos] = static_cast<unsigned char>(skip - offsetPos);
  P().SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  RecordingLogicObject& lob = logic.Core().Lob(0);
  Run();  // the block runs, then RESTART ends the turn
  Run();  // back at the entry point: the block is skipped
  Run();
  ASSERT_EQ(lob.calls.size(), 1u);
  EXPECT_EQ(lob.calls[0].args, std::vector<std::int32_t>{42});
}

TEST_F(XQScriptVMTest, VectorReadsAndAssignmentMessages) {
  ScriptAssembler a;
  a.Op(104).VarRef("global", "pos").Word(1).Op(103).VarRef("global", "count").Call(0x1000, 0);
  Load(a);
  Run();
  EXPECT_EQ(P().GetExprValue(0).f, 1.0f);
  EXPECT_EQ(P().GetExprValue(2).f, 3.0f);
  EXPECT_EQ(P().GetExprValue(3).i, 5);
  ScriptAssembler b;
  b.Word(7).Op(108).VarRef("global", "missing");
  Load(b);
  EXPECT_EQ(RunExpectingFatal(),
            "Can't assign \"7\" to (object=\"global\" variable=\"missing\") at runtime.");
  ScriptAssembler c;
  c.Word(7).Op(108).VarRef("global", "text").Call(0x1000, 0);
  Load(c);
  Run();
  EXPECT_STREQ(logic.Core().GetStateVariables()->GetMutableString("global", "text"), "7");
}

// A reference's resolution is kept between runs of the same code; every
// change of the aliases, the cache or the code's bytes must show at once, and
// the cache must age and renew its entries as if every lookup searched it.
TEST_F(XQScriptVMTest, KeptReferencesFollowAliasesCacheAndCode) {
  logic.AddScope("more", "{other}\r\n\tI:\tcount = 9\r\n\tI:\ttotal = 4\r\n{\\other}\r\n");
  XQAliasManager& aliases = *logic.Core().GetAliasManager();
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  auto readOnce = [&](const char* object, const char* variable) {
    ScriptAssembler a;
    a.Op(103).VarRef(object, variable).Call(0x1000, 0);
    Load(a);
    Run();
    return P().GetExprValue(0).i;
  };
  // The same code buffer read again and again.
  aliases.SetAlias("who", "global");
  EXPECT_EQ(readOnce("who", "count"), 5);
  EXPECT_EQ(readOnce("who", "count"), 5);
  aliases.SetAlias("who", "other");
  EXPECT_EQ(readOnce("who", "count"), 9);
  EXPECT_EQ(readOnce("other", "count"), 9);
  aliases.SetAlias("other", "global");
  EXPECT_EQ(readOnce("other", "count"), 5);
  aliases.RemoveAlias("other");
  EXPECT_EQ(readOnce("other", "count"), 9);

  // Other bytes at the same address.
  ScriptAssembler a;
  a.Op(103).VarRef("other", "count").Call(0x1000, 0);
  Load(a);
  Run();
  EXPECT_EQ(P().GetExprValue(0).i, 9);
  const char kCount[] = "count";
  auto at = std::search(code.begin(), code.end(), kCount, kCount + 5);
  ASSERT_NE(at, code.end());
  std::memcpy(&*at, "total", 5);
  P().SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  Run();
  EXPECT_EQ(P().GetExprValue(0).i, 4);

  // Ages: two reads per run age the other entry by two each run, also when
  // the reads are kept; a kept read renews its entry, pinned while pinning.
  vars.ClearLookupCache();
  EXPECT_EQ(vars.GetInteger("global", "watched"), 0);  // entry 0
  ScriptAssembler twice;
  twice.Op(103).VarRef("global", "count").Op(103).VarRef("global", "count").Call(0x1000, 0);
  Load(twice);
  auto rerun = [&] {
    P().SetCode(code.data(), static_cast<std::int32_t>(code.size()));
    Run();
  };
  for (int run = 1; run <= 3; ++run) {
    rerun();
    EXPECT_EQ(vars.GetCacheAge(0), 2 * run);
    EXPECT_EQ(vars.GetCacheAge(1), 0);
  }
  vars.SetPinNewCacheEntries(1);
  rerun();
  EXPECT_EQ(vars.GetCacheAge(1), -100);
  vars.SetPinNewCacheEntries(0);

  // A cleared or switched-off cache is searched (and refilled) again.
  vars.ClearLookupCache();
  rerun();
  EXPECT_EQ(vars.GetCacheEntry(0).variableHash, XQHashStr::Hash("count"));
  EXPECT_EQ(vars.GetInteger("global", "watched"), 0);  // entry 1
  vars.SetLookupCacheEnabled(0);
  rerun();
  EXPECT_EQ(P().GetExprValue(1).i, 5);
  EXPECT_EQ(vars.GetCacheAge(0), 1);
  EXPECT_EQ(vars.GetCacheAge(1), 0);
}

TEST_F(XQScriptVMTest, LoopInOneRunAgesTheCacheAndRaisesEvents) {
  // count = 5; while (count > 0) { count = count - 1; watched = watched + 1; } then a native call.
  logic.Core().GetEventGenerator()->RegisterVariableEvent(0, "global", "watched");
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  ScriptAssembler a;
  a.Label("loop")
      .Op(103)
      .VarRef("global", "count")
      .Word(0)
      .Op(117)
      .Branch(137, "end")
      .Op(103)
      .VarRef("global", "count")
      .Word(1)
      .Op(111)
      .Op(108)
      .VarRef("global", "count")
      .Op(103)
      .VarRef("global", "watched")
      .Word(1)
      .Op(110)
      .Op(108)
      .VarRef("global", "watched")
      .Branch(140, "loop")
      .Label("end")
      .Call(0x1000, 0);
  Load(a);
  Run();
  // Every read and assignment was a lookup. The changes of "watched"
  // abandoned the call and the script ran again from the start: "count" was
  // looked up last, by the restart's check, and "watched" two lookups before
  // (one without the restart).
  std::int64_t countAge = -1, watchedAge = -1;
  for (std::uint32_t i = 0; i < XQ_STATEVARS_CACHE_SIZE; ++i) {
    if (vars.GetCacheEntry(i).variableHash == XQHashStr::Hash("count")) countAge = vars.GetCacheAge(i);
    if (vars.GetCacheEntry(i).variableHash == XQHashStr::Hash("watched")) watchedAge = vars.GetCacheAge(i);
  }
  EXPECT_EQ(countAge, 0);
  EXPECT_EQ(watchedAge, 2);
  EXPECT_EQ(vars.GetInteger("global", "count"), 0);
  EXPECT_EQ(vars.GetInteger("global", "watched"), 5);
  EXPECT_EQ(logic.Core().Lob(0).calls.size(), 1u);
  EXPECT_FALSE(P().HasCode());
}

TEST_F(XQScriptVMTest, JumpLimitEndsAnEndlessTurn) {
  XQScriptVM& vm = *logic.Core().GetScriptVM();
  ScriptAssembler a;
  a.Word(1).Label("spin").Branch(140, "spin");
  Load(a);
  vm.SetJumpLimit(1000);
  Run();
  EXPECT_TRUE(P().HasCode());
  Run();  // each turn has the whole limit again
  EXPECT_TRUE(P().HasCode());
  vm.SetJumpLimit(0);
}

}  // namespace
