#include "xq/logic/XQScriptVM.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkHeader.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

// Every case runs twice: on the plain decoding of the code, and on the code's
// translation (as the game's loaders hand it over), which must behave alike
// to the last report, cut position, cache age and change event.
class XQScriptVMTest : public ::testing::TestWithParam<bool> {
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
    Retranslate();
    SetCodeOf(P());
  }
  // The bytes of `code` are new: as the owner of a code buffer does, drops
  // the old translation and (when translating) makes one of them.
  void Retranslate() { Retranslate(code.data()); }
  void Retranslate(const unsigned char* bytes) {
    if (translation) translation->Drop();
    translation.reset();
    if (GetParam())
      translation = std::make_shared<XQScriptTranslation>(bytes, static_cast<std::int32_t>(code.size()));
  }
  // As Load, but with the code copied to `place` and run there.
  void LoadAt(ScriptAssembler& a, unsigned char* place) {
    code = a.Finish();
    std::memcpy(place, code.data(), code.size());
    Retranslate(place);
    P().SetCode(place, static_cast<std::int32_t>(code.size()), translation);
  }
  void SetCodeOf(XQProcess& process) {
    process.SetCode(code.data(), static_cast<std::int32_t>(code.size()), translation);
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
  std::shared_ptr<XQScriptTranslation> translation;
};

INSTANTIATE_TEST_SUITE_P(Decoding, XQScriptVMTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Translated" : "Plain";
                         });

TEST_P(XQScriptVMTest, OpcodeTablesAgree) {
  std::vector<std::string> names;
  for (std::uint32_t i = 0; i < XQ_VM_NUM_OPCODES; ++i) {
    const XQVMOpInfo& info = XQScriptVM::ms_vmOpInfos[i];
    EXPECT_EQ(info.opcode, static_cast<std::int32_t>(100 + i));
    EXPECT_EQ(info.opFn, XQScriptVM::ms_vmOpFuncs[i]) << info.name;
    names.emplace_back(info.name);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  EXPECT_STREQ(XQScriptVM::ms_vmOpInfos[OP_MODULO - XQ_VM_FIRST_OPCODE].name, "MODULO");
  EXPECT_STREQ(XQScriptVM::ms_vmOpInfos[53].name, "JUMP_BASERELATIVE");
  EXPECT_EQ(XQ_VM_FIRST_INVALID_WORD, 154);
  EXPECT_EQ(XQ_VM_FIRST_NATIVE_CALL, 4096);
  // The machine's control words, and nothing else, move the pc other than forward.
  for (std::uint16_t op = XQ_VM_FIRST_OPCODE; op < XQ_VM_FIRST_INVALID_WORD; ++op) {
    const bool control = (op >= 136 && op <= 145) || op == 153;
    EXPECT_EQ(XQIsControlOpcode(op), control) << op;
  }
}

TEST_P(XQScriptVMTest, InstructionStartsFollowTheDecoding) {
  ScriptAssembler a;
  a.Op(100)
      .Word(0x0100)  // 0: a short literal
      .Op(106)
      .String("abc")  // 4: a text
      .Op(103)
      .VarRef("g", "v")  // 10: a read, then 16 or (a vector's component) 18
      .Word(2)           // 16: the component, or a literal
      .Op(145)
      .String("e")
      .Word(22)         // 18: an entry to 44 (from its word at 22)
      .Call(0x1001, 0)  // 24
      .Op(141)
      .Word(18)  // 28: a call to 48, returning to 32
      .Op(143)   // 32: a return, code after it
      .Op(154)   // 34: an invalid word, code after it
      .Op(153)
      .Word(52)  // 36: to 52, code after it
      .Op(140)
      .Word(13)  // 40: a jump into the operand at 54, to 55
      .Op(107)
      .Op(110)
      .Op(111)
      .Op(112)  // 44-50
      .Op(101)
      .I32(0x0500)  // 52: at 55 the bytes 05 00 read as literal 5, then 57
      .Word(0);     // 58
  const std::vector<unsigned char> program = a.Finish();
  ASSERT_EQ(program.size(), 60u);
  std::vector<bool> starts;
  XQScriptVM::MarkInstructionStarts(program.data(), 60, starts);
  ASSERT_EQ(starts.size(), 61u);
  std::vector<std::int32_t> marked;
  for (std::int32_t i = 0; i <= 60; ++i)
    if (starts[static_cast<std::size_t>(i)]) marked.push_back(i);
  const std::vector<std::int32_t> expected = {0,  4,  10, 16, 18, 24, 28, 32, 34, 36, 40,
                                              44, 46, 48, 50, 52, 55, 57, 58, 59, 60};
  EXPECT_EQ(marked, expected);
  // No code: only the end.
  XQScriptVM::MarkInstructionStarts(nullptr, 0, starts);
  EXPECT_EQ(starts, std::vector<bool>{true});
}

TEST_P(XQScriptVMTest, WordClasses) {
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

TEST_P(XQScriptVMTest, ArithmeticTable) {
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

// An integer from the code (a literal word, OP_DT_SHORT_INT or OP_DT_WORD)
// as the right operand of the next instruction, and a comparison followed by
// a conditional jump, give what the same operation gives on two stacked
// values.
// A constant divisor in the code (a literal word or a short integer) divides
// exactly as the divider does, rounding toward zero, for every dividend.
TEST_P(XQScriptVMTest, DivisionsByConstantsRoundTowardZero) {
  const std::int32_t dividends[] = {INT_MIN, INT_MIN + 1, -1000000007, -128, -8,  -7,         -1,     0,
                                    1,       6,           7,           8,    127, 1000000007, INT_MAX};
  for (std::int32_t divisor = 2; divisor < 130; ++divisor) {
    for (const std::int32_t dividend : dividends) {
      for (const std::uint16_t op : {OP_DIV_INT, OP_MODULO}) {
        ScriptAssembler a;
        a.Op(OP_DT_WORD).I32(dividend);
        if (divisor < XQ_VM_FIRST_OPCODE)
          a.Word(static_cast<std::uint16_t>(divisor));
        else
          a.Op(OP_DT_SHORT_INT).Word(static_cast<std::uint16_t>(divisor));
        a.Op(op).Call(0x1000, 0);
        Load(a);
        Run();
        ASSERT_EQ(P().GetExprValue(0).i, op == OP_DIV_INT ? dividend / divisor : dividend % divisor)
            << dividend << (op == OP_DIV_INT ? " / " : " % ") << divisor;
      }
    }
  }
}

TEST_P(XQScriptVMTest, OperandsFromTheCodeAndComparedJumps) {
  const std::uint16_t ops[] = {OP_ADD_INT,          OP_SUB_INT,   OP_MUL_INT,       OP_DIV_INT,
                               OP_MODULO,           OP_INT_EQUAL, OP_INT_NEQUAL,    OP_INT_GREATER,
                               OP_INT_GREATEREQUAL, OP_INT_LESS,  OP_INT_LESSEQUAL, OP_BITWISE_AND,
                               OP_BITWISE_OR};
  const std::int32_t lefts[] = {-7, 0, 7, INT_MIN};
  const std::int32_t rights[] = {7, 99, -1, -32768, INT_MAX};
  // Each script ends waiting in a native call, with its stack as it stands.
  std::vector<RecordingLogicObject::Call>& calls = logic.Core().Lob(0).calls;
  logic.Core().Lob(0).results.assign(1, 0);
  auto runToCall = [&](ScriptAssembler& a) {
    calls.clear();
    Load(a);
    Run();
  };
  for (const std::uint16_t op : ops) {
    for (const std::int32_t left : lefts) {
      for (const std::int32_t right : rights) {
        SCOPED_TRACE(std::to_string(op) + " " + std::to_string(left) + " " + std::to_string(right));
        // The reference: both operands stacked first.
        ScriptAssembler stacked;
        stacked.Op(OP_DT_WORD)
            .I32(left)
            .Op(OP_DT_WORD)
            .I32(right)
            .Op(OP_ASSIGN_WORD)
            .VarRef("global", "count");
        stacked.Op(OP_DT_STATEVAR_WORD).VarRef("global", "count").Op(op).Call(0x1000, 0);
        runToCall(stacked);
        ASSERT_EQ(P().GetTopOfExprStack(), 1u);
        const std::int32_t expected = P().GetExprValue(0).i;
        const std::int32_t expectedType = P().GetExprType(0);
        std::vector<std::function<void(ScriptAssembler&)>> forms = {
            [&](ScriptAssembler& a) { a.Op(OP_DT_WORD).I32(right); }};
        if (right >= 0 && right < 100)
          forms.push_back([&](ScriptAssembler& a) { a.Word(static_cast<std::uint16_t>(right)); });
        if (right >= -32768 && right < 32768) {
          forms.push_back(
              [&](ScriptAssembler& a) { a.Op(OP_DT_SHORT_INT).Word(static_cast<std::uint16_t>(right)); });
        }
        for (const auto& form : forms) {
          ScriptAssembler a;
          a.Op(OP_DT_WORD).I32(left);
          form(a);
          a.Op(op).Call(0x1000, 0);
          runToCall(a);
          ASSERT_EQ(P().GetTopOfExprStack(), 1u);
          EXPECT_EQ(P().GetExprValue(0).i, expected);
          EXPECT_EQ(P().GetExprType(0), expectedType);
        }
        if (expectedType != TY_BOOL) continue;
        // The comparison and a conditional jump, which pops the result: a
        // jump taken passes over the first native call.
        for (const std::uint16_t jump : {OP_JUMPIFTRUE, OP_JUMPIFFALSE}) {
          ScriptAssembler a;
          a.Word(42).Op(OP_DT_WORD).I32(left).Op(OP_DT_WORD).I32(right).Op(op).Branch(jump, "taken");
          a.Call(0x1000, 0).Label("taken").Call(0x1001, 0);
          runToCall(a);
          const bool taken = (expected != 0) == (jump == OP_JUMPIFTRUE);
          ASSERT_EQ(calls.size(), 1u);
          EXPECT_EQ(calls[0].id, taken ? 0x1001 : 0x1000) << jump;
          ASSERT_EQ(P().GetTopOfExprStack(), 1u);
          EXPECT_EQ(P().GetExprValue(0).i, 42);
        }
      }
    }
  }
}

// The operands from the code and the compared jumps keep the machine's
// reports: an empty or full stack, a division by zero, a jump outside the
// code or one past the limit of the turn.
TEST_P(XQScriptVMTest, OperandsFromTheCodeAndComparedJumpsKeepTheReports) {
  {
    ScriptAssembler a;
    a.Word(7).Op(OP_ADD_INT);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), "Assert failure: (m_topOfExprStack > 0)");
  }
  {
    ScriptAssembler a;
    for (std::uint32_t i = 0; i < EXPR_STACK_SIZE; ++i) a.Word(1);
    a.Word(7).Op(OP_ADD_INT);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), "Assert failure: (m_topOfExprStack < EXPR_STACK_SIZE)");
  }
  {
    // Reported on the debug output, giving 0.
    logic.Core().Lob(0).results.assign(1, 0);
    ScriptAssembler a;
    a.Word(9).Word(0).Op(OP_MODULO).Call(0x1000, 0);
    Load(a);
    Run();
    ASSERT_EQ(P().GetTopOfExprStack(), 1u);
    EXPECT_EQ(P().GetExprValue(0).i, 0);
  }
  {
    ScriptAssembler a;
    a.Word(1).Word(2).Op(OP_INT_LESS).Op(OP_JUMPIFTRUE).Word(0x7000);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), "Bad script code in process 0 at pc 10: jump target 28680");
  }
  {
    // Cut with the comparison made and its result on the stack, before the jump.
    XQScriptVM& vm = *logic.Core().GetScriptVM();
    ScriptAssembler a;
    a.Label("loop").Op(OP_DT_STATEVAR_WORD).VarRef("global", "count").Word(9).Op(OP_INT_LESS);
    const std::int32_t branch = a.Offset();
    a.Branch(OP_JUMPIFTRUE, "loop");
    Load(a);
    vm.SetJumpLimit(3);
    for (int turn = 0; turn < 5; ++turn) {
      Run();
      ASSERT_EQ(P().GetProgramCounter(), branch) << turn;
      ASSERT_EQ(P().GetTopOfExprStack(), 1u);
      EXPECT_EQ(P().GetExprValue(0).i, 1);
      EXPECT_EQ(P().GetExprType(0), TY_BOOL);
    }
    vm.SetJumpLimit(0);
  }
}

TEST_P(XQScriptVMTest, FloatToleranceTable) {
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

TEST_P(XQScriptVMTest, PaddingOfStringsAndReferences) {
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

TEST_P(XQScriptVMTest, JumpsAndCallDepth) {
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

TEST_P(XQScriptVMTest, BadCodeStaysInside) {
  const struct {
    std::vector<unsigned char> program;
    const char* message;
  } cases[] = {
      {{101, 0, 1}, "Bad script code in process 0 at pc 2: operand beyond the code length 3"},
      {{106, 0, 'a', 'b'}, "Bad script code in process 0 at pc 2: string beyond the code length 4"},
      {{105, 0, 'o', 0, 'v'},
       "Bad script code in process 0 at pc 2: variable reference beyond the code length 5"},
      {{103, 0, 'g', 'l', 'o', 'b', 'a', 'l', 0, 'p', 'o', 's', 0, 0, 3, 0},
       "Bad script code in process 0 at pc 16: vector component 3"},
      {{0, 0, 0x00, 0x10, 2, 0}, "Bad script code in process 0 at pc 6: argument count 2"},
      {{153, 0, 50, 0}, "Bad script code in process 0 at pc 4: JUMP_BASERELATIVE target 50"},
      {{1}, "Bad script code in process 0 at pc 0: word beyond the code length 1"},
  };
  for (const auto& c : cases) {
    code = c.program;
    Retranslate();
    SetCodeOf(P());
    EXPECT_EQ(RunExpectingFatal(), c.message);
  }
}

TEST_P(XQScriptVMTest, EndOfCodeThenRunnable) {
  ScriptAssembler a;
  a.Word(1);
  Load(a);
  Run();
  EXPECT_FALSE(P().HasCode());
  Run();
  EXPECT_EQ(P().GetStatus(), RS_RUNNABLE);
}

TEST_P(XQScriptVMTest, EachTurnPointsMyAtTheObjectWhoseTurnItIs) {
  XQRunListEntry& other = logic.Core().AddProcess("other");
  ScriptAssembler a;
  a.Word(1);
  Load(a);
  SetCodeOf(other.process);
  const XQAliasManager& aliases = *logic.Core().GetAliasManager();
  const std::size_t pooled = logic.Core().GetPoolSize();
  const char* target = nullptr;
  for (int round = 0; round < 2; ++round) {
    Run();
    ASSERT_TRUE(aliases.ResolveName("my", target));
    EXPECT_STREQ(target, "obj");
    EXPECT_EQ(target, logic.Core().PoolString("obj"));
    // The same object again changes no resolution.
    const std::uint64_t generation = aliases.GetGeneration();
    Run();
    EXPECT_EQ(aliases.GetGeneration(), generation);
    logic.Core().GetScriptVM()->RunProcess(&other.process);
    ASSERT_TRUE(aliases.ResolveName("my", target));
    EXPECT_STREQ(target, "other");
    EXPECT_NE(aliases.GetGeneration(), generation);
  }
  // The turns pooled nothing.
  EXPECT_EQ(logic.Core().GetPoolSize(), pooled);
  // An object given to the process later is named by the next turn.
  P().SetLob(new RecordingLogicObject(&P(), "renamed"));
  Run();
  ASSERT_TRUE(aliases.ResolveName("my", target));
  EXPECT_STREQ(target, "renamed");
}

TEST_P(XQScriptVMTest, PendingCallRepeatedUntilItCompletes) {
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

TEST_P(XQScriptVMTest, VariableEventAbandonsTheWaitInTheSameTurn) {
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

TEST_P(XQScriptVMTest, OnEntryAfterRestart) {
  ScriptAssembler a;
  a.Op(145).String("Idle").Branch(0, "skip").Word(42).Call(0x1004, 1).Label("skip").Op(142);
  // Patch: the ON_ENTRY offset word is the branch operand emitted above.
  code = a.Finish();
  code.erase(code.begin() + 8, code.begin() + 10);  // drop the placeholder opcode word 0
  const std::int32_t offsetPos = 8;
  const std::int32_t skip = static_cast<std::int32_t>(code.size()) - 2;
  code[offsetPos] = static_cast<unsigned char>(skip - offsetPos);
  Retranslate();
  SetCodeOf(P());
  RecordingLogicObject& lob = logic.Core().Lob(0);
  Run();  // the block runs, then RESTART ends the turn
  Run();  // back at the entry point: the block is skipped
  Run();
  ASSERT_EQ(lob.calls.size(), 1u);
  EXPECT_EQ(lob.calls[0].args, std::vector<std::int32_t>{42});
}

TEST_P(XQScriptVMTest, VectorReadsAndAssignmentMessages) {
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
TEST_P(XQScriptVMTest, KeptReferencesFollowAliasesCacheAndCode) {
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
  Retranslate();
  SetCodeOf(P());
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
    SetCodeOf(P());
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

TEST_P(XQScriptVMTest, LoopInOneRunAgesTheCacheAndRaisesEvents) {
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

// While new entries are pinned, the entries the loop reads and assigns stay
// pinned as the searches would leave them.
TEST_P(XQScriptVMTest, LoopKeepsPinnedEntriesPinned) {
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  vars.SetPinNewCacheEntries(1);
  ScriptAssembler a;
  a.Label("loop")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("global", "count")
      .Word(0)
      .Op(OP_INT_GREATER)
      .Branch(OP_JUMPIFFALSE, "end")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("global", "count")
      .Word(1)
      .Op(OP_SUB_INT)
      .Op(OP_ASSIGN_WORD)
      .VarRef("global", "count")
      .Branch(OP_JUMP, "loop")
      .Label("end");
  Load(a);
  Run();
  bool found = false;
  for (std::uint32_t i = 0; i < XQ_STATEVARS_CACHE_SIZE; ++i) {
    if (vars.GetCacheEntry(i).variableHash != XQHashStr::Hash("count")) continue;
    found = true;
    EXPECT_EQ(vars.GetCacheAge(i), XQStateVariables::kCachePinnedAge);
  }
  EXPECT_TRUE(found);
  vars.SetPinNewCacheEntries(0);
  EXPECT_EQ(vars.GetInteger("global", "count"), 0);
}

TEST_P(XQScriptVMTest, JumpLimitEndsAnEndlessTurn) {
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

// The scope of arrays and typed values that the table and message tests use.
void AddArrays(ScriptLogic& logic) {
  logic.AddScope("arrays",
                 "{arr}\r\n\tI[2]:\tints\r\n\t\t[0] = 4\r\n\t\t[1] = 8\r\n"
                 "\tV[2]:\tvecs\r\n\t\t[0] = [ 1.0, 2.0, 3.0 ]\r\n\t\t[1] = [ 4.0, 5.0, 6.0 ]\r\n"
                 "\tS:\tname = \"fixed\"\r\n\tS[2]:\tnames\r\n\t\t[0] = \"a\"\r\n\t\t[1] = \"b\"\r\n"
                 "\tH:\traw = \"0a0b\"\r\n{\\arr}\r\n");
}

std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Every opcode that no other test runs, each in a small script that ends
// waiting in a native call: the stack, the variables and the pc after it.
TEST_P(XQScriptVMTest, OpcodeTable) {
  AddArrays(logic);
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  struct Case {
    std::uint16_t op;
    std::function<void(ScriptAssembler&)> build;
    std::vector<std::uint32_t> stack;
    std::function<void()> check;
  };
  auto ints = [](std::int32_t l, std::int32_t r, std::uint16_t op) {
    return [=](ScriptAssembler& a) { a.Op(OP_DT_WORD).I32(l).Op(OP_DT_WORD).I32(r).Op(op); };
  };
  auto floats = [](float l, float r, std::uint16_t op) {
    return [=](ScriptAssembler& a) { a.Op(OP_DT_WORD).F32(l).Op(OP_DT_WORD).F32(r).Op(op); };
  };
  const Case cases[] = {
      {OP_DT_VECTOR3,
       [](ScriptAssembler& a) { a.Op(OP_DT_VECTOR3).F32(1.0f).F32(2.0f).F32(-3.0f); },
       {Bits(1.0f), Bits(2.0f), Bits(-3.0f)},
       nullptr},
      {OP_ASSIGN_VECTOR3,
       [](ScriptAssembler& a) {
         a.Op(OP_DT_VECTOR3).F32(4.0f).F32(5.0f).F32(6.0f).Op(OP_ASSIGN_VECTOR3).VarRef("global", "pos");
       },
       {},
       [&] {
         const float* pos = vars.GetVector3("global", "pos");
         EXPECT_EQ(pos[0], 4.0f);
         EXPECT_EQ(pos[2], 6.0f);
       }},
      {OP_SUBTRACT_INT_FROM_ZERO,
       [](ScriptAssembler& a) { a.Word(5).Op(OP_SUBTRACT_INT_FROM_ZERO); },
       {static_cast<std::uint32_t>(-5)},
       nullptr},
      {OP_INT_EQUAL, ints(3, 3, OP_INT_EQUAL), {1}, nullptr},
      {OP_INT_NEQUAL, ints(3, 3, OP_INT_NEQUAL), {0}, nullptr},
      {OP_INT_GREATEREQUAL, ints(-3, -3, OP_INT_GREATEREQUAL), {1}, nullptr},
      {OP_INT_LESSEQUAL, ints(4, -3, OP_INT_LESSEQUAL), {0}, nullptr},
      {OP_ADD_FLOAT, floats(1.5f, 2.25f, OP_ADD_FLOAT), {Bits(3.75f)}, nullptr},
      {OP_SUB_FLOAT, floats(1.5f, 2.25f, OP_SUB_FLOAT), {Bits(-0.75f)}, nullptr},
      {OP_MUL_FLOAT, floats(1.5f, -2.0f, OP_MUL_FLOAT), {Bits(-3.0f)}, nullptr},
      {OP_DIV_FLOAT, floats(3.0f, 2.0f, OP_DIV_FLOAT), {Bits(1.5f)}, nullptr},
      {OP_SUBTRACT_FLOAT_FROM_ZERO,
       [](ScriptAssembler& a) { a.Op(OP_DT_WORD).F32(1.5f).Op(OP_SUBTRACT_FLOAT_FROM_ZERO); },
       {Bits(-1.5f)},
       nullptr},
      {OP_FLOAT_GREATEREQUAL, floats(1.0f, 1.0f + 1e-8f, OP_FLOAT_GREATEREQUAL), {1}, nullptr},
      {OP_FLOAT_LESS, floats(1.0f, 2.0f, OP_FLOAT_LESS), {1}, nullptr},
      {OP_NEGATE, [](ScriptAssembler& a) { a.Word(0).Op(OP_NEGATE).Word(7).Op(OP_NEGATE); }, {1, 0}, nullptr},
      {OP_AND,
       [](ScriptAssembler& a) { a.Word(1).Word(0).Op(OP_AND).Word(1).Word(2).Op(OP_AND); },
       {0, 1},
       nullptr},
      {OP_OR,
       [](ScriptAssembler& a) { a.Word(0).Word(0).Op(OP_OR).Word(0).Word(2).Op(OP_OR); },
       {0, 1},
       nullptr},
      {OP_JUMPIFTRUE,
       [](ScriptAssembler& a) {
         a.Word(1).Branch(OP_JUMPIFTRUE, "t").Word(7).Label("t").Word(0).Branch(OP_JUMPIFTRUE, "u").Word(9);
         a.Label("u");
       },
       {9},
       nullptr},
      {OP_CALLIFTRUE,
       [](ScriptAssembler& a) {
         a.Word(1)
             .Branch(OP_CALLIFTRUE, "f")
             .Word(7)
             .Word(0)
             .Branch(OP_CALLIFTRUE, "f")
             .Branch(OP_JUMP, "end");
         a.Label("f").Word(9).Op(OP_RETURN).Label("end");
       },
       {9, 7},
       nullptr},
      {OP_CALLIFFALSE,
       [](ScriptAssembler& a) {
         a.Word(0)
             .Branch(OP_CALLIFFALSE, "f")
             .Word(7)
             .Word(1)
             .Branch(OP_CALLIFFALSE, "f")
             .Branch(OP_JUMP, "end");
         a.Label("f").Word(9).Op(OP_RETURN).Label("end");
       },
       {9, 7},
       nullptr},
      {OP_DT_STATEVAR_WORD_ARRAY_ELEMENT,
       [](ScriptAssembler& a) { a.Word(1).Op(OP_DT_STATEVAR_WORD_ARRAY_ELEMENT).VarRef("arr", "ints"); },
       {8},
       nullptr},
      {OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT,
       [](ScriptAssembler& a) {
         a.Word(1).Op(OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT).VarRef("arr", "vecs").Word(0);
       },
       {Bits(4.0f), Bits(5.0f), Bits(6.0f)},
       nullptr},
      {OP_ASSIGN_WORD_ARRAY_ELEMENT,
       [](ScriptAssembler& a) { a.Word(42).Word(0).Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("arr", "ints"); },
       {},
       [&] {
         EXPECT_EQ(vars.GetIntegerArray("arr", "ints")[0], 42);
         EXPECT_EQ(vars.GetIntegerArray("arr", "ints")[1], 8);
       }},
      {OP_ASSIGN_VECTOR3_ARRAY_ELEMENT,
       [](ScriptAssembler& a) {
         a.Op(OP_DT_VECTOR3).F32(7.0f).F32(8.0f).F32(9.0f).Word(0);
         a.Op(OP_ASSIGN_VECTOR3_ARRAY_ELEMENT).VarRef("arr", "vecs");
       },
       {},
       [&] {
         const float* v = vars.GetVector3("arr", "vecs", 0);
         EXPECT_EQ(v[0], 7.0f);
         EXPECT_EQ(v[2], 9.0f);
       }},
      {OP_BITWISE_NOT, [](ScriptAssembler& a) { a.Word(0).Op(OP_BITWISE_NOT); }, {0xFFFFFFFFu}, nullptr},
      {OP_JUMP_BASERELATIVE,
       [](ScriptAssembler& a) { a.Op(OP_JUMP_BASERELATIVE).Word(6).Word(7).Word(9); },
       {9},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(XQScriptVM::ms_vmOpInfos[c.op - XQ_VM_FIRST_OPCODE].name);
    ScriptAssembler a;
    c.build(a);
    const std::int32_t waitAt = a.Offset();
    a.Call(0x1000, 0).Word(99);
    Load(a);
    logic.Core().Lob(0).calls.clear();
    logic.Core().Lob(0).results = {0};
    Run();
    // Waiting in the last native call, with the pc behind it.
    ASSERT_EQ(P().GetPendingFunction(), 0x1000);
    EXPECT_EQ(P().GetProgramCounter(), waitAt + 4);
    EXPECT_EQ(P().GetTopOfCallStack(), 0u);
    ASSERT_EQ(P().GetTopOfExprStack(), c.stack.size());
    for (std::size_t i = 0; i < c.stack.size(); ++i) EXPECT_EQ(P().GetExprValue(i).u, c.stack[i]) << i;
    if (c.check) c.check();
  }
}

// SET_NEW_ENTRY_POINT moves the entry point and ends the turn there.
TEST_P(XQScriptVMTest, SetNewEntryPointRestartsThereNextTurn) {
  ScriptAssembler a;
  a.Word(1).Branch(OP_SET_NEW_ENTRY_POINT, "entry").Word(7).Label("entry").Word(9).Call(0x1000, 0);
  Load(a);
  logic.Core().Lob(0).results = {0};
  Run();
  EXPECT_EQ(P().GetEntryPoint(), 8);
  EXPECT_EQ(P().GetProgramCounter(), 8);
  EXPECT_EQ(P().GetTopOfExprStack(), 1u);
  Run();
  ASSERT_EQ(P().GetTopOfExprStack(), 2u);
  EXPECT_EQ(P().GetExprValue(1).i, 9);
  EXPECT_EQ(P().GetPendingFunction(), 0x1000);
}

TEST_P(XQScriptVMTest, VariableMessages) {
  AddArrays(logic);
  const struct {
    std::function<void(ScriptAssembler&)> build;
    const char* message;
  } cases[] = {
      {[](ScriptAssembler& a) { a.Word(1).Op(OP_DT_STATEVAR_WORD_ARRAY_ELEMENT).VarRef("global", "count"); },
       "Array index 1 used to access non-array variable 'global.count'"},
      {[](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("arr", "ints"); },
       "No array index specified accessing array variable 'arr.ints'"},
      {[](ScriptAssembler& a) {
         a.Word(3).Word(0).Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("global", "count");
       },
       "Array assignment to a non-array 'global.count'"},
      {[](ScriptAssembler& a) {
         a.Word(3).Word(0).Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("global", "none");
       },
       "Unable to assign array element 0 for global.none - variable does not exist"},
      {[](ScriptAssembler& a) { a.Word(7).Op(OP_ASSIGN_WORD).VarRef("arr", "name"); },
       "Can't assign string '7' to arr.name at runtime"},
      {[](ScriptAssembler& a) { a.Word(7).Word(1).Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("arr", "names"); },
       "Can't assign string '7' at runtime"},
      {[](ScriptAssembler& a) { a.Word(7).Op(OP_ASSIGN_WORD).VarRef("global", "pos"); },
       "Can't assign vector at runtime"},
      {[](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("arr", "raw"); },
       "Bad type in OP_DT_STATEVAR_WORD 6"},
      {[](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "none"); },
       "Unable to assign 'global.none' - variable does not exist"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ScriptAssembler a;
    c.build(a);
    a.Call(0x1000, 0);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), c.message);
  }
}

// A text goes into no number: its cell holds its address, which differs from
// run to run. It is refused as a text into a fixed text is, also by an
// assignment whose reference the machine has kept (its second pass in a loop
// that first assigned 0).
TEST_P(XQScriptVMTest, NumbersRefuseTexts) {
  AddArrays(logic);
  logic.AddScope("numbers", "{num}\r\n\tF:\tf = 1.5\r\n\tB:\tb = TRUE\r\n{\\num}\r\n");
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  XQScriptVM& vm = *logic.Core().GetScriptVM();
  vm.SetJumpLimit(8);  // a text stored would loop on
  const struct {
    const char* object;
    const char* name;
  } singles[] = {{"global", "count"}, {"num", "f"}, {"num", "b"}};
  for (const auto& v : singles) {
    SCOPED_TRACE(v.name);
    ScriptAssembler a;
    a.Word(0)
        .Label("assign")
        .Op(OP_ASSIGN_WORD)
        .VarRef(v.object, v.name)
        .Op(OP_DT_STRING)
        .String("hi")
        .Branch(OP_JUMP, "assign");
    Load(a);
    EXPECT_EQ(RunExpectingFatal(),
              std::string("Can't assign string 'hi' to ") + v.object + "." + v.name + " at runtime");
  }
  EXPECT_EQ(vars.GetInteger("global", "count"), 0);
  EXPECT_EQ(vars.GetFloat("num", "f"), 0.0f);
  EXPECT_FALSE(vars.GetBoolean("num", "b"));

  const std::function<void(ScriptAssembler&)> elements[] = {
      [](ScriptAssembler& a) {
        a.Op(OP_DT_STRING).String("hi").Word(1).Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("arr", "ints");
      },
      [](ScriptAssembler& a) {
        a.Op(OP_DT_STRING)
            .String("hi")
            .Word(1)
            .Op(OP_ASSIGN_WORD_ARRAY_ELEMENT)
            .VarRef("arr", "vecs")
            .Word(0);
      },
  };
  for (const auto& build : elements) {
    ScriptAssembler a;
    build(a);
    a.Call(0x1000, 0);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), "Can't assign string 'hi' at runtime");
  }
  EXPECT_EQ(vars.GetIntegerArray("arr", "ints")[1], 8);
  EXPECT_EQ(vars.GetVector3("arr", "vecs", 1)[0], 4.0f);

  // A whole vector with a text among its components.
  const std::function<void(ScriptAssembler&)> vectors[] = {
      [](ScriptAssembler& a) {
        a.Op(OP_DT_WORD).F32(1.0f).Op(OP_DT_STRING).String("hi").Op(OP_DT_WORD).F32(3.0f);
        a.Op(OP_ASSIGN_VECTOR3).VarRef("global", "pos");
      },
      [](ScriptAssembler& a) {
        a.Op(OP_DT_STRING).String("hi").Op(OP_DT_WORD).F32(2.0f).Op(OP_DT_WORD).F32(3.0f).Word(1);
        a.Op(OP_ASSIGN_VECTOR3_ARRAY_ELEMENT).VarRef("arr", "vecs");
      },
  };
  const std::string vectorNames[] = {"global.pos", "arr.vecs"};
  const std::vector<float> pos(vars.GetVector3("global", "pos"), vars.GetVector3("global", "pos") + 3);
  const std::vector<float> vec(vars.GetVector3("arr", "vecs", 1), vars.GetVector3("arr", "vecs", 1) + 3);
  for (std::size_t i = 0; i < std::size(vectors); ++i) {
    ScriptAssembler a;
    vectors[i](a);
    a.Call(0x1000, 0);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), "Can't assign a string to vector " + vectorNames[i] + " at runtime");
  }
  EXPECT_EQ(std::vector<float>(vars.GetVector3("global", "pos"), vars.GetVector3("global", "pos") + 3), pos);
  EXPECT_EQ(std::vector<float>(vars.GetVector3("arr", "vecs", 1), vars.GetVector3("arr", "vecs", 1) + 3),
            vec);
  vm.SetJumpLimit(0);
}

// A text is no operand of number arithmetic nor of an ordering: its cell
// holds its address, which differs from run to run, so `count = text + 0`
// would store another number in each run, and saves would keep it. It is
// refused as its assignment into a number is, on whichever side it stands and
// however the other operand comes (a literal, a word or a short integer from
// the code, which the machine folds into the operation, or a value on the
// stack), and the variable is left as it was.
TEST_P(XQScriptVMTest, NumberOperationsRefuseTexts) {
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  logic.Core().Lob(0).results = {0};
  const std::uint16_t binaries[] = {OP_ADD_INT,
                                    OP_SUB_INT,
                                    OP_MUL_INT,
                                    OP_DIV_INT,
                                    OP_MODULO,
                                    OP_INT_GREATER,
                                    OP_INT_GREATEREQUAL,
                                    OP_INT_LESS,
                                    OP_INT_LESSEQUAL,
                                    OP_ADD_FLOAT,
                                    OP_SUB_FLOAT,
                                    OP_MUL_FLOAT,
                                    OP_DIV_FLOAT,
                                    OP_FLOAT_EQUAL,
                                    OP_FLOAT_NEQUAL,
                                    OP_FLOAT_GREATER,
                                    OP_FLOAT_GREATEREQUAL,
                                    OP_FLOAT_LESS,
                                    OP_FLOAT_LESSEQUAL,
                                    OP_BITWISE_AND,
                                    OP_BITWISE_OR};
  const std::uint16_t unaries[] = {OP_SUBTRACT_INT_FROM_ZERO, OP_SUBTRACT_FLOAT_FROM_ZERO, OP_BITWISE_NOT};
  // A text in the code and one read from a mutable string.
  struct Text {
    const char* shown;
    std::function<void(ScriptAssembler&)> push;
  };
  const Text texts[] = {
      {"hi", [](ScriptAssembler& a) { a.Op(OP_DT_STRING).String("hi"); }},
      {"abc", [](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text"); }},
  };
  // The other operand, on the right of the text or on its left.
  const struct {
    const char* name;
    bool textLeft;
    std::function<void(ScriptAssembler&)> push;
  } others[] = {
      {"literal", true, [](ScriptAssembler& a) { a.Word(7); }},
      {"word", true, [](ScriptAssembler& a) { a.Op(OP_DT_WORD).I32(70000); }},
      {"short", true, [](ScriptAssembler& a) { a.Op(OP_DT_SHORT_INT).Word(700); }},
      {"variable", true, [](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "count"); }},
      {"left literal", false, [](ScriptAssembler& a) { a.Word(7); }},
      {"left word", false, [](ScriptAssembler& a) { a.Op(OP_DT_WORD).I32(70000); }},
  };
  auto refused = [&](ScriptAssembler& a, std::uint16_t op, const char* shown) {
    a.Op(op).Op(OP_ASSIGN_WORD).VarRef("global", "count").Call(0x1000, 0);
    Load(a);
    EXPECT_EQ(RunExpectingFatal(), std::string("Can't use string '") + shown + "' in " +
                                       XQScriptVM::ms_vmOpInfos[op - XQ_VM_FIRST_OPCODE].name +
                                       " at runtime");
    EXPECT_EQ(vars.GetInteger("global", "count"), 5);
  };
  for (const std::uint16_t op : binaries) {
    for (const Text& text : texts) {
      for (const auto& other : others) {
        SCOPED_TRACE(std::string(XQScriptVM::ms_vmOpInfos[op - XQ_VM_FIRST_OPCODE].name) + " " + text.shown +
                     " " + other.name);
        ScriptAssembler a;
        if (other.textLeft) {
          text.push(a);
          other.push(a);
        } else {
          other.push(a);
          text.push(a);
        }
        refused(a, op, text.shown);
      }
    }
    // A variable reference's names, both texts: the left one is shown.
    SCOPED_TRACE(XQScriptVM::ms_vmOpInfos[op - XQ_VM_FIRST_OPCODE].name);
    ScriptAssembler a;
    a.Op(OP_DT_VAR_REF).VarRef("global", "count");
    refused(a, op, "global");
  }
  for (const std::uint16_t op : unaries) {
    for (const Text& text : texts) {
      SCOPED_TRACE(std::string(XQScriptVM::ms_vmOpInfos[op - XQ_VM_FIRST_OPCODE].name) + " " + text.shown);
      ScriptAssembler a;
      text.push(a);
      refused(a, op, text.shown);
    }
  }
}

// Memory at addresses that end in a small number (their low 32 bits), where a
// text's cell read as a number names an element that exists: the two pages
// round a 4 GiB boundary, inside a reservation wide enough to hold one. Kept
// for the whole run, as a process may still point at code there.
class LowAddressPages {
 public:
  LowAddressPages()
      : m_page(static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE))), m_span(kBoundary + 2 * m_page) {
    void* reserved = mmap(nullptr, m_span, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED) return;
    m_reserved = reserved;
    const std::uintptr_t boundary =
        (reinterpret_cast<std::uintptr_t>(reserved) + m_page + kBoundary - 1) & ~(kBoundary - 1);
    if (mprotect(reinterpret_cast<void*>(boundary - m_page), 2 * m_page, PROT_READ | PROT_WRITE) == 0)
      m_boundary = reinterpret_cast<unsigned char*>(boundary);
  }
  ~LowAddressPages() {
    if (m_reserved) munmap(m_reserved, m_span);
  }
  LowAddressPages(const LowAddressPages&) = delete;
  LowAddressPages& operator=(const LowAddressPages&) = delete;

  // The byte whose address ends in `low` (less than a page either way), or
  // null when there is no such memory.
  unsigned char* At(std::int32_t low) const { return m_boundary ? m_boundary + low : nullptr; }

 private:
  static constexpr std::uintptr_t kBoundary = std::uintptr_t{1} << 32;
  const std::uintptr_t m_page;
  const std::uintptr_t m_span;
  void* m_reserved = nullptr;
  unsigned char* m_boundary = nullptr;
};

// A text is no index of an array element, read or assigned: taken as a
// number, its address would pick another element in each run, or none, and
// an element when the address ends in a number below the count (as a text in
// code at such an address does here). It is refused as a text operand of
// arithmetic is, whatever the text, and no element is read or stored.
TEST_P(XQScriptVMTest, ElementIndicesRefuseTexts) {
  AddArrays(logic);
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  logic.Core().Lob(0).results = {0};
  static const LowAddressPages pages;
  ASSERT_NE(pages.At(0), nullptr) << "no memory at a 4 GiB boundary";
  // Everything an element read or assignment here could change.
  auto state = [&] {
    std::vector<float> all = {static_cast<float>(vars.GetInteger("global", "count"))};
    all.insert(all.end(), vars.GetVector3("global", "pos"), vars.GetVector3("global", "pos") + 3);
    for (std::int32_t i = 0; i < 2; ++i) {
      all.push_back(static_cast<float>(vars.GetIntegerArray("arr", "ints")[i]));
      all.insert(all.end(), vars.GetVector3("arr", "vecs", i), vars.GetVector3("arr", "vecs", i) + 3);
    }
    return all;
  };
  // The opcodes that pop an index: what they pop first (an assignment's
  // values), and the instruction with what a read feeds.
  const struct {
    std::uint16_t op;
    const char* array;
    std::function<void(ScriptAssembler&)> values;
    std::function<void(ScriptAssembler&)> access;
  } rows[] = {
      {OP_DT_STATEVAR_WORD_ARRAY_ELEMENT, "ints", [](ScriptAssembler&) {},
       [](ScriptAssembler& a) {
         a.Op(OP_DT_STATEVAR_WORD_ARRAY_ELEMENT)
             .VarRef("arr", "ints")
             .Op(OP_ASSIGN_WORD)
             .VarRef("global", "count");
       }},
      {OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT, "vecs", [](ScriptAssembler&) {},
       [](ScriptAssembler& a) {
         a.Op(OP_DT_STATEVAR_VECTOR3_ARRAY_ELEMENT).VarRef("arr", "vecs").Word(0);
         a.Op(OP_ASSIGN_VECTOR3).VarRef("global", "pos");
       }},
      {OP_ASSIGN_WORD_ARRAY_ELEMENT, "ints", [](ScriptAssembler& a) { a.Word(42); },
       [](ScriptAssembler& a) { a.Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("arr", "ints"); }},
      {OP_ASSIGN_WORD_ARRAY_ELEMENT, "vecs", [](ScriptAssembler& a) { a.Op(OP_DT_WORD).F32(9.0f); },
       [](ScriptAssembler& a) { a.Op(OP_ASSIGN_WORD_ARRAY_ELEMENT).VarRef("arr", "vecs").Word(0); }},
      {OP_ASSIGN_VECTOR3_ARRAY_ELEMENT, "vecs",
       [](ScriptAssembler& a) { a.Op(OP_DT_VECTOR3).F32(7.0f).F32(8.0f).F32(9.0f); },
       [](ScriptAssembler& a) { a.Op(OP_ASSIGN_VECTOR3_ARRAY_ELEMENT).VarRef("arr", "vecs"); }},
  };
  // A text in the code (placed at an address ending in 1), one read from a
  // mutable string, and a variable reference's names (the variable's on top).
  const struct {
    const char* shown;
    std::function<void(ScriptAssembler&)> push;
  } texts[] = {
      {"hi", [](ScriptAssembler& a) { a.Op(OP_DT_STRING).String("hi"); }},
      {"abc", [](ScriptAssembler& a) { a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text"); }},
      {"count", [](ScriptAssembler& a) { a.Op(OP_DT_VAR_REF).VarRef("global", "count"); }},
  };
  for (const auto& row : rows) {
    const char* name = XQScriptVM::ms_vmOpInfos[row.op - XQ_VM_FIRST_OPCODE].name;
    for (const auto& text : texts) {
      SCOPED_TRACE(std::string(name) + " arr." + row.array + " " + text.shown);
      ScriptAssembler a;
      row.values(a);
      const std::int32_t textAt = a.Offset() + 2;
      text.push(a);
      row.access(a);
      a.Call(0x1000, 0);
      LoadAt(a, pages.At(1) - textAt);
      const std::vector<float> before = state();
      EXPECT_EQ(RunExpectingFatal(),
                std::string("Can't use string '") + text.shown + "' in " + name + " at runtime");
      EXPECT_EQ(state(), before);
    }
  }
}

// What the language does with texts stays: a text goes into a mutable string
// and to a native function, a text read twice is equal to itself, and a text
// counts as true.
TEST_P(XQScriptVMTest, TextsKeepTheirOwnOperations) {
  ScriptAssembler a;
  a.Op(OP_DT_STRING).String("hi").Op(OP_ASSIGN_WORD).VarRef("global", "text");
  a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text").Op(OP_DT_STATEVAR_WORD).VarRef("global", "text");
  a.Op(OP_INT_EQUAL);
  a.Op(OP_DT_STRING).String("x").Op(OP_NEGATE);
  a.Op(OP_DT_STRING).String("x").Word(1).Op(OP_AND);
  a.Op(OP_DT_STRING).String("x").Word(0).Op(OP_OR);
  a.Op(OP_DT_STRING).String("x").Branch(OP_JUMPIFTRUE, "taken").Word(9).Label("taken");
  a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text").Call(0x1000, 1);
  Load(a);
  logic.Core().Lob(0).results = {0};
  Run();
  ASSERT_EQ(P().GetPendingFunction(), 0x1000);
  EXPECT_STREQ(logic.Core().GetStateVariables()->GetMutableString("global", "text"), "hi");
  EXPECT_STREQ(P().GetFunctionParameters()[0].str, "hi");
  ASSERT_EQ(P().GetTopOfExprStack(), 5u);
  const std::uint32_t truths[] = {1, 0, 1, 1};
  for (std::uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(P().GetExprValue(i).u, truths[i]) << i;
    EXPECT_EQ(P().GetExprType(i), TY_BOOL) << i;
  }
}

// A text read from a mutable string stays what it was on the stack while the
// process waits, whatever happens to the variable, and is saved as that text.
TEST_P(XQScriptVMTest, PushedTextOutlivesTheVariable) {
  ScriptAssembler a;
  a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text").Call(0x1000, 1);
  Load(a);
  RecordingLogicObject& lob = logic.Core().Lob(0);
  lob.results = {0, 0};
  Run();
  ASSERT_EQ(P().GetPendingFunction(), 0x1000);
  XQStateVariables& vars = *logic.Core().GetStateVariables();
  // Longer texts, so the variable's storage is freed and made anew.
  vars.SetValue("global", "text", XQ_NDT_MUTABLE_STRING, "a much longer text than before", -1, nullptr, true);
  vars.SetValue("global", "text", XQ_NDT_MUTABLE_STRING, "and another text, longer again, to be sure", -1,
                nullptr, true);
  Run();  // the call is made again with the same parameter
  ASSERT_EQ(lob.calls.size(), 2u);
  EXPECT_STREQ(P().GetFunctionParameters()[0].str, "abc");
  XQSaveGameChunkWriter chunk("PROCESS_", 0);
  P().Save(chunk);
  XQSaveGame save(20);
  const std::uint32_t number = save.AddChunk(chunk);
  const XQSaveGameImage image(save);
  const XQSaveGameChunkHeader* saved = image.FindChunkByNumber(number);
  ASSERT_NE(saved, nullptr);
  const std::uint32_t textOffset = saved->GetDataReader().ReadU32LE(224).value_or(0xFFFFFFFFu);
  ASSERT_TRUE(saved->IsStringIdValid(textOffset));
  EXPECT_STREQ(saved->GetString(textOffset), "abc");
}

// A turn cut by the jump limit goes on where it stopped: a loop that pushes
// runs many cut turns without the stack growing.
TEST_P(XQScriptVMTest, CutTurnKeepsPcAndStackTogether) {
  XQScriptVM& vm = *logic.Core().GetScriptVM();
  ScriptAssembler a;
  a.Label("loop").Word(1).Word(2).Op(OP_ADD_INT).Op(OP_ASSIGN_WORD).VarRef("global", "count");
  a.Branch(OP_JUMP, "loop");
  Load(a);
  vm.SetJumpLimit(3);
  for (int turn = 0; turn < 40; ++turn) {
    Run();
    ASSERT_EQ(P().GetTopOfExprStack(), 0u) << turn;
    ASSERT_TRUE(P().HasCode());
  }
  EXPECT_EQ(P().GetProgramCounter(), a.Offset() - 4);  // at the jump
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("global", "count"), 3);
  vm.SetJumpLimit(0);
}

// Without a jump limit an endless loop spends the turn budget: the fatal
// report names the process, its object and the pc.
TEST_P(XQScriptVMTest, EndlessLoopSpendsTheTurnBudget) {
  XQScriptVM& vm = *logic.Core().GetScriptVM();
  EXPECT_EQ(vm.GetTurnBudget(), XQScriptVM::kDefaultTurnBudget);
  vm.SetTurnBudget(1000);
  ScriptAssembler a;
  a.Word(1).Label("spin").Branch(OP_JUMP, "spin");
  Load(a);
  EXPECT_EQ(RunExpectingFatal(),
            "Process 0 (object 'obj') spent its turn budget of 1000 jumps and calls at pc 2: "
            "endless loop in its script?");
  // When the reporter returns, the turn is cut at the jump like a limited one.
  const QyFatalReporter previous = QySetFatalReporter([](const char*, int, const char*) {});
  Load(a);
  Run();
  QySetFatalReporter(previous);
  EXPECT_EQ(P().GetProgramCounter(), 2);
  EXPECT_EQ(P().GetTopOfExprStack(), 1u);
  vm.SetTurnBudget(0);
  EXPECT_EQ(vm.GetTurnBudget(), XQScriptVM::kDefaultTurnBudget);
}

}  // namespace
