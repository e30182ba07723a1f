/*
 * Checks a script process from its stack limits up to its saved record. The first tests drive a
 * process directly: argument handling, how long a translation is kept, the memory of re-entrant
 * calls, entry names, and ownership and naming of the logic object. The later ones share a fixture
 * that brings a process into a known state, saves it, overwrites chosen 32-bit fields of the
 * record and restores the result into the same process. Those fields are addressed by plain byte
 * offsets, so a change to the record's layout means changing the numbers here too.
 */
#include "xq/logic/XQProcess.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/SaveImageBuilder.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQRunListEntry.h"
#include "xq/logic/XQScriptTranslation.h"
#include "xq/util/XQHashStr.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"

namespace {

TEST(XQProcessTest, StackLimitsAndParameters) {
  // Must be in scope before the first violated limit: it turns a fatal assertion into the
  // exception that EXPECT_THROW waits for.
  ScopedThrowingFatalReporter reporter;
  XQProcess p;
  EXPECT_THROW(p.PopValue(), QyFatalException);
  for (int i = 0; i < 5; ++i) p.PushValue(XQExprCell::Int(i), TY_INT);
  // Three of the five cells become arguments. They start at index 5 - 3 = 2, so args[0] to args[2]
  // hold 2, 3 and 4, and popping them leaves a top of 2.
  p.SetPendingFunction(0x1000, 3, false);
  const XQExprCell* args = p.GetFunctionParameters();
  EXPECT_EQ(args[0].i, 2);
  EXPECT_EQ(args[2].i, 4);
  p.PopFunctionParameters();
  EXPECT_EQ(p.GetTopOfExprStack(), 2u);
  // Popped cells must be wiped, value and type both, not merely left above the top.
  for (std::uint32_t i = 2; i < EXPR_STACK_SIZE; ++i) {
    EXPECT_EQ(p.GetExprValue(i).raw, 0u);
    EXPECT_EQ(p.GetExprType(i), TY_NONE);
  }
  // Two cells remain, so fourteen pushes fill the stack to 16 and the next one must fail.
  for (int i = 2; i < 16; ++i) p.PushValue(XQExprCell::Int(i), TY_INT);
  EXPECT_THROW(p.PushValue(XQExprCell::Int(16), TY_INT), QyFatalException);
  EXPECT_THROW(p.SetCode(nullptr, 4), QyFatalException);
}

// A process keeps its code's translation only with that code: new code,
// cleared code, another base or a new assignment lets it go.
TEST(XQProcessTest, TranslationGoesWithItsCode) {
  const std::vector<unsigned char> code = {1, 0, 2, 0};
  auto translation = std::make_shared<XQScriptTranslation>(code.data(), 4);
  XQProcess p;
  p.SetCode(code.data(), 4, translation);
  EXPECT_EQ(p.GetTranslation(), translation);
  // The same code address does not keep the old translation: the omitted argument is null and
  // replaces it.
  p.SetCode(code.data(), 4);
  EXPECT_EQ(p.GetTranslation(), nullptr);
  p.SetCode(code.data(), 4, translation);
  p.ClearCode();
  EXPECT_EQ(p.GetTranslation(), nullptr);
  p.SetCode(code.data(), 4, translation);
  p.SetCodeBase(code.data() + 2);
  EXPECT_EQ(p.GetTranslation(), nullptr);
  p.SetCode(code.data(), 4, translation);
  p.Assign(3);
  EXPECT_EQ(p.GetTranslation(), nullptr);
  // Null code is accepted with length 0, unlike the length 4 that is fatal above, but a
  // translation passed along with it is not kept.
  p.SetCode(nullptr, 0, translation);
  EXPECT_EQ(p.GetTranslation(), nullptr);
  // Only the local pointer is left, so the process holds no reference in any other place.
  EXPECT_EQ(translation.use_count(), 1);
}

TEST(XQProcessTest, ReentrantMemory) {
  struct Step {
    std::int32_t id;
    bool reentrant;
    bool result;
  };
  // Each row runs on a fresh process. Repeating id 1 continues the same call (false) and a
  // different id begins a new one, while a plain call in between makes the process forget, so id 1
  // counts as new again.
  const std::vector<std::vector<Step>> tables = {
      {{1, true, true}, {1, true, false}},
      {{1, true, true}, {2, true, true}},
      {{1, true, true}, {3, false, false}, {1, true, true}},
  };
  for (const auto& table : tables) {
    XQProcess p;
    for (const Step& s : table) EXPECT_EQ(p.SetPendingFunction(s.id, 0, s.reentrant), s.result);
  }
}

TEST(XQProcessTest, EntryNames) {
  XQProcess p;
  // With no entry name set, any name is new.
  EXPECT_TRUE(p.IsNewEntry("Idle"));
  p.SetEntryName("idle");
  // The comparison ignores case: "Idle" matches the stored "idle".
  EXPECT_FALSE(p.IsNewEntry("Idle"));
  EXPECT_TRUE(p.IsNewEntry("Walk"));
}

TEST(XQProcessTest, RunListEntryDeletesItsObjectOnAssign) {
  ScriptLogic logic;
  XQRunListEntry& entry = logic.Core().AddProcess("first");
  EXPECT_TRUE(entry.process.HasLob());
  entry.process.Assign(0);
  EXPECT_FALSE(entry.process.HasLob());
}

TEST(XQProcessTest, ThePooledNameComesFromThePoolOfTheCoreAsked) {
  XQProcess process;  // outlives the first core
  // Starts at 1 so that the 0 expected below can only come from the call itself.
  std::uint32_t hash = 1;
  {
    ScriptLogic first;
    EXPECT_EQ(process.GetPooledName(first.Core(), hash), nullptr);  // no object yet
    EXPECT_EQ(hash, 0u);
    // The process takes ownership, so the test does not delete the object.
    process.SetLob(new RecordingLogicObject(&process, "crate_07"));
    const char* name = process.GetPooledName(first.Core(), hash);
    EXPECT_EQ(name, first.Core().PoolString("crate_07"));
    EXPECT_EQ(hash, XQHashStr::Hash("crate_07"));
    // Asked again: the same text, and the pool does not grow.
    const std::size_t pooled = first.Core().GetPoolSize();
    EXPECT_EQ(process.GetPooledName(first.Core(), hash), name);
    EXPECT_EQ(first.Core().GetPoolSize(), pooled);
  }
  // A later core (perhaps at the same address) has a pool of its own: the
  // first pool's text is gone with it.
  ScriptLogic second;
  // The object is unchanged but the core is not, so a cached name may be reused only for the pool
  // that holds it; the process remembers that pool by an id, as an address could repeat.
  EXPECT_EQ(process.GetPooledName(second.Core(), hash), second.Core().PoolString("crate_07"));
  // A new object brings its own name.
  process.SetLob(new RecordingLogicObject(&process, "fan"));
  EXPECT_EQ(process.GetPooledName(second.Core(), hash), second.Core().PoolString("fan"));
  EXPECT_EQ(hash, XQHashStr::Hash("fan"));
  process.Init();
  EXPECT_EQ(process.GetPooledName(second.Core(), hash), nullptr);
}

// Holds a process with one int, one string inside the script and one pooled string on its stack,
// so that both ways of saving a string occur in each record made from this state.
class XQProcessSaveTest : public ::testing::Test {
 protected:
  XQProcessSaveTest() {
    script.assign(64, 0);
    // Nine bytes, to include the terminator.
    std::memcpy(script.data() + 10, "inscript", 9);
    code = logic.Core().SetScriptArray(script.data(), static_cast<std::uint32_t>(script.size()));
    XQRunListEntry& entry = logic.Core().AddProcess("obj");
    process = &entry.process;
    process->SetCode(code, 64);
    process->SetEntryPoint(4, 0);
    process->SetProgramCounter(8);
    process->PushValue(XQExprCell::Int(42), TY_INT);
    // Must point into the core's copy, not into `script`: only text lying in the core's scripts is
    // saved as a code token.
    process->PushValue(XQExprCell::String(reinterpret_cast<const char*>(code + 10)), TY_STRING);
    process->PushValue(XQExprCell::String(logic.Core().PoolString("from a variable")), TY_STRING);
    process->SetEntryName("idle");
    process->SetPendingFunction(0x1005, 1, true);
  }

  // Also keeps the string table in `strings_`, which RestoreFrom puts beside the data. Call this
  // first, or the text offsets in the record have no text to refer to.
  std::vector<std::uint8_t> Record() {
    XQSaveGameChunkWriter writer("PROCESS_", 0);
    process->Save(writer);
    const auto* data = writer.GetDataBuffer().GetData();
    data_.assign(data, data + writer.GetDataBuffer().GetSize());
    const auto& strings = writer.GetStringTable();
    strings_.assign(strings.GetBuffer(), strings.GetBuffer() + strings.GetSize());
    return data_;
  }

  std::int32_t RestoreFrom(const std::vector<std::uint8_t>& data, std::uint32_t version = 1) {
    image_ = SaveImageBuilder().Add("PROCESS_", data, strings_, 0, version).Build();
    saveImage_ = std::make_unique<XQSaveGameImage>(image_.data(), static_cast<std::uint32_t>(image_.size()));
    const XQSaveGameChunkHeader* chunk =
        saveImage_->FindChunk(nullptr, XQSaveGameChunkId("PROCESS_", 0, version), 0);
    EXPECT_NE(chunk, nullptr);
    // Restore gives 0, 2 or 3, so -1 marks a chunk that was not found; EXPECT_NE alone would not
    // stop the null dereference.
    return chunk ? process->Restore(*chunk) : -1;
  }

  static void Put(std::vector<std::uint8_t>& d, std::size_t at, std::uint32_t v) {
    SaveImageBuilder::PutU32(d, at, v);
  }

  // Declared before `logic`, so it is still in place while the core and its processes are
  // destroyed.
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  std::vector<unsigned char> script;
  // The core's copy of the script.
  const unsigned char* code = nullptr;
  XQProcess* process = nullptr;
  std::vector<std::uint8_t> data_, strings_, image_;
  std::unique_ptr<XQSaveGameImage> saveImage_;
};

TEST_F(XQProcessSaveTest, RoundTripWithATextSavedString) {
  const auto record = Record();
  ASSERT_EQ(record.size(), 328u);
  // Cell values start at byte 96, 8 bytes each: cell 1 holds token 10, the string's offset in the
  // script, and cell 2 the marker for text kept in the string table.
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 96 + 8), 10u);
  EXPECT_EQ(SaveImageBuilder::GetU32(record, 96 + 16), 0xFFFFFFFFu);
  // Made again and given its code, as the set switch before a restore does.
  process->Assign(0);
  process->SetCode(code, 64);
  ASSERT_EQ(RestoreFrom(record), 0);
  EXPECT_EQ(process->GetProgramCounter(), 8);
  EXPECT_EQ(process->GetTopOfExprStack(), 3u);
  EXPECT_EQ(process->GetExprValue(0).i, 42);
  // A token leads back to the very same address; text from the string table is compared by content
  // only.
  EXPECT_EQ(process->GetExprValue(1).str, reinterpret_cast<const char*>(code + 10));
  EXPECT_STREQ(process->GetExprValue(2).str, "from a variable");
  EXPECT_STREQ(process->GetEntryName(), "idle");
  // Assign deleted the logic object, and the pending call is still accepted: without an object
  // there is no function table to check it against.
  EXPECT_EQ(process->GetPendingFunction(), 0x1005);
  EXPECT_EQ(process->GetLastReentrantFunction(), 0x1005);
}

TEST_F(XQProcessSaveTest, MalformedRecordsAreRefusedUnchanged) {
  const auto good = Record();
  // Each case spoils one field of a good record. Most values lie just past a limit: 17 for a stack
  // of 16, 4 parameters with 3 cells on the stack, offset 65 in 64 bytes of code. Types start at
  // byte 32, text offsets at 224 (4 bytes each, so 224 + 8 is cell 2) and return offsets at 292.
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"top above 16", 288, 17},
      {"call top above 4", 308, 5},
      {"status", 4, 4},
      {"entry type", 32, 8},
      {"parameter count", 28, 4},
      {"pc", 20, 65},
      {"entry point", 12, 65},
      {"effective length", 16, 65},
      {"script length", 8, 100},
      {"token", 96 + 8, 64},
      {"text offset", 224 + 8, 999},
      {"entry name", 312, 999},
      {"return offset", 292, 65},
      // The machine would read the process's code cut short.
      {"effective length cut short", 16, 5},
      {"script length cut short", 8, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bad = good;
    Put(bad, c.at, c.value);
    // A return offset counts only below the call stack's top, which is 0 in the good record, so it
    // is raised to 1.
    if (c.at == 292) Put(bad, 308, 1);
    EXPECT_EQ(RestoreFrom(bad), 2);
    EXPECT_EQ(process->GetTopOfExprStack(), 3u);
    EXPECT_EQ(process->GetProgramCounter(), 8);
  }
  // The version is judged apart from the contents: a good record under version 2 gives 3, whereas
  // a wrong size gives 2.
  EXPECT_EQ(RestoreFrom(good, 2), 3);
  std::vector<std::uint8_t> shorter(good.begin(), good.begin() + 300);
  EXPECT_EQ(RestoreFrom(shorter), 2);
  // A record of another process is refused like any damaged one.
  auto other = good;
  Put(other, 0, 7);
  EXPECT_EQ(RestoreFrom(other), 2);
  EXPECT_EQ(process->GetProgramCounter(), 8);
}

TEST_F(XQProcessSaveTest, OffsetsInsideAnInstructionAreRefused) {
  // Code of its own: a variable read (with or without a component word), a
  // literal, an addition, an assignment, a native call and a jump back.
  ScriptAssembler a;
  // Byte positions: opcode 0, names "g" at 2 and "i" at 4 with their terminators, literal 6,
  // addition 8, assignment 10, second reference 12, call id 16 and count 18, jump 20 with its
  // operand at 22. Offsets 6 and 8 are both accepted below, since the word at 6 may also be a
  // component word of the reference.
  a.Label("top").Op(103).VarRef("g", "i").Word(1).Op(110).Op(108).VarRef("g", "i").Call(0x1001, 0).Branch(
      140, "top");
  const std::vector<unsigned char> program = a.Finish();
  ASSERT_EQ(program.size(), 24u);
  const unsigned char* own = logic.Core().SetScriptArray(program.data(), 24);
  process->SetCode(own, 24);
  const auto good = Record();
  struct Case {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    std::int32_t result;
  } cases[] = {
      // The reference's last byte and the literal after it read as word 256.
      {"pc on a name's terminator", 20, 5, 2},
      {"pc inside a name", 20, 2, 2},
      {"pc on the call's count", 20, 18, 2},
      {"entry point inside the call", 12, 17, 2},
      {"return address on the jump's operand", 292, 22, 2},
      {"pc after the reference", 20, 6, 0},
      {"pc past a vector's component word", 20, 8, 0},
      {"pc after the call", 20, 20, 0},
      {"pc at the end", 20, 24, 0},
      {"return address after the call", 292, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto record = good;
    Put(record, c.at, c.value);
    if (c.at == 292) Put(record, 308, 1);
    // Accepted cases move the counter, so a refusal is compared with the value just before it, not
    // with a fixed one.
    const std::int32_t pcBefore = process->GetProgramCounter();
    EXPECT_EQ(RestoreFrom(record), c.result);
    if (c.result != 0) {
      EXPECT_EQ(process->GetProgramCounter(), pcBefore);
    }
  }
}

TEST_F(XQProcessSaveTest, ARecordOfAnEndedScriptIsTakenByAProcessWithCode) {
  // A process whose script had ended was saved without code; restored into a
  // process given its code again, it stays ended.
  auto ended = Record();
  // Clears script length, entry point, effective length, pc, the first return offset and the call
  // stack's top. A length of 0 is accepted although the process has 64 bytes of code, while a
  // shortened one such as 32 is refused.
  for (const std::size_t at : {8, 12, 16, 20, 292, 308}) Put(ended, at, 0);
  ASSERT_EQ(RestoreFrom(ended), 0);
  EXPECT_EQ(process->GetScriptLength(), 0);
  EXPECT_EQ(process->GetEffectiveScriptLength(), 0);
}

TEST_F(XQProcessSaveTest, APendingCallMustBeOneTheObjectRuns) {
  // A plain object: its own level's table alone.
  process->SetLob(new XQLogicObject(process, logic.Core().names.back()->c_str()));
  const auto good = Record();
  // The id's upper part selects the level and the low part the row: 0x1005 is row 5 of level 1. -1
  // and -2 pass as values that name no function, -3 does not, and NUM_SCRIPT_FUNCTIONS is one row
  // past the table's end.
  const struct {
    std::uint32_t pending;
    std::int32_t result;
  } cases[] = {
      {0x1005, 0},                                      // a_regular_timer
      {0xFFFFFFFFu, 0}, {0xFFFFFFFEu, 0}, {0x100F, 2},  // a row without a function
      {0x2005, 2},                                      // a level the object does not have
      {0x5000, 2},      {0xFFFFFFFDu, 2}, {0x1000 + XQLogicObject::NUM_SCRIPT_FUNCTIONS, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pending);
    // Set again for each case, because an accepted record replaces the pending call and a later
    // refusal must be seen to leave 0x1005.
    process->SetPendingFunction(0x1005, 1, true);
    auto record = good;
    Put(record, 316, c.pending);
    EXPECT_EQ(RestoreFrom(record), c.result);
    EXPECT_EQ(process->GetPendingFunction(), c.result == 0 ? static_cast<std::int32_t>(c.pending) : 0x1005);
  }
}

}  // namespace
