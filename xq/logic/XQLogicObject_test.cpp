/*
 * Exercises logic objects, their typed parts, timers and saved records, and the native functions
 * of block 0x1000, through the same dispatch a running script uses. A test-level object sits above
 * the chapter level and records the calls it receives, while its queued answers decide whether a
 * call completes or stays pending. Tests either place one call on a process by hand or run a small
 * assembled script turn by turn. Fatal reports become exceptions, so a failed check is recognised
 * by its exact message. The logic clock is a global that tests set directly, and the fixture puts
 * it back to zero around each test.
 */
#include "xq/logic/XQLogicObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/core/QyClockManager.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ScriptFixture.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQEventGenerator.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQLogicForChaptersObjectNoPosition.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQLogicObjectNoPosition.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// A typed part that counts its per-frame calls.
class CountingTypedPart : public XQLogicObjectNoPosition {
 public:
  using XQLogicObjectNoPosition::XQLogicObjectNoPosition;
  void PerFrame() override { ++frames; }
  // Lets a test tell that the owner's PerFrame reaches its typed part as well as the timer check.
  int frames = 0;
};

// A game-like level above the chapter level: ids 0x4000..0x4002, where rows 0
// and 1 record their calls and answer from a queue (1 once it runs out) and
// row 2 is an empty row.
class TestLevelObject : public XQLogicForChaptersObject {
 public:
  // What one call looked like on entry: the pending id and the integer view of its parameters. A
  // text or float parameter would be recorded as its raw cell, so tests pass integers to these
  // rows.
  struct Call {
    std::int32_t id;
    std::vector<std::int32_t> args;
  };
  TestLevelObject(XQProcess* process, const char* name) : XQLogicForChaptersObject(process, name) {}

  // Tries its own block first and hands foreign ids down to the chapter level. For 0x4001 the
  // index is 1 and row 1 runs; 0x1017 is outside the block, gives -1 and goes down.
  int CallScriptFunction() override {
    const std::int32_t id = GetOwnerProcess()->GetPendingFunction();
    const std::int32_t index = GetFunctionIndex(id, 0x4000, 0x4FFF);
    if (index == -1) return XQLogicForChaptersObject::CallScriptFunction();
    // Ids 0x4003 to 0x4FFF belong to this block but have no row. Returning 0 leaves the call
    // pending without a report, and the test must come before the table is indexed.
    if (index >= 3) return 0;
    return RunScriptFunction(ms_table[static_cast<std::size_t>(index)]);
  }
  // Replaces the part that CreateTypedObject made, so a test can watch calls into a part of its
  // own.
  void InstallTypedPart(XQLogicObjectBase* part) { SetTypedObject(part); }

  // Serves two rows, so it learns which one was called from the process, where the id is still
  // pending during the call. The downcast holds because this function sits only in this class's
  // own table.
  static int Record(XQLogicObject* caller, XQExprCell* params) {
    auto* self = static_cast<TestLevelObject*>(caller);
    XQProcess* process = caller->GetOwnerProcess();
    Call call{process->GetPendingFunction(), {}};
    for (std::int32_t i = 0; i < process->GetNumParams(); ++i) call.args.push_back(params[i].i);
    self->calls.push_back(call);
    // With no queued answer the call completes at once. A queued 2 keeps it pending, so the next
    // turn arrives here again and takes the next answer.
    if (self->results.empty()) return 1;
    const int result = self->results.front();
    self->results.pop_front();
    return result;
  }

  std::vector<Call> calls;
  // Consumed from the front, one answer per recorded call, whichever of the two ids was called.
  std::deque<int> results;

 private:
  // Row 2 has an id inside the table but reports like an id without a function, which lets the
  // tests tell it apart from an id beyond the table.
  static constexpr auto ms_table =
      XQMakeScriptTable<3>(Record, Record, XQLogicObject::NotImplementedScriptFunction);
};

// Holds a complete logic with its core, processes and script machine. Processes are addressed by
// the order in which Add made them, starting at 0.
class XQLogicObjectTest : public ::testing::Test {
 protected:
  // The clock is shared by the whole program, so a value left by another test must not leak in.
  // The scope gives the variable tests an integer that starts at 0 and a float that starts at 0.5.
  XQLogicObjectTest() {
    g_logicClock = 0.0f;
    logic.AddScope("globals", "{global}\r\n\tI:\twatched = 0\r\n\tF:\tratio = 0.5\r\n{\\global}\r\n");
  }
  ~XQLogicObjectTest() override { g_logicClock = 0.0f; }

  // A process named `name` whose logic object is a test-level object of that type.
  TestLevelObject& Add(const char* name, std::int32_t type = 0) {
    // The object is built on the name string the core keeps, not on the argument. It is attached
    // to its process before its typed part is created.
    XQRunListEntry& entry = logic.Core().AddProcess(name);
    auto* lob = new TestLevelObject(&entry.process, logic.Core().names.back()->c_str());
    entry.process.SetLob(lob);
    lob->CreateTypedObject(type);
    return *lob;
  }
  XQProcess& P(std::size_t id) { return logic.Core().entries[id]->process; }
  // The cast relies on Add, which gives each process it creates a TestLevelObject.
  TestLevelObject& Lob(std::size_t id) { return *static_cast<TestLevelObject*>(P(id).GetLob()); }

  // The process receives a pointer into the stored bytes, so they are kept in a member for the
  // rest of the test. Loading a second script may move the outer vector, but moving an inner
  // vector keeps its buffer, so the first process's pointer stays valid.
  void Load(std::size_t id, ScriptAssembler& a) {
    codes.push_back(a.Finish());
    P(id).SetCode(codes.back().data(), static_cast<std::int32_t>(codes.back().size()));
  }
  // One turn: the script runs until a call stays pending or it ends.
  void Run(std::size_t id) { logic.Core().GetScriptVM()->RunProcess(&P(id)); }
  std::string RunExpectingFatal(std::size_t id) {
    try {
      Run(id);
    } catch (const QyFatalException& e) {
      return e.what();
    }
    return "";
  }

  // Makes the process wait on `id` with these parameters, as the script
  // machine leaves it, and asks for the dispatch.
  int Dispatch(std::size_t process, std::int32_t id, const std::vector<Arg>& params) {
    // An earlier call may have stayed pending with its parameters on the stack. Clearing them
    // first makes the parameters pushed here the entire stack, which the stack-height checks
    // depend on.
    P(process).EmptyStacks();
    for (const Arg& arg : params) P(process).PushValue(arg.cell, arg.type);
    P(process).SetPendingFunction(id, static_cast<std::int32_t>(params.size()), false);
    return Lob(process).CallScriptFunction();
  }
  // An empty string means that no fatal was reported, so a table of cases can use "" for success.
  // The dispatch result itself is dropped.
  std::string DispatchExpectingFatal(std::size_t process, std::int32_t id, const std::vector<Arg>& params) {
    try {
      Dispatch(process, id, params);
    } catch (const QyFatalException& e) {
      return e.what();
    }
    return "";
  }

  // Declared first, so it is in place before the logic is built and is removed only after the
  // logic is gone.
  ScopedThrowingFatalReporter reporter;
  ScriptLogic logic;
  std::vector<std::vector<unsigned char>> codes;
};

TEST_F(XQLogicObjectTest, ConstructionChecksAndEntityName) {
  XQProcess process;
  // The longest permitted name, used once as it is and once with a single character more, pins
  // both sides of the limit.
  const std::string longest(XQLogicObject::MAX_LOGIC_OBJECT_NAME_LENGTH, 'n');
  XQLogicObject fits(&process, longest.c_str());
  EXPECT_EQ(std::string(fits.GetEntityUidName()), "QyEntity_Uid_" + longest);
  // Construction leaves the type at -1 and creates no typed part; both come with
  // CreateTypedObject.
  EXPECT_EQ(fits.GetType(), -1);
  EXPECT_EQ(fits.GetTypedObject(), nullptr);
  EXPECT_EQ(fits.GetSceneStartTime(), 0.0f);
  EXPECT_EQ(fits.GetTimerEndTime(), 0.0f);

  const std::string tooLong = longest + "n";
  struct Case {
    XQProcess* process;
    const char* name;
    const char* message;
  } cases[] = {
      {nullptr, "a", "Assert failure: (ptrOwnerProcess)"},
      {&process, nullptr, "Assert failure: (name)"},
      {&process, "", "Assert failure: (strlen( name ) > 0)"},
      {&process, tooLong.c_str(), "Assert failure: (strlen( name ) <= MAX_LOGIC_OBJECT_NAME_LENGTH)"},
  };
  // The null checks have to come before the length checks, since strlen on a null name would be
  // undefined. The messages quote the asserted expressions, so rewording an assertion breaks these
  // cases.
  for (const Case& c : cases) {
    try {
      XQLogicObject lob(c.process, c.name);
      // Reached only when the constructor accepted bad arguments.
      ADD_FAILURE() << c.message;
    } catch (const QyFatalException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(XQLogicObjectTest, TypedPartsPerLevel) {
  XQProcess process;
  // The plain level knows types 0 and 1 and makes the same kind of part for both; type 2 is
  // already refused there, while the chapter level accepts it.
  for (std::int32_t type : {0, 1}) {
    XQLogicObject plain(&process, "plain");
    plain.CreateTypedObject(type);
    EXPECT_EQ(plain.GetType(), type);
    EXPECT_NE(dynamic_cast<XQLogicObjectNoPosition*>(plain.GetTypedObject()), nullptr);
    EXPECT_EQ(plain.GetTypedObject()->GetOwnerLogicObject(), &plain);
  }
  XQLogicObject plain(&process, "plain");
  try {
    plain.CreateTypedObject(2);
    ADD_FAILURE();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Object type 2 not handled in XQLogic");
  }

  for (std::int32_t type : {0, 1, 2}) {
    XQLogicForChaptersObject chapter(&process, "chapter");
    chapter.CreateTypedObject(type);
    EXPECT_NE(dynamic_cast<XQLogicForChaptersObjectNoPosition*>(chapter.GetTypedObject()), nullptr);
  }
  XQLogicForChaptersObject scene(&process, "scene");
  scene.CreateTypedObject(XQ_LFC_TYPE_SCENE_MANAGER);
  EXPECT_NE(dynamic_cast<XQLogicForChaptersObjectSceneManager*>(scene.GetTypedObject()), nullptr);
  XQLogicForChaptersObject other(&process, "other");
  try {
    // 0x10004 is 65540 in the decimal form of the message, which also names the level that gave
    // up.
    other.CreateTypedObject(0x10004);
    ADD_FAILURE();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Object type 65540 not handled in XQLogicForChapters");
  }
  // The type is recorded even though no part could be made for it.
  EXPECT_EQ(other.GetType(), 0x10004);

  try {
    XQLogicObjectNoPosition orphan(nullptr);
    ADD_FAILURE();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (ptrOwnerLogicObject)");
  }
}

TEST_F(XQLogicObjectTest, FunctionIndexComparesUnsigned) {
  EXPECT_EQ(XQLogicObject::GetFunctionIndex(0x1000, 0x1000, 0x1FFF), 0);
  EXPECT_EQ(XQLogicObject::GetFunctionIndex(0x1FFF, 0x1000, 0x1FFF), 0xFFF);
  EXPECT_EQ(XQLogicObject::GetFunctionIndex(0x2000, 0x1000, 0x1FFF), -1);
  // As an unsigned number -1 is 0xFFFFFFFF, above the range, so it is rejected like 0x2000.
  // INT_MIN becomes 0x80000000 and falls out the same way.
  EXPECT_EQ(XQLogicObject::GetFunctionIndex(-1, 0x1000, 0x1FFF), -1);
  EXPECT_EQ(XQLogicObject::GetFunctionIndex(INT_MIN, 0x1000, 0x1FFF), -1);
}

// Every level passes ids it does not own down; the plain level reports those
// no level owns and leaves the call pending with its parameters.
TEST_F(XQLogicObjectTest, DispatchThroughLevels) {
  Add("obj");
  struct Case {
    std::int32_t id;
    const char* message;
  } cases[] = {
      {0x5000, "Function 20480 not implemented by any class"},
      {-1, "Function -1 not implemented by any class"},
      {0x4002, "Function 16386 not implemented by any class"},
      {0x4003, ""},  // beyond the test level's table: pending, no report
      {0x2008, "Function 8200 not implemented by any class"},
      {0x2016, "Assert failure: (actualFunctionIndex < ms_functionTableXQLogicForChaptersObjectSize)"},
      {0x100F, "Function 4111 not implemented by any class"},
      {0x1014, "Function 4116 not implemented by any class"},
      {0x1015, "Function 4117 not implemented by any class"},
      {0x1023, "Assert failure: (actualFunctionIndex < NUM_SCRIPT_FUNCTIONS)"},
  };
  // The table separates three outcomes: an empty row or an unowned id reports "not implemented",
  // an id past the end of the plain or chapter table trips an assertion, and one past the test
  // table is silent. For instance 0x1023 gives index 35, one beyond the last row, 0x1022.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(DispatchExpectingFatal(0, c.id, {Int(7)}), c.message);
    // The report must not consume the call: its id and its one parameter are still there
    // afterwards.
    EXPECT_EQ(P(0).GetPendingFunction(), c.id);
    EXPECT_EQ(P(0).GetTopOfExprStack(), 1u);
  }
  // None of these ids may end up in row 0 or 1 by a wrong index.
  EXPECT_TRUE(Lob(0).calls.empty());

  // The test level's own row, and a plain-level function reached through it.
  EXPECT_EQ(Dispatch(0, 0x4001, {Int(3), Int(4)}), 1);
  ASSERT_EQ(Lob(0).calls.size(), 1u);
  EXPECT_EQ(Lob(0).calls[0].args, (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(Dispatch(0, 0x1017, {Str("abc"), Str("abc")}), 1);
  // Once a function returns 1, its result is kept while the pending id, the parameter count and
  // the stack are reset.
  EXPECT_EQ(P(0).GetFunctionResult(), 1);
  EXPECT_EQ(P(0).GetPendingFunction(), -1);
  EXPECT_EQ(P(0).GetNumParams(), 0);
  EXPECT_EQ(P(0).GetTopOfExprStack(), 0u);
}

// A call that is not finished stays pending with its parameters on the stack
// and is made again on the next turn; the code after it runs once it completes.
TEST_F(XQLogicObjectTest, PendingCallIsRepeatedWithTheSameParameters) {
  Add("obj");
  // Two unfinished answers hold the script for two turns. On the third the queue is empty, so the
  // call returns 1 and the script goes on.
  Lob(0).results = {2, 2};
  ScriptAssembler a;
  // The operands are pushed left to right and arrive in that order, 11 as parameter 0 and 22 as
  // parameter 1.
  a.Op(101).I32(11).Op(101).I32(22).Call(0x4000, 2).Call(0x4001, 0);
  Load(0, a);
  for (int turn = 0; turn < 2; ++turn) {
    Run(0);
    EXPECT_EQ(P(0).GetPendingFunction(), 0x4000);
    EXPECT_EQ(P(0).GetTopOfExprStack(), 2u);
  }
  // This turn repeats 0x4000 a third time, completes it and reaches 0x4001 without waiting for
  // another turn, which makes four calls in total.
  Run(0);
  ASSERT_EQ(Lob(0).calls.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Lob(0).calls[i].id, 0x4000);
    EXPECT_EQ(Lob(0).calls[i].args, (std::vector<std::int32_t>{11, 22}));
  }
  EXPECT_EQ(Lob(0).calls[3].id, 0x4001);
  EXPECT_EQ(P(0).GetPendingFunction(), -1);
  EXPECT_EQ(P(0).GetTopOfExprStack(), 0u);
}

// A function sees empty cells past the parameters the script passed, even
// with the stack full, rather than reading beyond it.
TEST_F(XQLogicObjectTest, MissingParametersReadAsEmptyCells) {
  Add("obj");
  // Filling the whole expression stack and then passing a count of 0 puts parameter 0 just past
  // the last cell, the place where a careless read would leave the array.
  std::vector<Arg> full(EXPR_STACK_SIZE, Int(5));
  P(0).EmptyStacks();
  for (const Arg& arg : full) P(0).PushValue(arg.cell, arg.type);
  P(0).SetPendingFunction(0x1017, 0, false);
  try {
    Lob(0).CallScriptFunction();
    ADD_FAILURE();
  } catch (const QyFatalException& e) {
    // The empty cell reads as a null text, so the function's own check stops the call. None of the
    // fives below is taken for a parameter.
    EXPECT_STREQ(e.what(), "Assert failure: (PARAM_STR(0))");
  }
}

TEST_F(XQLogicObjectTest, TimerRaisesAndClearsChannelZero) {
  TestLevelObject& lob = Add("obj");
  g_logicClock = 10.0f;
  // The end time is stored even when it is not ahead of the clock; only the bits are withheld.
  lob.SetTimer(10.0f, 4);  // ends now: no bits
  EXPECT_EQ(lob.GetSyncChannels().GetMainChannelMask(), 0u);
  EXPECT_EQ(lob.GetTimerEndTime(), 10.0f);
  g_logicClock = 20.0f;
  // The check acts on raised bits, not on the end time alone, so a timer that never raised any is
  // left as it is.
  lob.CheckTimer();  // channel empty: the passed end stays
  EXPECT_EQ(lob.GetTimerEndTime(), 10.0f);

  lob.SetTimer(21.0f, 4);
  // The first argument selects channels as a mask, so 1 means channel 0. The second lets any bit
  // through, and the result is the bits found, here 4.
  EXPECT_EQ(lob.GetSyncChannels().Test(1, 0xFFFFFFFFu), 4u);
  g_logicClock = 20.5f;
  lob.PerFrame();
  EXPECT_EQ(lob.GetSyncChannels().Test(1, 0xFFFFFFFFu), 4u);
  g_logicClock = 21.25f;
  // Installed after the earlier PerFrame, so the count of 1 below belongs to the expiring frame
  // alone.
  auto* counting = new CountingTypedPart(&lob);
  lob.InstallTypedPart(counting);
  lob.PerFrame();
  EXPECT_EQ(lob.GetSyncChannels().GetMainChannelMask(), 0u);
  // The channel keeps how far the clock ran past the end: 21.25 - 21 = 0.25, a value floats hold
  // exactly.
  EXPECT_EQ(lob.GetSyncChannels().GetChannelTime(0), 0.25f);
  EXPECT_EQ(lob.GetTimerEndTime(), 0.0f);
  EXPECT_EQ(counting->frames, 1);
}

TEST_F(XQLogicObjectTest, RecordRoundTripRelativeToTheClock) {
  TestLevelObject& scene = Add("scene", XQ_LFC_TYPE_SCENE_MANAGER);
  TestLevelObject& plain = Add("plain", 1);
  g_logicClock = 100.0f;
  for (TestLevelObject* lob : {&scene, &plain}) {
    // The start has to be set before the timer, because SetTimer adds it: 95 + 10 = 105.
    lob->SetSceneStartTime(95.0f);
    lob->SetTimer(10.0f, 8);  // ends at 105
    // Different arrays, indices and values, so that a swapped array or a shifted offset shows up
    // in the record.
    lob->m_reentrantCallState[0] = 1;
    lob->m_interruptibleCallState[1] = 2;
    lob->m_persistentCallState[3] = -3;
  }
  unsigned char sceneRecord[XQLogicObject::kRecordSize];
  unsigned char plainRecord[XQLogicObject::kRecordSize];
  scene.SaveSyncState(sceneRecord);
  plain.SaveSyncState(plainRecord);
  // Assembles the float from its lowest byte upwards, so the check fixes the record's byte order
  // whatever the host uses.
  auto floatAt = [](const unsigned char* r, std::size_t at) {
    return std::bit_cast<float>(std::uint32_t(r[at]) | std::uint32_t(r[at + 1]) << 8 |
                                std::uint32_t(r[at + 2]) << 16 | std::uint32_t(r[at + 3]) << 24);
  };
  EXPECT_EQ(sceneRecord[0], 4);
  EXPECT_EQ(sceneRecord[4], 8);  // channel count
  // Times are saved relative to the clock at saving: 95 - 100 = -5 for the start and 105 - 100 = 5
  // for the timer's end.
  EXPECT_EQ(floatAt(sceneRecord, 76), -5.0f);
  EXPECT_EQ(floatAt(sceneRecord, 80), 5.0f);
  EXPECT_EQ(sceneRecord[84], 1);
  EXPECT_EQ(sceneRecord[104], 2);
  // Low byte of -3, which is 0xFFFFFFFD. Offset 128 is element 3 of four-byte values starting at
  // 116, just before the type at 132.
  EXPECT_EQ(sceneRecord[128], 0xFD);
  EXPECT_EQ(sceneRecord[132], XQ_LFC_TYPE_SCENE_MANAGER);

  g_logicClock = 7.0f;  // restored in a run whose clock started again
  TestLevelObject& sceneLoaded = Add("sceneLoaded", XQ_LFC_TYPE_SCENE_MANAGER);
  TestLevelObject& plainLoaded = Add("plainLoaded", 1);
  ASSERT_TRUE(sceneLoaded.RestoreSyncState(sceneRecord, sizeof sceneRecord));
  ASSERT_TRUE(plainLoaded.RestoreSyncState(plainRecord, sizeof plainRecord));
  // The saved offset is added to the new clock: 7 - 5 = 2.
  EXPECT_EQ(sceneLoaded.GetSceneStartTime(), 2.0f);
  EXPECT_EQ(plainLoaded.GetSceneStartTime(), 0.0f);  // whatever was saved
  EXPECT_EQ(sceneLoaded.GetTimerEndTime(), 12.0f);
  // The saved 5 already includes the scene start, so it gives 7 + 5 = 12 here too, although this
  // object's own start comes back as 0.
  EXPECT_EQ(plainLoaded.GetTimerEndTime(), 12.0f);
  EXPECT_EQ(sceneLoaded.GetSyncChannels().Test(1, 0xFFFFFFFFu), 8u);
  EXPECT_EQ(sceneLoaded.m_reentrantCallState[0], 1);
  EXPECT_EQ(sceneLoaded.m_interruptibleCallState[1], 2);
  EXPECT_EQ(sceneLoaded.m_persistentCallState[3], -3);
}

TEST_F(XQLogicObjectTest, MalformedOrForeignRecordsAreRefused) {
  TestLevelObject& source = Add("source", 1);
  source.SetTimer(3.0f, 2);
  unsigned char good[XQLogicObject::kRecordSize];
  // A valid record of a type 1 object; each case below spoils one thing in it.
  source.SaveSyncState(good);

  struct Case {
    const char* what;
    std::size_t at;
    unsigned char value;
    std::size_t size;
  } cases[] = {
      {"another type", 132, 0, sizeof good}, {"another version", 0, 3, sizeof good},
      {"channel count", 4, 7, sizeof good},  {"short", 0, 4, sizeof good - 1},
      {"long", 0, 4, sizeof good + 1},
  };
  // The short and long cases write back the 4 that byte 0 already holds, so only their size is
  // wrong. The others keep the size and change one byte, such as the channel count from 8 to 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One byte more than a record, so that the long case still hands over memory that exists.
    unsigned char record[XQLogicObject::kRecordSize + 1] = {};
    std::memcpy(record, good, sizeof good);
    record[c.at] = c.value;
    TestLevelObject& target = Add("target", 1);
    // A marker that shows whether anything was written before the refusal. A record must be
    // accepted or rejected as a whole, with call states, timer and channels untouched on
    // rejection.
    target.m_persistentCallState[0] = 9;
    EXPECT_FALSE(target.RestoreSyncState(record, c.size));
    EXPECT_EQ(target.m_persistentCallState[0], 9);
    EXPECT_EQ(target.GetTimerEndTime(), 0.0f);
    EXPECT_EQ(target.GetSyncChannels().GetMainChannelMask(), 0u);
  }
  // A null record is refused even when the size is right.
  EXPECT_FALSE(source.RestoreSyncState(nullptr, sizeof good));
}

TEST_F(XQLogicObjectTest, SceneTimeOfSceneManagersOnly) {
  TestLevelObject& scene = Add("scene", XQ_LFC_TYPE_SCENE_MANAGER);
  TestLevelObject& plain = Add("plain", 2);
  g_logicClock = 3.95f;
  const float step = 0.05f;
  logic.AdvanceClock(&step);
  static_cast<XQLogicForChaptersObjectSceneManager*>(scene.GetTypedObject())->SetWaitTarget(0.02f);
  // Steps such as 0.05 have no exact binary form, so the scene time is compared with a tolerance.
  // An object without a scene manager part answers exactly 0.
  EXPECT_NEAR(scene.GetSceneTime(), 0.03f, 1e-6f);
  EXPECT_EQ(plain.GetSceneTime(), 0.0f);
}

TEST_F(XQLogicObjectTest, ChapterLevelOperations) {
  TestLevelObject& lob = Add("obj");
  EXPECT_EQ(lob.GetReadyFlag(), 0);
  lob.SetReadyFlag(1);
  EXPECT_EQ(lob.GetReadyFlag(), 1);
  EXPECT_EQ(lob.IsInterruptible(), 1);

  const char* out = nullptr;
  lob.ResolvePlayerParameter(nullptr, out);
  EXPECT_STREQ(out, "player");
  lob.ResolvePlayerParameter("", out);
  EXPECT_STREQ(out, "player");
  // The limit is exclusive: 63 characters pass and 64 fail.
  const std::string fits(63, 'p');
  lob.ResolvePlayerParameter(fits.c_str(), out);
  // Compares the pointers, not the texts. The parameter itself is handed back, so the result lives
  // no longer than the caller's string.
  EXPECT_EQ(out, fits.c_str());
  const std::string tooLong(64, 'p');
  try {
    lob.ResolvePlayerParameter(tooLong.c_str(), out);
    ADD_FAILURE();
  } catch (const QyFatalException& e) {
    EXPECT_STREQ(e.what(), "Assert failure: (strlen( inParam ) < XQ_STRLEN_MEDIUM)");
  }

  // Set to running first, so that the stop can only come from Park.
  P(0).SetStatus(RS_RUNNING);
  lob.Park();
  EXPECT_EQ(P(0).GetStatus(), RS_STOPPED);
}

TEST_F(XQLogicObjectTest, NamesResolveThroughAliases) {
  TestLevelObject& lob = Add("obj");
  logic.Core().GetAliasManager()->SetAlias("hero", "obj");
  const char* out = nullptr;
  // A null object name stands for the object itself, while an unknown name comes back unchanged,
  // so resolving does not prove that such an object exists.
  lob.ResolveObjectName(nullptr, out);
  EXPECT_STREQ(out, "obj");
  lob.ResolveObjectName("hero", out);
  EXPECT_STREQ(out, "obj");
  lob.ResolveObjectName("villain", out);
  EXPECT_STREQ(out, "villain");
  lob.ResolveName("hero", out);
  EXPECT_STREQ(out, "obj");
  lob.ResolveName("villain", out);
  EXPECT_STREQ(out, "villain");
}

// The core functions of block 0x1000, called through the dispatch as the
// script machine calls them.
class XQLogicObjectScriptFunctionsTest : public XQLogicObjectTest {
 protected:
  // The reporter is a plain function without an object behind it, so its messages go to static
  // storage. That storage outlives a test, which is why it is cleared before use.
  static std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
  }
  // Unlike the throwing reporter it returns, so the code behind a fatal report runs on and can be
  // observed.
  static void ReturningReporter(const char*, int, const char* message) { Reports().push_back(message); }
};

TEST_F(XQLogicObjectScriptFunctionsTest, RemovedAndMissingFunctionsReportAndComplete) {
  Add("obj");
  struct Case {
    std::int32_t id;
    const char* message;
  } cases[] = {
      {0x1005, "a_regular_timer: no longer available."},
      {0x1006, "a_countdown_timer: no longer available."},
      {0x1007, "a_unpause_timer: no longer available."},
      {0x1008, "a_pause_timer: no longer available."},
      {0x1009, "a_delete_timer: no longer available."},
      {0x1019, "a_is_timer_event: no longer available."},
      {0x1020, "a_missing_xqlogic_function1() called - scripts out-of-sync with engine?"},
      {0x1021, "a_missing_xqlogic_function2() called - scripts out-of-sync with engine?"},
      {0x1022, "a_missing_xqlogic_function3() called - scripts out-of-sync with engine?"},
  };
  // Each id is called twice: with the throwing reporter to read the message, then with one that
  // returns to see how the call ends.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(DispatchExpectingFatal(0, c.id, {Int(1)}), c.message);
    // When the reporter returns (under a debugger) the script goes on.
    Reports().clear();
    const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
    const int result = Dispatch(0, c.id, {Int(1)});
    // Put back before the expectations, so that later fatals throw again.
    QySetFatalReporter(previous);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Reports(), std::vector<std::string>{c.message});
    // The function returned 1 after its report, so the call is finished and its parameter gone.
    // Otherwise the script would make the same call again on each turn.
    EXPECT_EQ(P(0).GetPendingFunction(), -1);
    EXPECT_EQ(P(0).GetTopOfExprStack(), 0u);
  }
  // Ids without a function stay pending when the reporter returns.
  const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
  const int result = Dispatch(0, 0x1014, {});
  QySetFatalReporter(previous);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(P(0).GetPendingFunction(), 0x1014);
}

TEST_F(XQLogicObjectScriptFunctionsTest, EmptyAndIgnoredFunctions) {
  Add("obj");
  for (std::int32_t id : {0x1001, 0x100A, 0x101C, 0x101D, 0x101E, 0x101F})
    EXPECT_EQ(Dispatch(0, id, {}), 1) << id;
  for (std::int32_t id : {0x1000, 0x1010, 0x1011}) {
    SCOPED_TRACE(id);
    // The text is checked but not used. Null fails the first check and an empty text the second,
    // as the two messages below show.
    EXPECT_EQ(Dispatch(0, id, {Str("text")}), 1);
    EXPECT_EQ(DispatchExpectingFatal(0, id, {Str("")}), "Assert failure: (strlen( PARAM_STR(0) ) > 0)");
    EXPECT_EQ(DispatchExpectingFatal(0, id, {Str(nullptr)}), "Assert failure: (PARAM_STR(0))");
  }
}

// 0x100B: an end time on the logic clock, moved by a scene manager's start.
TEST_F(XQLogicObjectScriptFunctionsTest, SetTimerAt) {
  Add("caller");
  TestLevelObject& plain = Add("plain", 1);
  TestLevelObject& scene = Add("scene", XQ_LFC_TYPE_SCENE_MANAGER);
  struct Case {
    TestLevelObject* target;
    float sceneStart;
    float at;
    float end;  // 0: unchanged
    std::uint32_t bits;
  } cases[] = {
      {&plain, 0.0f, 10.0f, 0.0f, 0},        // now
      {&plain, 0.0f, 10.0000005f, 0.0f, 0},  // not more than 1e-6 ahead
      {&plain, 0.0f, 9.0f, 0.0f, 0},         // past
      {&plain, 0.0f, 12.0f, 12.0f, 2},       // ahead
      {&scene, 5.0f, 12.0f, 17.0f, 2},       // scene time
      {&scene, -5.0f, 12.0f, 7.0f, 0},       // moved before now: the end without bits
  };
  // Trace of the last two rows: 12 is ahead of the clock at 10, so both reach SetTimer. A start of
  // 5 gives 17 and raises bit 2; a start of -5 gives 7, which is stored but already past, so no
  // bit is raised. In the second row the float nearest to 10.0000005 is about 10.00000095, still
  // less than 1e-6 ahead.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    g_logicClock = 0.0f;
    // The scene's first row leaves bit 2 raised, which would spoil the second one's expectation of
    // none.
    c.target->GetSyncChannels().Clear(1, 0xFFFFFFFFu, 0.0f);
    c.target->SetTimer(0.0f, 0);  // end 0 + start
    c.target->SetSceneStartTime(c.sceneStart);
    // Read after the reset, because the scene's earlier start may have moved the end away from 0.
    // It is the value to expect when the function ignores the request.
    const float before = c.target->GetTimerEndTime();
    g_logicClock = 10.0f;
    EXPECT_EQ(Dispatch(0, 0x100B, {Str(c.target->GetName()), Float(c.at)}), 1);
    EXPECT_EQ(c.target->GetTimerEndTime(), c.end == 0.0f ? before : c.end);
    EXPECT_EQ(c.target->GetSyncChannels().Test(1, 0xFFFFFFFFu), c.bits);
  }
  // A null object is the caller; an unknown one fails.
  EXPECT_EQ(Dispatch(0, 0x100B, {Str(nullptr), Float(11.0f)}), 1);
  // The caller has no scene start, so the end is the 11 it asked for.
  EXPECT_EQ(Lob(0).GetTimerEndTime(), 11.0f);
  EXPECT_EQ(DispatchExpectingFatal(0, 0x100B, {Str("nobody"), Float(11.0f)}), "Assert failure: (ptrLOB)");
}

// 0x1012: a delay from now; the timer check clears the bits once it is over.
TEST_F(XQLogicObjectScriptFunctionsTest, SetTimerAfter) {
  TestLevelObject& lob = Add("obj");
  TestLevelObject& scene = Add("scene", XQ_LFC_TYPE_SCENE_MANAGER);
  g_logicClock = 10.0f;
  EXPECT_EQ(Dispatch(0, 0x1012, {Str(nullptr), Float(0.0f)}), 1);
  // A delay of 0 is not above the epsilon, so SetTimer is not called at all and the end keeps its
  // initial 0.
  EXPECT_EQ(lob.GetTimerEndTime(), 0.0f);
  EXPECT_EQ(lob.GetSyncChannels().GetMainChannelMask(), 0u);
  EXPECT_EQ(Dispatch(0, 0x1012, {Str(nullptr), Float(2.0f)}), 1);
  EXPECT_EQ(lob.GetTimerEndTime(), 12.0f);
  EXPECT_EQ(lob.GetSyncChannels().Test(1, 0xFFFFFFFFu), 1u);
  // Set again before it expires: the new end replaces the old, the bits stay.
  EXPECT_EQ(Dispatch(0, 0x100B, {Str(nullptr), Float(15.0f)}), 1);
  EXPECT_EQ(lob.GetTimerEndTime(), 15.0f);
  // Bit 1 from the delay and bit 2 from the absolute time, together 3.
  EXPECT_EQ(lob.GetSyncChannels().Test(1, 0xFFFFFFFFu), 3u);
  g_logicClock = 14.0f;
  lob.PerFrame();
  EXPECT_EQ(lob.GetSyncChannels().Test(1, 0xFFFFFFFFu), 3u);
  g_logicClock = 15.0f;
  // Reaching the end exactly counts as expired, and both bits go at once, since the object has a
  // single end time for them.
  lob.PerFrame();
  EXPECT_EQ(lob.GetSyncChannels().GetMainChannelMask(), 0u);

  scene.SetSceneStartTime(3.0f);
  EXPECT_EQ(Dispatch(0, 0x1012, {Str("scene"), Float(1.0f)}), 1);
  // Clock 15 plus delay 1 is 16, and SetTimer adds the scene's start of 3.
  EXPECT_EQ(scene.GetTimerEndTime(), 19.0f);
}

// 0x100E: a number from 1 to P0; a bound below 1 gives the most negative int.
TEST_F(XQLogicObjectScriptFunctionsTest, RandomInteger) {
  Add("obj");
  // Indexed by the drawn value itself, 1 to 6; element 0 stays unused.
  std::vector<int> seen(7, 0);
  // With even odds, the chance that 300 draws miss one of six values is about 1 in 10 to the 23rd,
  // so the check below does not fail by bad luck. The calls with bound 1 in between must give 1
  // each time.
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(Dispatch(0, 0x100E, {Int(6)}), 1);
    const std::int32_t value = P(0).GetFunctionResult();
    ASSERT_GE(value, 1);
    ASSERT_LE(value, 6);
    ++seen[static_cast<std::size_t>(value)];
    ASSERT_EQ(Dispatch(0, 0x100E, {Int(1)}), 1);
    ASSERT_EQ(P(0).GetFunctionResult(), 1);
  }
  for (int v = 1; v <= 6; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
  EXPECT_EQ(Dispatch(0, 0x100E, {Int(0)}), 1);
  EXPECT_EQ(P(0).GetFunctionResult(), INT_MIN);
}

// 0x1017: case-sensitive comparison; both texts must be given and not empty.
TEST_F(XQLogicObjectScriptFunctionsTest, StringsEqual) {
  Add("obj");
  struct Case {
    const char* left;
    const char* right;
    std::int32_t result;
    const char* message;
  } cases[] = {
      {"door", "door", 1, ""},
      {"door", "Door", 0, ""},
      {"door", "doors", 0, ""},
      {nullptr, "door", 0, "Assert failure: (PARAM_STR(0))"},
      {"door", "", 0, "Assert failure: (strlen( PARAM_STR(1) ) > 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // A value the function never produces. If it is still there after a failed check, no result
    // was written, which a plain 0 could not show because 0 also means unequal.
    P(0).SetFunctionResult(-7);
    EXPECT_EQ(DispatchExpectingFatal(0, 0x1017, {Str(c.left), Str(c.right)}), c.message);
    EXPECT_EQ(P(0).GetFunctionResult(), *c.message ? -7 : c.result);
  }
}

// 0x101A and 0x101B: state-variable assignment; integers are truncated
// towards zero through the one float-to-integer conversion.
TEST_F(XQLogicObjectScriptFunctionsTest, SetVariables) {
  Add("obj");
  XQStateVariables* vars = logic.Core().GetStateVariables();
  struct Case {
    float value;
    std::int32_t stored;
  } cases[] = {{2.9f, 2}, {-2.9f, -2}, {0.5f, 0}, {NAN, 0}, {3e9f, INT_MAX}, {-3e9f, INT_MIN}};
  // Truncation takes -2.9 to -2, not down to -3. Values beyond the range stop at the nearest
  // limit, as 3e9 does at INT_MAX, and NaN becomes 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Dispatch(0, 0x101B, {Str("global"), Str("watched"), Float(c.value)}), 1);
    EXPECT_EQ(vars->GetInteger("global", "watched"), c.stored);
  }
  // The float goes in unconverted; -1.25 is exact in binary, so plain equality is enough.
  EXPECT_EQ(Dispatch(0, 0x101A, {Str("global"), Str("ratio"), Float(-1.25f)}), 1);
  EXPECT_EQ(vars->GetFloat("global", "ratio"), -1.25f);
  EXPECT_EQ(DispatchExpectingFatal(0, 0x101A, {Str("global"), Str(nullptr), Float(1.0f)}),
            "Assert failure: (PARAM_STR(1))");
}

// 0x100C, 0x100D and 0x1016: aliases name the object to park.
TEST_F(XQLogicObjectScriptFunctionsTest, AliasesAndParking) {
  Add("obj");
  Add("target");
  P(1).SetStatus(RS_RUNNING);
  EXPECT_EQ(Dispatch(0, 0x100C, {Str("hero"), Str("target")}), 1);
  EXPECT_EQ(Dispatch(0, 0x1016, {Str("hero")}), 1);
  // The alias led to process 1, so the object parked is the one named and not the caller.
  EXPECT_EQ(P(1).GetStatus(), RS_STOPPED);
  EXPECT_EQ(Dispatch(0, 0x100D, {Str("hero")}), 1);
  // Without the alias "hero" is looked up as an object name, and no process is called that.
  EXPECT_EQ(DispatchExpectingFatal(0, 0x1016, {Str("hero")}), "Assert failure: (ptrLOB)");
  EXPECT_EQ(DispatchExpectingFatal(0, 0x100C, {Str("hero"), Str("")}),
            "Assert failure: (strlen( PARAM_STR(1) ) > 0)");
  P(0).SetStatus(RS_RUNNING);
  EXPECT_EQ(Dispatch(0, 0x1016, {Str(nullptr)}), 1);  // the caller itself
  EXPECT_EQ(P(0).GetStatus(), RS_STOPPED);
}

// 0x1013: the code after the call does not run; the script starts over from
// its entry point in the same turn.
TEST_F(XQLogicObjectScriptFunctionsTest, RestartScript) {
  Add("obj");
  // The first 0x4000 completes and lets the restart happen; the second stays pending and ends the
  // turn. With completing answers alone the script would restart without end inside this one turn.
  Lob(0).results = {1, 2};
  ScriptAssembler a;
  a.Op(101).I32(5).Call(0x4000, 1).Call(0x1013, 0).Call(0x4001, 0);
  Load(0, a);
  Run(0);
  ASSERT_EQ(Lob(0).calls.size(), 2u);
  EXPECT_EQ(Lob(0).calls[1].id, 0x4000);
  EXPECT_EQ(Lob(0).calls[1].args, std::vector<std::int32_t>{5});
  EXPECT_EQ(P(0).GetPendingFunction(), 0x4000);
  // Only the 5 pushed after the restart is left, so nothing from the first pass stayed on the
  // stack.
  EXPECT_EQ(P(0).GetTopOfExprStack(), 1u);
}

// 0x1004 waits for ever; a change of a variable registered with 0x1002 sends
// the script back to its entry point, and 0x1003 takes the registration back.
TEST_F(XQLogicObjectScriptFunctionsTest, WaitForVariableEvent) {
  Add("watcher");
  Add("setter");
  ScriptAssembler watch;
  watch.Op(106).String("watcher").Op(106).String("global").Op(106).String("watched").Call(0x1002, 3);
  // The call to 0x4000 marks each pass from the entry point, so the number of recorded calls
  // counts how often the watcher started.
  watch.Call(0x4000, 0).Call(0x1004, 0);
  Load(0, watch);
  ScriptAssembler set;
  // The setter changes the value to 3, stops at 0x4001 when told to, then takes the registration
  // back and changes the value to 4. Both halves are one script, split over two turns.
  set.Op(106).String("global").Op(106).String("watched").Op(101).F32(3.0f).Call(0x101B, 3).Call(0x4001, 0);
  set.Op(106).String("watcher").Op(106).String("global").Op(106).String("watched").Call(0x1003, 3);
  set.Op(106).String("global").Op(106).String("watched").Op(101).F32(4.0f).Call(0x101B, 3);
  set.Call(0x1004, 0);
  Load(1, set);

  for (int turn = 0; turn < 3; ++turn) Run(0);
  // The later turns repeat only the pending wait; 0x4000 is not reached again without an event.
  EXPECT_EQ(Lob(0).calls.size(), 1u);
  EXPECT_EQ(P(0).GetPendingFunction(), 0x1004);

  Lob(1).results = {2};  // the setter stops after the first change
  // The watcher does not move during this turn; it reacts when it is run itself.
  Run(1);
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("global", "watched"), 3);
  Run(0);  // the event: the watcher starts over and registers again
  EXPECT_EQ(Lob(0).calls.size(), 2u);
  EXPECT_EQ(P(0).GetPendingFunction(), 0x1004);

  // The setter unregisters the watcher before it changes the value again.
  Run(1);
  // The queue is empty by now, so 0x4001 completes and the rest of the setter runs. The new value
  // proves that a change did take place, which gives the unchanged count below its meaning.
  EXPECT_EQ(logic.Core().GetStateVariables()->GetInteger("global", "watched"), 4);
  Run(0);
  EXPECT_EQ(Lob(0).calls.size(), 2u);
  EXPECT_EQ(P(0).GetPendingFunction(), 0x1004);

  // A receiver that no process is named after and a null variable are each refused by a check of
  // their own.
  EXPECT_EQ(DispatchExpectingFatal(1, 0x1002, {Str("nobody"), Str("global"), Str("watched")}),
            "Assert failure: (receiverID >= 0)");
  EXPECT_EQ(DispatchExpectingFatal(1, 0x1002, {Str("watcher"), Str("global"), Str(nullptr)}),
            "Assert failure: (PARAM_STR(2))");
}

// 0x1018: the scale by which the frame step multiplies every frame time.
TEST_F(XQLogicObjectScriptFunctionsTest, SetGlobalTimeScale) {
  Add("obj");
  EXPECT_EQ(Dispatch(0, 0x1018, {Float(0.5f)}), 1);  // no clock: nothing to scale
  // From here on the function finds a clock. The factor differs from the earlier 0.5, so the
  // result cannot stem from the first call.
  QyClockManager clock;
  EXPECT_EQ(Dispatch(0, 0x1018, {Float(0.25f)}), 1);
  EXPECT_EQ(clock.GetTimeScale(), 0.25f);
}

// Every row of block 0x1000, with a number, a vector or nothing where it
// takes a text or an object: each such call fails the function's own check
// and does no work, and no row reads a number as an address.
TEST_F(XQLogicObjectScriptFunctionsTest, TextAndObjectParametersCheckTheirType) {
  Add("obj");
  // One parameter to spoil, with the message expected for a wrong type and for a parameter list
  // that ends before it.
  struct Position {
    std::size_t index;
    const char* wrongType;  // a number or a vector there
    const char* missing;    // the script passed fewer parameters
  };
  // Arguments that pass the checks, and the positions among them that need a text or an object.
  struct Row {
    std::vector<Arg> args;
    std::vector<Position> positions;
  };
  const char* str0 = "Assert failure: (PARAM_STR(0))";
  const char* str1 = "Assert failure: (PARAM_STR(1))";
  const char* str2 = "Assert failure: (PARAM_STR(2))";
  const char* object = "Assert failure: (ptrLOB)";
  // These functions check the variable, parameter 2, before the others. A shortened list therefore
  // fails on it wherever it was cut, while a wrong type in position 0 or 1 gets past it and meets
  // that position's own check.
  const Row event{{Str("obj"), Str("global"), Str("watched")},
                  {{0, "Assert failure: (receiverID >= 0)", str2},
                   {1, "Assert failure: (IsTextParam(caller, 1))", str2},
                   {2, str2, str2}}};
  const std::map<std::int32_t, Row> rows = {
      {0x1000, {{Str("t")}, {{0, str0, str0}}}},
      {0x1002, event},
      {0x1003, event},
      {0x100B, {{Str("obj"), Float(5.0f)}, {{0, object, object}}}},
      {0x100C, {{Str("hero"), Str("obj")}, {{0, str0, str0}, {1, str1, str1}}}},
      {0x100D, {{Str("hero")}, {{0, str0, str0}}}},
      {0x1010, {{Str("t")}, {{0, str0, str0}}}},
      {0x1011, {{Str("t")}, {{0, str0, str0}}}},
      {0x1012, {{Str("obj"), Float(5.0f)}, {{0, object, object}}}},
      {0x1016, {{Str("obj")}, {{0, object, object}}}},
      {0x1017, {{Str("a"), Str("b")}, {{0, str0, str0}, {1, str1, str1}}}},
      {0x101A, {{Str("global"), Str("ratio"), Float(1.0f)}, {{0, str0, str0}, {1, str1, str1}}}},
      {0x101B, {{Str("global"), Str("watched"), Float(1.0f)}, {{0, str0, str0}, {1, str1, str1}}}},
  };
  // The cell is marked as a vector by its type alone, so a check that looked only at the value
  // could take its bits for a pointer.
  const Arg vector{XQExprCell::Float(1.0f), TY_VECTOR3};
  XQStateVariables* vars = logic.Core().GetStateVariables();
  for (std::int32_t id = 0x1000; id < 0x1000 + XQLogicObject::NUM_SCRIPT_FUNCTIONS; ++id) {
    SCOPED_TRACE(id);
    const auto row = rows.find(id);
    // An id without a row is merely called with numbers, and its outcome is ignored. A new
    // function that takes a text or an object needs a row above, or its checks go untested here.
    if (row == rows.end()) {
      // No text or object parameter: numbers everywhere are harmless.
      DispatchExpectingFatal(0, id, {Int(5), Int(6), Int(7)});
      continue;
    }
    for (const Position& position : row->second.positions) {
      SCOPED_TRACE(position.index);
      for (const Arg& wrong : {Int(5), vector}) {
        // A fresh copy for each try, so exactly one argument is wrong at a time.
        std::vector<Arg> args = row->second.args;
        args[position.index] = wrong;
        EXPECT_EQ(DispatchExpectingFatal(0, id, args), position.wrongType);
      }
      // Keeps the arguments before the position: for 0x100C and position 1 only "hero" is passed,
      // and for position 0 nothing.
      const std::vector<Arg> fewer(row->second.args.begin(),
                                   row->second.args.begin() + static_cast<std::ptrdiff_t>(position.index));
      EXPECT_EQ(DispatchExpectingFatal(0, id, fewer), position.missing);
    }
    // The work was skipped: no alias, no variable changed.
    const char* resolved = nullptr;
    logic.Core().GetAliasManager()->ResolveName("hero", resolved);
    // The valid arguments would create the alias "hero" and set both variables to 1. Finding no
    // alias, 0 and 0.5 shows that no failed call got as far as its work.
    EXPECT_EQ(resolved, nullptr);
    EXPECT_EQ(vars->GetInteger("global", "watched"), 0);
    EXPECT_EQ(vars->GetFloat("global", "ratio"), 0.5f);
  }
}

}  // namespace
