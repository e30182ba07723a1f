/*
 * Tests the scene part's waits on the first scene process of an in-memory chapter logic, moving
 * the global logic clock by hand between calls. The tests read the owner's flag word next to the
 * return value, because that word decides whether the next call starts a wait or continues one.
 * Failed asserts are checked by the text they report.
 */
#include "xq/logic/XQLogicForChaptersObjectSceneManager.h"

#include <gtest/gtest.h>

#include "tests/support/MemoryLogic.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/audio/XQAudioManager.h"
#include "xq/audio/XQAudioSystem.h"
#include "xq/logic/XQLogicForChaptersCore.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/logic/XQSceneManager.h"

namespace {

class XQLogicForChaptersObjectSceneManagerTest : public ::testing::Test {
 protected:
  XQLogicForChaptersObjectSceneManagerTest() {
    lob = logic.Core().GetLogicObjectById(PROC_FIRST_SCENE_MANAGER);
    scene = dynamic_cast<XQLogicForChaptersObjectSceneManager*>(lob->GetTypedObject());
    // With the start at 10, the scene time in these tests is the clock minus 10.
    lob->SetSceneStartTime(10.0f);
  }
  void SetClock(float seconds) { XQLogic::SetLogicClock(seconds); }
  std::int32_t Flag() const { return lob->m_interruptibleCallState[0]; }

  ScopedThrowingFatalReporter reporter;
  LogicTestPlatform xqPlatform;
  MemoryChapterLogic logic;
  XQLogicObject* lob = nullptr;
  XQLogicForChaptersObjectSceneManager* scene = nullptr;
};

TEST_F(XQLogicForChaptersObjectSceneManagerTest, ScenePartsAreBoundToTheirEntriesInOrder) {
  for (std::uint32_t i = 0; i < MAX_CONCURRENT_SCENES; ++i) {
    XQLogicObject* sceneLob = logic.Core().GetLogicObjectById(PROC_FIRST_SCENE_MANAGER + i);
    ASSERT_EQ(sceneLob->GetType(), XQ_LFC_TYPE_SCENE_MANAGER);
    auto* part = dynamic_cast<XQLogicForChaptersObjectSceneManager*>(sceneLob->GetTypedObject());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetSceneEntry(), &logic.Core().GetSceneManager()->GetSceneEntry(i));
    EXPECT_EQ(part->GetSceneEntry()->GetSceneProcessLob(), sceneLob);
  }
  // A part built directly, not by the core, has no entry yet, so reading it must assert.
  XQLogicForChaptersObjectSceneManager unbound(lob);
  EXPECT_EQ(QyFatalTextOf([&] { unbound.GetSceneEntry(); }), "Assert failure: (m_ptrSceneEntry)");
  EXPECT_EQ(QyFatalTextOf([&] { unbound.SetSceneEntry(nullptr); }), "Assert failure: (ptrSceneEntry)");
  EXPECT_EQ(QyFatalTextOf([&] { XQLogicForChaptersObjectSceneManager orphan(nullptr); }),
            "Assert failure: (ptrOwnerLogicObject)");
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, WaitCompletesAtOnceWhenTheSceneTimeHasPassed) {
  SetClock(12.5f);  // scene time 2.5
  EXPECT_EQ(scene->WaitUntilSceneTime(2.0f), 1);
  EXPECT_EQ(Flag(), 0);
  // Within a millionth of a second counts as passed.
  SetClock(11.0f);
  // The scene time is 1, so about 0.0000005 s is left, which is below the margin of 0.000001 and
  // starts no wait.
  EXPECT_EQ(scene->WaitUntilSceneTime(1.0000005f), 1);
  EXPECT_EQ(Flag(), 0);
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, WaitLastsUntilTheLogicClockReachesStartPlusT) {
  SetClock(11.0f);  // scene time 1
  EXPECT_EQ(scene->WaitUntilSceneTime(2.0f), 2);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(scene->m_sceneTimeToWaitUntil, 12.0f);
  SetClock(11.9f);
  EXPECT_EQ(scene->WaitUntilSceneTime(2.0f), 2);
  SetClock(12.0f);
  EXPECT_EQ(scene->WaitUntilSceneTime(2.0f), 1);
  EXPECT_EQ(Flag(), 0);
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, InterruptedWaitStartsAfresh) {
  SetClock(11.0f);
  EXPECT_EQ(scene->WaitUntilSceneTime(2.0f), 2);
  lob->m_interruptibleCallState[0] = 0;  // a script event interrupted the wait
  SetClock(11.5f);
  // The cleared flag makes this call a first one, so the target is worked out again from the new
  // argument: 10 + 4 = 14, in place of 12.
  EXPECT_EQ(scene->WaitUntilSceneTime(4.0f), 2);
  EXPECT_EQ(scene->m_sceneTimeToWaitUntil, 14.0f);
  SetClock(12.5f);
  EXPECT_EQ(scene->WaitUntilSceneTime(4.0f), 2);  // the old target no longer counts
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, AudioSyncedWaitEndsLaterByDelayLessLatency) {
  ASSERT_EQ(xqPlatform.GetAudioSystem()->GetAudioManager()->GetLatency(), 0.03f);
  SetClock(10.0f);
  EXPECT_EQ(scene->WaitUntilSceneTimeAudioSynced(1.0f), 2);
  // The sum is taken in double and then cast, in the same order as the code under test, so that an
  // exact float comparison holds. The target is about 11.16, which the clocks 11.15 and 11.16
  // below approach from either side.
  EXPECT_EQ(scene->m_sceneTimeToWaitUntil, 10.0f + static_cast<float>(1.0 + 0.19 - double{0.03f}));
  SetClock(11.15f);
  EXPECT_EQ(scene->WaitUntilSceneTimeAudioSynced(1.0f), 2);
  SetClock(11.16f);
  EXPECT_EQ(scene->WaitUntilSceneTimeAudioSynced(1.0f), 1);
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, YieldWaitsOneTurnAndLeavesTheFlagSet) {
  EXPECT_EQ(scene->Yield(), 2);
  EXPECT_EQ(Flag(), 1);
  EXPECT_EQ(scene->Yield(), 1);
  EXPECT_EQ(scene->Yield(), 1);
  EXPECT_EQ(Flag(), 1);
  // The flag left set makes a later wait check the old target, which has
  // passed: it completes at once, as the game's compiled scripts expect.
  scene->m_sceneTimeToWaitUntil = 5.0f;
  // The scene time is 1, so a fresh wait for 3 would last until 13; finishing now shows that the
  // stored target 5 was tested.
  SetClock(11.0f);
  EXPECT_EQ(scene->WaitUntilSceneTime(3.0f), 1);
  EXPECT_EQ(Flag(), 0);
  // The finished wait cleared the shared flag, so Yield waits a turn again.
  EXPECT_EQ(scene->Yield(), 2);
}

TEST_F(XQLogicForChaptersObjectSceneManagerTest, WaitTargetSetsTheSceneTimeOfTheLastStep) {
  const float step = 0.05f;
  logic.AdvanceClock(&step);
  scene->SetWaitTarget(0.02f);
  EXPECT_FLOAT_EQ(scene->m_sceneTimeToWaitUntil, XQLogic::GetLogicClock() - 0.02f);
  // A wait satisfied 0.02 s before the end of a 0.05 s step fell 0.03 s into that step, and this
  // is the scene time expected.
  EXPECT_NEAR(lob->GetSceneTime(), step - 0.02f, 1e-6f);
}

}  // namespace
