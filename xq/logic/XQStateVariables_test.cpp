/*
 * Exercises the script state variables against a small script logic that holds two scopes,
 * "globals" and "section", and one process. Each test reads and writes through Vars(), mostly with
 * the object and variable names that the fixture's text blocks declare. The tests cover absolute
 * ids, events on change, refused assignments, the lookup cache, the scope limit and saving. The
 * save tests keep a fixed order: header and scopes are written, the old scopes are removed, then
 * the header is restored before the scope data, because the header tells how many blocks belong to
 * each scope.
 */
#include "xq/logic/XQStateVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/storage/XQStreamGrowableMemory.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQHashStr.h"

namespace {

// Wraps value lines in an opening and a closing tag, so "obj" gives {obj}, the values, then
// {\obj}. The values must bring their own line ends, since the closing tag follows them directly.
std::string Block(const char* name, const std::string& values) {
  return std::string("{") + name + "}\r\n" + values + "{\\" + name + "}\r\n";
}

class XQStateVariablesTest : public ::testing::Test {
 protected:
  XQStateVariablesTest() {
    // Order matters here: absolute ids count through the scopes as they were added. The six
    // variables of "global" take 0 to 5, with the array arr counting as one, so "level" in the
    // next scope gets 6 and "flag" 7.
    logic.AddScope("globals", Block("global",
                                    "\tI:\tcount = 5\r\n\tF:\ttimer = 1.0\r\n\tM:\ttext = \"hello\"\r\n"
                                    "\tV:\tpos = [ 1.0, 2.0, 3.0 ]\r\n\tS:\tfixed = \"abc\"\r\n"
                                    "\tI[2]:\tarr\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n"));
    logic.AddScope("section", Block("obj", "\tI:\tlevel = 7\r\n\tB:\tflag = TRUE\r\n"));
    // Process 0 is the one the event tests register for and the cache test runs code in.
    logic.Core().AddProcess("watcher");
  }
  XQStateVariables& Vars() { return *logic.Core().GetStateVariables(); }

  // Declared before logic, so it is already in place while logic is built and is destroyed after
  // it.
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
};

TEST_F(XQStateVariablesTest, AbsoluteIdsAndOnlyScope) {
  EXPECT_EQ(Vars().GetAbsoluteVariableId("global", "count", 0), 0);
  EXPECT_EQ(Vars().GetAbsoluteVariableId("obj", "level", 0), 6);
  const char* o = nullptr;
  const char* v = nullptr;
  ASSERT_TRUE(Vars().GetVariableByAbsoluteId(7, o, v));
  EXPECT_STREQ(o, "obj");
  EXPECT_STREQ(v, "flag");
  // From here on a search looks only in "section", so "global.count" can't be found although it
  // still exists.
  Vars().SearchOnlyScope("section");
  std::int32_t n = 0, type = 0;
  EXPECT_FALSE(Vars().FindVariable("global", "count", n, type, nullptr));
  // n started at 0, so -1 shows that a failed search writes to it.
  EXPECT_EQ(n, -1);
  // GetVariable is not bound by the restriction, unlike FindVariable above and TryGetInteger
  // below.
  EXPECT_NE(Vars().GetVariable("global", "count", 0), nullptr);
  std::int32_t out = 0;
  EXPECT_FALSE(Vars().TryGetInteger(out, "global", "count"));
  // An index of -1 lifts the restriction, and the same variable is readable again.
  Vars().SetOnlyScopeIndex(-1);
  EXPECT_EQ(Vars().GetInteger("global", "count"), 5);
}

// A float raises an event when it goes from 1 to 0, but not from 1 to 0.5 or from 0 to -1. An
// integer raises one when 5 becomes 6, but not when 5 is written over 5.
TEST_F(XQStateVariablesTest, ChangeRulesRaiseEvents) {
  XQEventGenerator& events = *logic.Core().GetEventGenerator();
  // Both variables report to process 0, so a pending event doesn't tell which of them raised it.
  // That is why the loop has to take old events before each float check.
  events.RegisterVariableEvent(0, "global", "timer");
  events.RegisterVariableEvent(0, "global", "count");
  struct Case {
    const char* variable;
    std::int32_t type;
    float fromFloat;
    float toFloat;
    std::int32_t toInt;
    bool event;
  } cases[] = {
      {"timer", XQ_NDT_FLOAT, 1.0f, 0.0f, 0, true},  {"timer", XQ_NDT_FLOAT, 0.0f, -1.0f, 0, false},
      {"timer", XQ_NDT_FLOAT, 1.0f, 0.5f, 0, false}, {"count", XQ_NDT_INTEGER, 0, 0, 5, false},
      {"count", XQ_NDT_INTEGER, 0, 0, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    if (c.type == XQ_NDT_FLOAT) {
      // Puts the timer at its starting value. An event raised by this write is taken at once, so
      // the check below sees the second write alone.
      Vars().SetValue("global", "timer", XQ_NDT_FLOAT, &c.fromFloat, -1, nullptr, true);
      events.TakePendingEvent(0);
      Vars().SetValue("global", "timer", XQ_NDT_FLOAT, &c.toFloat, -1, nullptr, true);
    } else {
      // The integer rows have no starting write and depend on their order: the first meets the
      // fixture's 5, the second changes that 5 to 6.
      Vars().SetValue("global", "count", XQ_NDT_INTEGER, &c.toInt, -1, nullptr, true);
    }
    EXPECT_EQ(events.TakePendingEvent(0), c.event);
  }
  // No event was registered for pos, so the write takes effect and leaves nothing pending.
  const float vec[3] = {4, 5, 6};
  Vars().SetValue("global", "pos", XQ_NDT_VECTOR3, vec, -1, nullptr, true);
  EXPECT_FALSE(events.TakePendingEvent(0));
  EXPECT_EQ(Vars().GetVector3("global", "pos")[2], 6.0f);
}

TEST_F(XQStateVariablesTest, BadAssignmentsChangeNothing) {
  EXPECT_EQ(QyFatalTextOf([&] { Vars().SetValue("global", "fixed", XQ_NDT_STRING, "x", -1, nullptr, true); }),
            "Can't assign \"x\" at runtime to string variable \"global.fixed\"");
  EXPECT_STREQ(Vars().GetString("global", "fixed"), "abc");
  const std::int32_t nine = 9;
  try {
    // The index -1 suits plain variables. For an array it is out of range, and both elements must
    // stay as they were.
    Vars().SetValue("global", "arr", XQ_NDT_INTEGER, &nine, -1, nullptr, true);
    FAIL();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Accessing variable 'global.arr' array index -1 is out of range (2 elements)");
  }
  EXPECT_EQ(Vars().GetIntegerArray("global", "arr")[1], 2);
  // The last argument decides what an unknown variable means: with true it is fatal, with false
  // the call returns quietly.
  EXPECT_THROW(Vars().SetValue("global", "none", XQ_NDT_INTEGER, &nine, -1, nullptr, true), QyFatalException);
  Vars().SetValue("global", "none", XQ_NDT_INTEGER, &nine, -1, nullptr, false);
  EXPECT_THROW(Vars().GetString("global", "text"), QyFatalException);  // a mutable string is no string
  // Hex bytes can be loaded from a scope's text, yet SetValue refuses the type for a variable that
  // has it.
  logic.AddScope("bytes", Block("bin", "\tH:\traw = \"0a0b\"\r\n"));
  EXPECT_EQ(QyFatalTextOf([&] { Vars().SetValue("bin", "raw", XQ_NDT_HEX_BYTES, "x", -1, nullptr, true); }),
            "Bad type 6 setting variable 'bin.raw'");
}

// The new value points into the variable's own storage. Clearing the old text before copying the
// new one would lose "hello".
TEST_F(XQStateVariablesTest, MutableStringTakesItsOwnText) {
  const char* own = Vars().GetMutableString("global", "text");
  Vars().SetValue("global", "text", XQ_NDT_MUTABLE_STRING, own, -1, nullptr, true);
  EXPECT_STREQ(Vars().GetMutableString("global", "text"), "hello");
}

TEST_F(XQStateVariablesTest, CacheEvictsTheOldestAndPinsSurvive) {
  std::string values;
  // Seventy variables are more than the 64 lookups used to fill the cache, which leaves v64 and
  // v65 as newcomers.
  for (int i = 0; i < 70; ++i) values += "\tI:\tv" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
  logic.AddScope("many", Block("m", values));
  // Starting from an empty cache puts v0 into entry 0, which the age and eviction checks rely on.
  Vars().ClearLookupCache();
  for (int i = 0; i < 64; ++i) EXPECT_EQ(Vars().GetInteger("m", ("v" + std::to_string(i)).c_str()), i);
  // The 63 lookups after v0 each aged its entry by one.
  EXPECT_EQ(Vars().GetCacheAge(0), 63);
  // Entry 0 is the oldest: v64 replaces it.
  Vars().GetInteger("m", "v64");
  EXPECT_EQ(Vars().GetCacheEntry(0).variableHash, XQHashStr::Hash("v64"));
  // Pinned hits survive; with every entry pinned nothing is inserted.
  Vars().ClearLookupCache();
  Vars().SetPinNewCacheEntries(1);
  for (int i = 0; i < 64; ++i) Vars().GetInteger("m", ("v" + std::to_string(i)).c_str());
  // Ends pinning for new entries only; the 64 already pinned stay so, and v65 finds no entry to
  // replace.
  Vars().SetPinNewCacheEntries(0);
  Vars().GetInteger("m", "v65");
  for (std::uint32_t e = 0; e < XQ_STATEVARS_CACHE_SIZE; ++e) {
    EXPECT_NE(Vars().GetCacheEntry(e).variableHash, XQHashStr::Hash("v65"));
  }
  // The machine's fallback: a mutable string read without a cache entry.
  std::int32_t n = 0, type = 0;
  XQStateVariables::CacheEntry* entry = nullptr;
  // The search succeeds with a null entry, so a caller must take the result from n and type rather
  // than count on an entry.
  EXPECT_TRUE(Vars().FindVariable("global", "text", n, type, &entry));
  EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(type, XQ_NDT_MUTABLE_STRING);
  // The machine itself takes that way and pushes the text.
  ScriptAssembler a;
  a.Op(OP_DT_STATEVAR_WORD).VarRef("global", "text").Call(0x1000, 0);
  const std::vector<unsigned char> code = a.Finish();
  XQProcess& process = logic.Core().entries[0]->process;
  process.SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  logic.Core().Lob(0).results = {0};
  logic.Core().GetScriptVM()->RunProcess(&process);
  ASSERT_EQ(process.GetTopOfExprStack(), 1u);
  EXPECT_EQ(process.GetExprType(0), TY_STRING);
  EXPECT_STREQ(process.GetExprValue(0).str, "hello");
  // Running the code didn't push a pinned entry out either.
  for (std::uint32_t e = 0; e < XQ_STATEVARS_CACHE_SIZE; ++e)
    EXPECT_NE(Vars().GetCacheEntry(e).variableHash, XQHashStr::Hash("text"));
}

// A cached answer outlives a later scope that declares the same variable. The first read caches 7,
// adding "higher" doesn't disturb it, and only after the cache is cleared does the search reach
// the newer scope's 99.
TEST_F(XQStateVariablesTest, CachedLowSlotStaysTheAnswer) {
  EXPECT_EQ(Vars().GetInteger("obj", "level"), 7);
  logic.AddScope("higher", Block("obj", "\tI:\tlevel = 99\r\n"));
  EXPECT_EQ(Vars().GetInteger("obj", "level"), 7);
  Vars().ClearLookupCache();
  EXPECT_EQ(Vars().GetInteger("obj", "level"), 99);
}

TEST_F(XQStateVariablesTest, ScopeLimitsAndDuplicates) {
  // The scope name alone makes this a duplicate; the block inside is a different one.
  EXPECT_THROW(logic.AddScope("globals", Block("x", "\tI:\ta = 1\r\n")), QyFatalException);
  // Adds s2 to s19, 18 scopes on top of the fixture's two, which makes twenty. All hold the same
  // x.a, so equal variables in different scopes are allowed. One more scope is fatal.
  for (int i = 2; i < 20; ++i)
    logic.AddScope(("s" + std::to_string(i)).c_str(), Block("x", "\tI:\ta = 1\r\n"));
  EXPECT_THROW(Vars().OpenScope("s20", nullptr), QyFatalException);
}

TEST_F(XQStateVariablesTest, ScopesRoundTripThroughASavedGame) {
  XQNamedDataStore header;
  Vars().SaveScopeHeader(header);
  XQStreamGrowableMemory saved;
  Vars().SaveScopes(saved);
  // Copied by length, as the saved bytes need not end at a zero.
  std::string bytes(reinterpret_cast<const char*>(saved.GetBuffer()), saved.GetSize());
  Vars().RemoveScope("globals");
  Vars().RemoveScope("section");
  Vars().RestoreScopeHeader(header);
  XQStreamMemory stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  Vars().RestoreScopes(stream);
  EXPECT_EQ(Vars().GetInteger("obj", "level"), 7);
  EXPECT_STREQ(Vars().GetMutableString("global", "text"), "hello");
}

// An empty scope stands between two filled ones, so a restore that read even one block for it
// would take the block of "section" and leave that scope short.
TEST_F(XQStateVariablesTest, EmptySavedScopeReadsNothingOfTheNextScope) {
  Vars().RemoveScope("section");
  Vars().OpenScope("empty", "empty");
  Vars().AddDataStore(new XQNamedDataStore);
  Vars().CloseScope();
  logic.AddScope("section", Block("obj", "\tI:\tlevel = 7\r\n"));
  XQNamedDataStore header;
  Vars().SaveScopeHeader(header);
  XQStreamGrowableMemory saved;
  Vars().SaveScopes(saved);
  std::string bytes(reinterpret_cast<const char*>(saved.GetBuffer()), saved.GetSize());
  for (const char* name : {"globals", "empty", "section"}) Vars().RemoveScope(name);
  ASSERT_TRUE(Vars().RestoreScopeHeader(header));
  XQStreamMemory stream(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  ASSERT_TRUE(Vars().RestoreScopes(stream));
  EXPECT_EQ(Vars().GetScopeDataStore("empty")->GetNumBlocks(), 0u);
  EXPECT_EQ(Vars().GetScopeDataStore("section")->GetNumBlocks(), 1u);
  EXPECT_EQ(Vars().GetInteger("obj", "level"), 7);
}

// The header is built by hand as two parallel arrays, one name and one block count for each scope.
// After the refusal no scope is waiting, so RestoreScopes succeeds without reading a byte.
TEST_F(XQStateVariablesTest, NegativeSavedBlockCountIsRefused) {
  XQNamedDataStore header;
  header.NewArrayValue("header", "scope_names", XQ_NDT_STRING, 1);
  header.NewArrayElement(XQ_NDT_STRING, 0, "s");
  header.EndArrayValue();
  header.NewArrayValue("header", "scope_num_blocks", XQ_NDT_INTEGER, 1);
  const std::int32_t negative = -1;
  header.NewArrayElement(XQ_NDT_INTEGER, 0, &negative);
  header.EndArrayValue();
  EXPECT_FALSE(Vars().RestoreScopeHeader(header));
  const std::string rest = Block("obj", "\tI:\tlevel = 8\r\n");
  XQStreamMemory stream(rest.data(), static_cast<std::uint32_t>(rest.size()));
  EXPECT_TRUE(Vars().RestoreScopes(stream));  // nothing to restore
  EXPECT_FALSE(Vars().ScopeExists("s"));
  EXPECT_EQ(stream.GetReadPos(), 0u);
}

// Twenty-one entries are one more than the twenty scopes that fit. This is fatal, whereas a
// negative count only makes the restore return false.
TEST_F(XQStateVariablesTest, RestoredHeaderWithTooManyScopesIsRefused) {
  XQNamedDataStore header;
  header.NewArrayValue("header", "scope_names", XQ_NDT_STRING, 21);
  for (std::uint32_t i = 0; i < 21; ++i) header.NewArrayElement(XQ_NDT_STRING, i, "s");
  header.EndArrayValue();
  header.NewArrayValue("header", "scope_num_blocks", XQ_NDT_INTEGER, 21);
  const std::int32_t one = 1;
  for (std::uint32_t i = 0; i < 21; ++i) header.NewArrayElement(XQ_NDT_INTEGER, i, &one);
  header.EndArrayValue();
  EXPECT_THROW(Vars().RestoreScopeHeader(header), QyFatalException);
}

}  // namespace
