#include "xq/logic/XQScriptTranslation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"

namespace {

const char* const kScope =
    "{g}\r\n\tI:\ti = 5\r\n\tI:\tj = -3\r\n\tF:\tf = 1.5\r\n\tB:\tb = TRUE\r\n"
    "\tV:\tv = [ 1.0, 2.0, 3.0 ]\r\n\tM:\tm = \"text\"\r\n\tI[2]:\ta\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n"
    "{\\g}\r\n";

// How many jumps, calls and the rest a turn may make: the jump limit, or
// with none (0) the turn budget, whose end is reported.
struct TurnLimits {
  std::uint64_t jumpLimit = 64;
  std::uint64_t turnBudget = 0;  // 0: the default budget
};

// One logic running one program, plain or translated, turn by turn.
struct Runner {
  Runner(const std::vector<unsigned char>& program, bool translated, TurnLimits limits = {}) : code(program) {
    logic.AddScope("globals", kScope);
    entry = &logic.Core().AddProcess("obj");
    logic.Core().GetAliasManager()->SetAlias("h", "g");
    logic.Core().GetEventGenerator()->RegisterVariableEvent(0, "g", "i");
    logic.Core().GetScriptVM()->SetJumpLimit(limits.jumpLimit);
    logic.Core().GetScriptVM()->SetTurnBudget(limits.turnBudget);
    if (translated)
      translation =
          std::make_shared<XQScriptTranslation>(code.data(), static_cast<std::int32_t>(code.size()));
    entry->process.SetCode(code.data(), static_cast<std::int32_t>(code.size()), translation);
  }
  // One turn: the fatal report that ended it, or "".
  std::string Turn() {
    try {
      logic.Core().GetScriptVM()->RunProcess(&entry->process);
    } catch (const QyFatalException& e) {
      return e.what();
    }
    return "";
  }
  // Everything a turn leaves that the two decodings must agree on.
  std::string State() {
    const XQProcess& p = entry->process;
    XQStateVariables& vars = *logic.Core().GetStateVariables();
    std::string s = "code " + std::to_string(p.HasCode()) + " pc " + std::to_string(p.GetProgramCounter()) +
                    " entry " + std::to_string(p.GetEntryPoint()) + " pending " +
                    std::to_string(p.GetPendingFunction()) + " calls " +
                    std::to_string(p.GetTopOfCallStack()) + " stack";
    for (std::uint32_t i = 0; i < p.GetTopOfExprStack(); ++i) {
      const std::int32_t type = p.GetExprType(i);
      s += " " + std::to_string(type) + ":";
      if (type == TY_STRING || type == TY_HASH_STRING)
        s += p.GetExprValue(i).str ? p.GetExprValue(i).str : "(null)";
      else
        s += std::to_string(p.GetExprValue(i).u);
    }
    s += " i " + std::to_string(vars.GetInteger("g", "i")) + " j " +
         std::to_string(vars.GetInteger("g", "j")) + " f " + std::to_string(vars.GetFloat("g", "f")) + " b " +
         std::to_string(vars.GetBoolean("g", "b"));
    s += " m ";
    s += vars.GetMutableString("g", "m");
    s += " ages";
    for (std::uint32_t e = 0; e < XQ_STATEVARS_CACHE_SIZE; ++e)
      s += " " + std::to_string(vars.GetCacheAge(e));
    s += " native";
    for (const RecordingLogicObject::Call& call : logic.Core().Lob(0).calls) {
      s += " " + std::to_string(call.id) + "(";
      for (std::int32_t arg : call.args) s += std::to_string(arg) + ",";
      s += ")";
    }
    return s;
  }

  ScriptLogic logic;
  XQRunListEntry* entry = nullptr;
  std::vector<unsigned char> code;
  std::shared_ptr<XQScriptTranslation> translation;
};

// What `turns` turns of the program leave after each turn, plain or
// translated (one logic at a time: the machine is the only one).
std::vector<std::string> Transcript(const std::vector<unsigned char>& program, bool translated, int turns,
                                    TurnLimits limits = {}) {
  Runner runner(program, translated, limits);
  std::vector<std::string> lines;
  for (int turn = 0; turn < turns; ++turn) {
    const std::string report = runner.Turn();
    lines.push_back(report + " | " + runner.State());
    if (!report.empty() || !runner.entry->process.HasCode()) break;
  }
  return lines;
}

// A random program over the instructions the translation decodes and their
// neighbours: integers of every size (zero, small divisors, the extremes),
// integer operations, reads and assignments of every kind of variable,
// jumps inside, outside and into words, calls, returns, restarts and native
// calls. A jumpy program is half conditional jumps (mostly to targets the
// translation cannot check: odd, outside the code) and native calls.
std::vector<unsigned char> RandomProgram(std::mt19937& random, bool jumpy = false) {
  ScriptAssembler a;
  auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::uint16_t literals[] = {0, 1, 2, 3, 7, 50, 99};
  const std::int16_t shorts[] = {0, 1, -1, 7, -7, 300, -32768};
  const std::int32_t words[] = {0, 1, -1, 2, 7, -3, 127, 128, INT_MIN, INT_MAX, 10000000};
  const std::uint16_t operations[] = {110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                                      120, 121, 133, 134, 135, 150, 151, 152, 122, 127};
  const char* const variables[][2] = {{"g", "i"},
                                      {"g", "j"},
                                      {"g", "f"},
                                      {"g", "b"},
                                      {"g", "m"},
                                      {"g", "v"},
                                      {"g", "a"},
                                      {"h", "i"},
                                      {"g", "nope"},
                                      {"", "i"},
                                      {"g", "a_rather_long_variable_name"}};
  const std::size_t pieces = 4 + pick(14);
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::size_t kind = jumpy && pick(2) == 0 ? (pick(3) == 0 ? 10 : 13) : pick(12);
    switch (kind) {
      case 0:
        a.Word(literals[pick(std::size(literals))]);
        break;
      case 1:
        a.Op(OP_DT_SHORT_INT).Word(static_cast<std::uint16_t>(shorts[pick(std::size(shorts))]));
        break;
      case 2:
        a.Op(OP_DT_WORD).I32(words[pick(std::size(words))]);
        break;
      case 3:
      case 4:
        a.Op(operations[pick(std::size(operations))]);
        break;
      case 5:
      case 6: {
        // Not the text: its cell holds an address, which differs from run to run.
        const auto& v = variables[pick(std::size(variables))];
        a.Op(OP_DT_STATEVAR_WORD).VarRef(v[0], std::strcmp(v[1], "m") == 0 ? "j" : v[1]);
        break;
      }
      case 7: {
        const auto& v = variables[pick(std::size(variables))];
        a.Op(OP_ASSIGN_WORD).VarRef(v[0], v[1]);
        break;
      }
      case 8: {
        // A relative jump of -24 .. 24 bytes: odd, outside or between words.
        const std::uint16_t jumps[] = {OP_JUMP, OP_JUMPIFTRUE, OP_JUMPIFFALSE, OP_CALL};
        a.Op(jumps[pick(std::size(jumps))]).Word(static_cast<std::uint16_t>(static_cast<int>(pick(49)) - 24));
        break;
      }
      case 9: {
        const std::uint16_t control[] = {OP_RETURN, OP_RESTART, OP_JUMP_BASERELATIVE};
        a.Op(control[pick(std::size(control))]);
        break;
      }
      case 10:
        a.Call(0x1001, static_cast<std::int16_t>(pick(3)));
        break;
      case 13: {
        // A condition, then a conditional jump by -24 .. 24 bytes or far
        // outside the code.
        a.Word(static_cast<std::uint16_t>(pick(2)));
        const std::int16_t far[] = {0x7001, 0x7000, -0x7000, -0x6FFF};
        const std::int16_t offset = pick(4) == 0 ? far[pick(std::size(far))]
                                                 : static_cast<std::int16_t>(static_cast<int>(pick(49)) - 24);
        a.Op(pick(2) == 0 ? OP_JUMPIFTRUE : OP_JUMPIFFALSE).Word(static_cast<std::uint16_t>(offset));
        break;
      }
      default:
        a.Op(OP_DT_WORD).I32(words[pick(std::size(words))]).Op(operations[pick(12)]);
        break;
    }
  }
  std::vector<unsigned char> program = a.Finish();
  // Now and then a program cut inside its last instruction.
  if (pick(8) == 0 && program.size() > 1) program.resize(program.size() - 1 - pick(3) % program.size());
  return program;
}

}  // namespace

// The translation runs exactly as the plain decoding: the same reports at the
// same pc, the same stacks, variables, cache ages, change events and native
// calls after every turn, and turns cut by the jump limit at the same
// instruction.
TEST(XQScriptTranslationTest, RunsAsThePlainDecodingOnRandomPrograms) {
  ScopedThrowingFatalReporter reporter;
  std::mt19937 random(20261217);
  for (int program = 0; program < 2000; ++program) {
    const std::vector<unsigned char> code = RandomProgram(random);
    if (code.empty()) continue;
    std::string words;
    for (std::size_t i = 0; i + 1 < code.size(); i += 2)
      words += " " + std::to_string(code[i] | (code[i + 1] << 8));
    ASSERT_EQ(Transcript(code, true, 4), Transcript(code, false, 4)) << "program " << program << ":" << words;
  }
}

// A conditional jump counts against the turn's jumps only when it is taken,
// whichever its target: a jump not taken whose target the translation
// cannot check (odd, outside the code) does not cut the turn on either
// decoding. With small jump limits and turn budgets, every turn of random
// programs full of such jumps ends at the same instruction on both.
TEST(XQScriptTranslationTest, CutsTurnsAsThePlainDecodingAtSmallLimits) {
  ScopedThrowingFatalReporter reporter;
  // Push 1; a jump if false to an odd target, not taken; a native call.
  ScriptAssembler a;
  a.Word(1).Op(OP_JUMPIFFALSE).Word(5).Call(0x1001, 0);
  const std::vector<unsigned char> example = a.Finish();
  const std::vector<std::string> translated = Transcript(example, true, 2, {1, 0});
  EXPECT_EQ(translated, Transcript(example, false, 2, {1, 0}));
  ASSERT_FALSE(translated.empty());
  EXPECT_NE(translated[0].find(" native 4097("), std::string::npos) << "the call in the first turn";

  std::mt19937 random(107);
  const TurnLimits limits[] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {0, 2}, {0, 3}};
  for (int program = 0; program < 150; ++program) {
    const std::vector<unsigned char> code = RandomProgram(random, true);
    if (code.empty()) continue;
    std::string words;
    for (std::size_t i = 0; i + 1 < code.size(); i += 2)
      words += " " + std::to_string(code[i] | (code[i + 1] << 8));
    for (const TurnLimits& limit : limits) {
      ASSERT_EQ(Transcript(code, true, 12, limit), Transcript(code, false, 12, limit))
          << "program " << program << " jump limit " << limit.jumpLimit << " turn budget " << limit.turnBudget
          << ":" << words;
    }
  }
}

// The loop the machine is measured on, and a long-running variant with a
// watched variable, agree to the last cache age and event.
TEST(XQScriptTranslationTest, RunsLoopsAsThePlainDecoding) {
  ScopedThrowingFatalReporter reporter;
  ScriptAssembler a;
  a.Label("loop")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "j")
      .Op(OP_DT_WORD)
      .I32(300)
      .Op(OP_INT_LESS)
      .Branch(OP_JUMPIFFALSE, "end")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("h", "i")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "j")
      .Word(7)
      .Op(OP_MODULO)
      .Op(OP_DT_SHORT_INT)
      .Word(static_cast<std::uint16_t>(-5))
      .Op(OP_DIV_INT)
      .Op(OP_ADD_INT)
      .Op(OP_ASSIGN_WORD)
      .VarRef("g", "i")
      .Op(OP_DT_STATEVAR_WORD)
      .VarRef("g", "j")
      .Word(1)
      .Op(OP_ADD_INT)
      .Op(OP_ASSIGN_WORD)
      .VarRef("g", "j")
      .Branch(OP_JUMP, "loop")
      .Label("end")
      .Call(0x1001, 0);
  const std::vector<unsigned char> code = a.Finish();
  const std::vector<std::string> translated = Transcript(code, true, 12);
  EXPECT_EQ(translated, Transcript(code, false, 12));
  ASSERT_FALSE(translated.empty());
  // The loop ran to its end and its native call, which completed.
  EXPECT_NE(translated.back().find(" j 300 "), std::string::npos) << translated.back();
}

// A translation runs only for the code it describes, and never once dropped:
// here the bytes change under a translation on purpose, so that which of
// them ran shows.
TEST(XQScriptTranslationTest, RunsOnlyWhileItDescribesTheCode) {
  ScopedThrowingFatalReporter reporter;
  ScriptAssembler a;
  a.Word(5).Call(0x1001, 1);
  std::vector<unsigned char> code = a.Finish();
  auto translation =
      std::make_shared<XQScriptTranslation>(code.data(), static_cast<std::int32_t>(code.size()));
  EXPECT_TRUE(translation->Describes(code.data(), static_cast<std::int32_t>(code.size())));
  EXPECT_FALSE(translation->Describes(code.data(), static_cast<std::int32_t>(code.size()) - 2));
  EXPECT_FALSE(translation->Describes(code.data() + 2, static_cast<std::int32_t>(code.size()) - 2));
  ScriptLogic logic;
  XQRunListEntry& entry = logic.Core().AddProcess("obj");
  RecordingLogicObject& lob = logic.Core().Lob(0);
  XQScriptVM& vm = *logic.Core().GetScriptVM();
  auto runWith = [&](const unsigned char* at, std::int32_t length) {
    lob.calls.clear();
    entry.process.SetCode(at, length, translation);
    vm.RunProcess(&entry.process);
    return lob.calls.empty() || lob.calls[0].args.empty() ? -1 : lob.calls[0].args[0];
  };
  const auto length = static_cast<std::int32_t>(code.size());
  code[0] = 6;  // the translation still says 5
  EXPECT_EQ(runWith(code.data(), length), 5);
  // Other code of the same bytes and length: decoded plainly.
  std::vector<unsigned char> copy = code;
  EXPECT_EQ(runWith(copy.data(), length), 6);
  // Dropped, as its owner does before the bytes change.
  translation->Drop();
  EXPECT_TRUE(translation->IsDropped());
  EXPECT_EQ(runWith(code.data(), length), 6);
}

// Jumps are translated only to a whole word inside the code, references only
// when their resolution can be kept, and a division only by a divisor that
// is not zero; the rest is left to the plain decoding.
TEST(XQScriptTranslationTest, LeavesWhatCouldFailToThePlainDecoding) {
  ScriptAssembler a;
  a.Op(OP_JUMP).Word(5);                                                // 0: into a word
  a.Op(OP_JUMP).Word(0x7000);                                           // 4: outside
  a.Op(OP_JUMP).Word(2);                                                // 8: to 12
  a.Word(0).Op(OP_DIV_INT);                                             // 12: by zero
  a.Word(3).Op(OP_DIV_INT);                                             // 16
  a.Op(OP_DT_STATEVAR_WORD).VarRef("g", "i");                           // 20
  a.Op(OP_DT_STATEVAR_WORD).VarRef("g", std::string(40, 'x').c_str());  // 26
  const std::vector<unsigned char> code = a.Finish();
  const XQScriptTranslation t(code.data(), static_cast<std::int32_t>(code.size()));
  EXPECT_EQ(t.CellAt(0).kind, XQScriptTranslation::kPlain);
  EXPECT_EQ(t.CellAt(4).kind, XQScriptTranslation::kPlain);
  EXPECT_EQ(t.CellAt(8).kind, XQScriptTranslation::kJump);
  EXPECT_EQ(t.CellAt(8).operand, 12u);
  EXPECT_EQ(t.CellAt(12).kind, XQScriptTranslation::kPush2);
  EXPECT_EQ(t.CellAt(16).kind, XQScriptTranslation::kDivImmediate4);
  EXPECT_EQ(t.CellAt(20).kind, XQScriptTranslation::kReadWord6);
  EXPECT_EQ(t.CellAt(26).kind, XQScriptTranslation::kPlain);
  EXPECT_EQ(t.CellAt(static_cast<std::int32_t>(code.size())).kind, XQScriptTranslation::kEnd);
  // No code at all: only the end.
  const XQScriptTranslation none(nullptr, 0);
  EXPECT_EQ(none.CellAt(0).kind, XQScriptTranslation::kEnd);
}
