// The native script functions of id block 0x2000 (chapter-level objects).

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/MemoryLogic.h"
#include "tests/support/ScriptAssembler.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQLogicForChaptersObject.h"
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"
#include "xq/logic/XQLogicTestHelpers.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSceneEntry.h"
#include "xq/logic/XQSceneManager.h"
#include "xq/logic/XQScriptVM.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/storage/XQStreamMemory.h"
#include "xq/util/XQNamedDataStore.h"

namespace {

// The order matters: the tests read statuses by name but reach processes by id, so "b" must stay
// 11 and "c" 12.
const char* const kObjects[] = {"a", "b", "c"};

// Chapter-level objects that run the real function tables.
class PlainChapterCore : public MemoryChapterCore {
 public:
  using MemoryChapterCore::MemoryChapterCore;
  XQLogicObject* CreateNewLogicObject(XQProcess* owner, std::int32_t type, const char* name) override {
    // The chapter core's own objects, not the memory core's plain ones.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return XQLogicForChaptersCore::CreateNewLogicObject(owner, type, name);
  }
};

class PlainChapterLogic : public XQLogicForChapters {
 public:
  PlainChapterLogic() {
    m_ptrCore = new PlainChapterCore(this);
    Init();
  }
  // The cast is unchecked and relies on the constructor having installed a PlainChapterCore.
  PlainChapterCore& Core() { return *static_cast<PlainChapterCore*>(m_ptrCore); }
};

// Game objects "a", "b", "c" (ids 10..12) with "scene_status" 0; scenes are
// stored from assembled code.
class XQLogicForChaptersObjectScriptFunctionsTest : public ::testing::Test {
 protected:
  XQLogicForChaptersObjectScriptFunctionsTest() {
    XQLogic::SetLogicClock(0.0f);
    // The section name is set before the object list is loaded, and the list is stored under the
    // same "paris" prefix.
    core.SetSectionName("paris");
    std::string objects;
    std::string statuses;
    // Builds two texts side by side, the object list and the status blocks, so that each listed
    // object also has a "scene_status" to read and change.
    for (const char* name : kObjects) {
      objects += ObjectBlockText(name, 0);
      statuses += BlockText(name, "\tI:\tscene_status = 0\r\n");
    }
    core.files["paris/object_list.txt"] = objects;
    core.LoadObjectList();
    // The objects are set running because the ready gate waits only for running ones.
    for (std::uint32_t id = 10; id < 10 + std::size(kObjects); ++id)
      core.GetProcessById(id)->SetStatus(RS_RUNNING);
    auto store = std::make_unique<XQNamedDataStore>();
    XQStreamMemory stream(statuses.data(), static_cast<std::uint32_t>(statuses.size()));
    store->TextRead(stream);
    core.GetStateVariables()->OpenScope("paris", "paris");
    // release() gives up ownership, so the unique_ptr does not delete the store when the
    // constructor ends. The store is added while the "paris" scope is open.
    core.GetStateVariables()->AddDataStore(store.release());
    core.GetStateVariables()->CloseScope();
    manager.AllocateStoredScenes(4, 1024);
  }
  // The logic clock is global, so it is set back to 0 for the tests that follow.
  ~XQLogicForChaptersObjectScriptFunctionsTest() override { XQLogic::SetLogicClock(0.0f); }

  void AddScene(const char* name, ScriptAssembler& a) {
    const std::vector<unsigned char> code = a.Finish();
    unsigned char* at = manager.AddStoredScene(name);
    // A failed ASSERT leaves only this helper, not the calling test, but it does keep memcpy from
    // writing through null.
    ASSERT_NE(at, nullptr);
    std::memcpy(at, code.data(), code.size());
    // This call names no scene, so it must follow the AddStoredScene it belongs to before another
    // scene is added.
    manager.SetStoredSceneLength(static_cast<std::uint32_t>(code.size()));
  }

  std::int32_t Status(const char* name) { return core.GetStateVariables()->GetInteger(name, "scene_status"); }
  void SetStatus(const char* name, std::int32_t value) {
    core.GetStateVariables()->SetValue(name, "scene_status", XQ_NDT_INTEGER, &value, -1, nullptr, true);
  }
  XQSceneEntry& Entry(std::uint32_t i) { return manager.GetSceneEntry(i); }
  XQProcess& P(std::uint32_t id) { return *core.GetProcessById(id); }
  XQLogicObject& Lob(std::uint32_t id) { return *core.GetLogicObjectById(id); }
  // The cast is unchecked: i must be a scene slot below MAX_CONCURRENT_SCENES, whose object has a
  // scene-manager part.
  XQLogicForChaptersObjectSceneManager& ScenePart(std::uint32_t i) {
    return *static_cast<XQLogicForChaptersObjectSceneManager*>(
        Lob(PROC_FIRST_SCENE_MANAGER + i).GetTypedObject());
  }

  // Makes the process wait on `fn` with these parameters, as the script
  // machine leaves it, and asks for the dispatch.
  int Dispatch(std::uint32_t id, std::int32_t fn, const std::vector<Arg>& params) {
    // The stacks are emptied first so that values left by an earlier call that did not finish
    // cannot be taken for parameters. The result is 1 when the call completed and 0 when it still
    // waits; a waiting call is continued with CallScriptFunction alone, without a new Dispatch.
    P(id).EmptyStacks();
    for (const Arg& arg : params) P(id).PushValue(arg.cell, arg.type);
    P(id).SetPendingFunction(fn, static_cast<std::int32_t>(params.size()), false);
    return Lob(id).CallScriptFunction();
  }
  std::string DispatchExpectingFatal(std::uint32_t id, std::int32_t fn, const std::vector<Arg>& params) {
    return QyFatalTextOf([&] { Dispatch(id, fn, params); });
  }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  PlainChapterLogic logic;
  // Members are initialised in the order they are declared, so these two references must stay
  // below logic, from which they are taken.
  PlainChapterCore& core = logic.Core();
  XQSceneManager& manager = *core.GetSceneManager();
};

// Scene slot i is run by process kScene0 + i.
constexpr std::uint32_t kScene0 = PROC_FIRST_SCENE_MANAGER;

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, ASceneBooksBeginsBringsInAndReleasesItsObjects) {
  ScriptAssembler a;
  a.Op(106).String("a").Op(101).I32(1).Call(0x2000, 2);
  a.Op(106).String("b").Op(101).I32(0).Call(0x2000, 2);
  a.Op(106).String("c").Op(101).I32(0).Call(0x2000, 2);
  a.Call(0x2001, 0);
  a.Op(106).String("b").Call(0x2002, 1);
  a.Op(106).String("c").Call(0x2004, 1);
  // 0x2004 and 0x2007 both end in ReleaseObjectFromScene and differ only in the flag they pass:
  // true takes "c" down to status 0, false leaves "a" at 1.
  a.Op(106).String("a").Call(0x2007, 1);
  a.Call(0x2012, 0);  // yields once: the statuses are looked at in between
  a.Call(0x2003, 0);
  a.Op(106).String("a").Call(0x2002, 1);  // never reached
  AddScene("Meet", a);
  ASSERT_EQ(manager.StartScene("Meet"), 1);

  // One run carries the script through its bookings, the begin and the releases, because those
  // calls complete at once; it stops at the yield, which answers 2.
  core.RunSceneProcesses();
  EXPECT_EQ(Entry(0).GetNumBookings(), 3u);
  EXPECT_EQ(Status("a"), 1);  // returned to its booking
  EXPECT_EQ(Status("b"), 2);  // brought into the scene
  EXPECT_EQ(Status("c"), 0);  // released completely
  EXPECT_EQ(P(kScene0).GetStatus(), RS_RUNNING);

  // The scene ends itself: its objects are freed in the same step.
  core.RunSceneProcesses();
  EXPECT_FALSE(P(kScene0).HasCode());
  EXPECT_EQ(P(kScene0).GetStatus(), RS_RUNNABLE);
  // No pending call may be left over, or the dispatcher would try to continue a scene that has no
  // code.
  EXPECT_EQ(P(kScene0).GetPendingFunction(), -1);
  EXPECT_EQ(Entry(0).IsActive(), 0);
  for (const char* name : kObjects) EXPECT_EQ(Status(name), 0) << name;
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, AFailedBeginEndsTheSceneInTheSameStepKeepingTheStatuses) {
  SetStatus("a", 2);  // in another scene
  ScriptAssembler a;
  a.Op(106).String("a").Op(101).I32(1).Call(0x2000, 2);
  a.Op(106).String("b").Op(101).I32(1).Call(0x2000, 2);
  // "a" has status 2 and cannot be had, so the begin fails although "b" is free, and the process
  // loses its code on the spot.
  a.Call(0x2001, 0);
  a.Op(106).String("b").Call(0x2002, 1);  // never reached
  AddScene("Busy", a);
  ASSERT_EQ(manager.StartScene("Busy"), 1);
  core.RunSceneProcesses();
  EXPECT_FALSE(P(kScene0).HasCode());
  EXPECT_EQ(P(kScene0).GetStatus(), RS_RUNNABLE);
  EXPECT_EQ(P(kScene0).GetPendingFunction(), -1);
  EXPECT_EQ(P(kScene0).GetTopOfExprStack(), 0u);
  EXPECT_EQ(Entry(0).IsActive(), 0);
  EXPECT_EQ(Entry(0).GetSceneHeader(), nullptr);
  // A scene that failed to begin must not free an object held elsewhere, so "a" keeps its 2, and
  // "b" must not stay booked.
  EXPECT_EQ(Status("a"), 2);
  EXPECT_EQ(Status("b"), 0);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, ASceneStoppingItselfEndsItsTurnWithoutReadingOn) {
  ScriptAssembler a;
  a.Op(106).String("a").Op(101).I32(1).Call(0x2000, 2);
  a.Call(0x2001, 0);
  a.Op(106).String("Other").Call(0x2006, 1);
  // Unlike 0x2003, which answers 2, this call completes with 1, so the script machine itself has
  // to notice that the code is gone.
  a.Op(106).String("Self").Call(0x2006, 1);
  // Cleared code: none of this may run.
  a.Op(106).String("b").Op(101).I32(1).Call(0x2000, 2);
  // This row reports a fatal error, so running on past the stop would not go unnoticed.
  a.Call(0x2013, 0);
  AddScene("Self", a);
  ScriptAssembler other;
  // The first yield waits a turn, so "Other" cannot have finished by itself before "Self" stops
  // it.
  other.Call(0x2012, 0).Call(0x2012, 0).Call(0x2012, 0);
  AddScene("Other", other);
  // The order of the starts fixes the slots: "Other" gets entry 0 and "Self" entry 1, on which the
  // checks below rely.
  ASSERT_EQ(manager.StartScene("Other"), 1);
  ASSERT_EQ(manager.StartScene("Self"), 1);
  core.RunSceneProcesses();
  EXPECT_FALSE(P(kScene0).HasCode());
  EXPECT_FALSE(P(kScene0 + 1).HasCode());
  EXPECT_EQ(P(kScene0 + 1).GetStatus(), RS_RUNNABLE);
  EXPECT_EQ(P(kScene0 + 1).GetPendingFunction(), -1);
  EXPECT_EQ(Entry(1).GetNumBookings(), 0u);
  EXPECT_EQ(Entry(1).IsActive(), 0);
  EXPECT_EQ(Status("a"), 0);
  EXPECT_EQ(Status("b"), 0);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, SceneFunctionsRefuseCallersThatAreNoSceneProcess) {
  constexpr std::uint32_t kGame = 10;
  const struct {
    std::int32_t fn;
    std::vector<Arg> params;
  } cases[] = {
      {0x2000, {Str("b"), Int(1)}},
      {0x2001, {}},
      {0x2002, {Str("b")}},
      {0x2003, {}},
      {0x2004, {Str("b")}},
      {0x2007, {Str("b")}},
      {0x200C, {Float(5.0f)}},
      {0x2010, {Float(5.0f)}},
      {0x2012, {}},
  };
  // The process gets some code so that the HasCode check below can tell whether a refused 0x2001
  // or 0x2003 cleared it after all.
  P(kGame).SetCode(reinterpret_cast<const unsigned char*>("\1\0"), 2);
  // The waits and the yield write only 0 or 1 to this word, so a 7 that survives proves it was not
  // touched.
  Lob(kGame).m_interruptibleCallState[0] = 7;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fn);
    // Each function is called twice: here the throwing reporter cuts it short at the assert, and
    // below a returning reporter lets it run on, where it must answer 1 and change nothing.
    EXPECT_EQ(DispatchExpectingFatal(kGame, c.fn, c.params), "Assert failure: (m_ptrSceneEntry)");
    Reports().clear();
    const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
    const int result = Dispatch(kGame, c.fn, c.params);
    QySetFatalReporter(previous);
    EXPECT_EQ(result, 1);
    // Exactly one report is expected: once the part is found to be null, GetSceneEntry with its
    // own assert on the same text is not called.
    EXPECT_EQ(Reports(), std::vector<std::string>{"Assert failure: (m_ptrSceneEntry)"});
    EXPECT_TRUE(P(kGame).HasCode());
    EXPECT_EQ(P(kGame).GetStatus(), RS_RUNNING);
    EXPECT_EQ(Lob(kGame).m_interruptibleCallState[0], 7);
  }
  for (const char* name : kObjects) EXPECT_EQ(Status(name), 0);
  for (std::uint32_t i = 0; i < MAX_CONCURRENT_SCENES; ++i) EXPECT_EQ(Entry(i).GetNumBookings(), 0u);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, ResetSceneTimeRestartsTheClockOfAnyCaller) {
  XQLogic::SetLogicClock(12.5f);
  // An old target that differs from the clock makes the reset visible.
  ScenePart(0).m_sceneTimeToWaitUntil = 3.0f;
  EXPECT_EQ(Dispatch(kScene0, 0x200D, {}), 1);
  EXPECT_FLOAT_EQ(Lob(kScene0).GetSceneStartTime(), 12.5f);
  EXPECT_FLOAT_EQ(ScenePart(0).m_sceneTimeToWaitUntil, 12.5f);
  // Any other caller has only a start time; its typed part is left alone.
  EXPECT_EQ(Dispatch(10, 0x200D, {}), 1);
  EXPECT_FLOAT_EQ(Lob(10).GetSceneStartTime(), 12.5f);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, SceneTimeWaitsAndYield) {
  XQLogic::SetLogicClock(10.0f);
  Lob(kScene0).SetSceneStartTime(10.0f);
  // The target becomes 12. The function answers 2, which the dispatch turns into 0, and the call
  // stays pending.
  EXPECT_EQ(Dispatch(kScene0, 0x200C, {Float(2.0f)}), 0);
  XQLogic::SetLogicClock(11.0f);
  // Runs the pending call again with its parameter still in place; at 11 the target 12 is not yet
  // reached.
  EXPECT_EQ(Lob(kScene0).CallScriptFunction(), 0);
  XQLogic::SetLogicClock(12.25f);
  EXPECT_EQ(Lob(kScene0).CallScriptFunction(), 1);
  EXPECT_EQ(P(kScene0).GetPendingFunction(), -1);
  // The wait that just finished cleared the flag it shares with the yield, so this first yield
  // waits.
  EXPECT_EQ(Dispatch(kScene0, 0x2012, {}), 0);
  EXPECT_EQ(Lob(kScene0).CallScriptFunction(), 1);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest,
       SyncChannelWaitCompletesOnAnEmptyChannelAndRestartsTheSceneClock) {
  XQLogic::SetLogicClock(20.0f);
  XQSyncChannels& channels = Lob(11).GetSyncChannels();  // "b"
  channels.Set(0x4, 0x3);
  EXPECT_EQ(Dispatch(kScene0, 0x200E, {Str("b"), Int(0x4)}), 0);
  // Clears both bits, which empties the channel, and records 0.25 as the channel's time. The
  // scene's target then becomes 20 - 0.25 = 19.75.
  channels.Clear(0x4, 0x3, 0.25f);
  EXPECT_EQ(Lob(kScene0).CallScriptFunction(), 1);
  EXPECT_FLOAT_EQ(Lob(kScene0).GetSceneStartTime(), 20.0f);
  EXPECT_FLOAT_EQ(ScenePart(0).m_sceneTimeToWaitUntil, 19.75f);
  // On a channel without bits the wait completes at once.
  XQLogic::SetLogicClock(30.0f);
  EXPECT_EQ(Dispatch(kScene0, 0x200E, {Str("b"), Int(0x4)}), 1);
  EXPECT_FLOAT_EQ(Lob(kScene0).GetSceneStartTime(), 30.0f);
  // The channel keeps the time of its last clearing, so a wait that had nothing to wait for still
  // subtracts it: 30 - 0.25 = 29.75.
  EXPECT_FLOAT_EQ(ScenePart(0).m_sceneTimeToWaitUntil, 29.75f);
  // A game caller completes too; it has no scene clock to restart.
  Lob(10).SetSceneStartTime(1.0f);
  EXPECT_EQ(Dispatch(10, 0x200E, {Str("b"), Int(0x4)}), 1);
  // The caller has no scene part, so the restart returns before it sets a start time.
  EXPECT_FLOAT_EQ(Lob(10).GetSceneStartTime(), 1.0f);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, SyncBitsWaitIgnoresOtherBitsOfTheChannel) {
  XQLogic::SetLogicClock(5.0f);
  XQSyncChannels& channels = Lob(12).GetSyncChannels();  // "c"
  channels.Set(0x2, 0x10 | 0x1);
  // Only bit 0x1 of channel 0x2 is awaited; bit 0x10 is set beside it and stays set.
  EXPECT_EQ(Dispatch(kScene0, 0x200F, {Str("c"), Int(0x2), Int(0x1)}), 0);
  channels.Clear(0x2, 0x1, 0.5f);
  EXPECT_EQ(Lob(kScene0).CallScriptFunction(), 1);
  // The channel is still in the main mask because of bit 0x10, so 0x200E would go on waiting here
  // where 0x200F completes.
  EXPECT_NE(channels.GetMainChannelMask() & 0x2, 0u);
  EXPECT_FLOAT_EQ(Lob(kScene0).GetSceneStartTime(), 5.0f);
  EXPECT_FLOAT_EQ(ScenePart(0).m_sceneTimeToWaitUntil, 4.5f);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, SyncWaitsOnAMissingObjectAreRefused) {
  Lob(kScene0).SetSceneStartTime(3.0f);
  XQLogic::SetLogicClock(9.0f);
  EXPECT_EQ(DispatchExpectingFatal(kScene0, 0x200E, {Str("nobody"), Int(1)}), "Assert failure: (ptrLOB)");
  // An integer in place of a name finds no object either and ends in the same assert.
  EXPECT_EQ(DispatchExpectingFatal(kScene0, 0x200F, {Int(3), Int(1), Int(1)}), "Assert failure: (ptrLOB)");
  const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
  // The 42 is a marker: a refused wait must leave the function result of the process alone.
  P(kScene0).SetFunctionResult(42);
  EXPECT_EQ(Dispatch(kScene0, 0x200E, {Str("nobody"), Int(1)}), 1);
  QySetFatalReporter(previous);
  EXPECT_EQ(P(kScene0).GetFunctionResult(), 42);
  // The refusal returns before the clock restart, so the start stays at 3 and does not move to 9.
  EXPECT_FLOAT_EQ(Lob(kScene0).GetSceneStartTime(), 3.0f);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest,
       ReadyForChangeOpensTheGateOnceEveryRunningGameObjectIsReady) {
  // The parked event manager waits for a variable event once it runs.
  ScriptAssembler wait;
  wait.Call(0x1004, 0);
  const std::vector<unsigned char> code = wait.Finish();
  XQProcess& eventManager = P(PROC_EVENT_MANAGER);
  eventManager.SetCode(code.data(), static_cast<std::int32_t>(code.size()));
  eventManager.SetStatus(RS_RUNNABLE);
  P(12).SetStatus(RS_STOPPED);  // not running: not waited for
  EXPECT_EQ(Dispatch(10, 0x2011, {}), 1);
  EXPECT_EQ(static_cast<XQLogicForChaptersObject&>(Lob(10)).GetReadyFlag(), 1);
  core.CheckReadyForNewChapterOrSet();
  // Object 11 is running and has not declared itself ready, so one ready object does not open the
  // gate.
  EXPECT_EQ(eventManager.GetStatus(), RS_RUNNABLE);
  EXPECT_EQ(Dispatch(11, 0x2011, {}), 1);
  core.CheckReadyForNewChapterOrSet();
  EXPECT_EQ(eventManager.GetStatus(), RS_RUNNING);
  // The event manager was not only set running but has run up to its first call, on which it now
  // waits.
  EXPECT_EQ(eventManager.GetPendingFunction(), 0x1004);
}

TEST_F(XQLogicForChaptersObjectScriptFunctionsTest, FatalAndMissingRows) {
  const struct {
    std::int32_t fn;
    const char* message;
  } cases[] = {
      {0x2005, "XQLogicForChaptersObject::a_spawn_scene: invalid function."},
      {0x2013, "a_missing_xqlogicforchapters_function1() called - scripts out-of-sync with engine?"},
      {0x2014, "a_missing_xqlogicforchapters_function2() called - scripts out-of-sync with engine?"},
      {0x2015, "a_missing_xqlogicforchapters_function3() called - scripts out-of-sync with engine?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fn);
    EXPECT_EQ(DispatchExpectingFatal(10, c.fn, {Int(1)}), c.message);
    const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
    const int result = Dispatch(10, c.fn, {Int(1)});
    QySetFatalReporter(previous);
    // With a reporter that returns, the call counts as completed and is no longer pending, so a
    // script would go on behind it.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(P(10).GetPendingFunction(), -1);
  }
  // These rows hold the placeholder. The message gives the id in decimal, so 0x2008 appears as
  // 8200.
  for (std::int32_t fn : {0x2008, 0x2009, 0x200A}) {
    EXPECT_EQ(DispatchExpectingFatal(10, fn, {}),
              "Function " + std::to_string(fn) + " not implemented by any class");
  }
  // The row right after the placeholders does nothing, but it is a real function and completes
  // without a report.
  EXPECT_EQ(Dispatch(10, 0x200B, {}), 1);
}

}  // namespace
