/*
 * Checks how often and from where a flow-control event sends its timeline back. Most tests run
 * whole frames, in which the event acts on the time first and the timeline then adds 0.5, so a
 * recorded time is one step later than the one the event saw. The event is made by each test
 * rather than by the fixture, because an instance copies its loop settings from the definition
 * when it is made.
 */
#include "engine/scene/QySgTimeLineFlowControlEventNode.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefTimeLineFlowControlEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySgTimelineNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

// A running timeline with a flow-control event over the window 1..2; each
// frame advances the timeline by 0.5 s through the update walk.
class QySgTimeLineFlowControlEventNodeTest : public ::testing::Test {
 protected:
  QySgTimeLineFlowControlEventNodeTest() {
    auto* timelineDef = world.MakeDefinition<QyDefTimelineNode>("LoopDef");
    loopDef = world.MakeDefinition<QyDefTimeLineFlowControlEventNode>("BackDef");
    loopDef->SetStart(1.0f);
    loopDef->SetDuration(1.0f);
    timeline = static_cast<QySgTimelineNode*>(TimelineWorld::Instance(timelineDef, "Loop", nullptr));
    QyFrameState::SetFrameDelta(0.5f);
  }

  QySgTimeLineFlowControlEventNode* MakeEvent() {
    return static_cast<QySgTimeLineFlowControlEventNode*>(TimelineWorld::Instance(loopDef, "Back", timeline));
  }
  // The timeline's time after each of `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> times;
    for (int i = 0; i < frames; ++i) {
      // After a jump back to 1 the timeline still takes its step in the same frame, so 1.5 is
      // recorded and 1 never shows up as the result of a loop.
      timeline->UpdateTree(QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE);
      times.push_back(timeline->GetLocalTime());
    }
    return times;
  }

  TimelineWorld world;
  QyDefTimeLineFlowControlEventNode* loopDef = nullptr;
  QySgTimelineNode* timeline = nullptr;
};

TEST_F(QySgTimeLineFlowControlEventNodeTest, InstanceCopiesTheLoopSettings) {
  EXPECT_EQ(loopDef->GetFlags(), QY_FLOWCONTROL_AUTO_LOOP_COUNT_RESET);
  EXPECT_EQ(loopDef->GetLoopedCount(), -1);
  loopDef->SetFlags(3);
  loopDef->SetLoopedCount(7);
  QySgTimeLineFlowControlEventNode* event = MakeEvent();
  EXPECT_EQ(event->GetFlags(), 3u);
  EXPECT_EQ(event->GetLoopedCount(), 7);
  EXPECT_EQ(event->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER, 0u);
}

// The instance and the definition both hold -1 here, which makes the limit the largest unsigned
// value.
TEST_F(QySgTimeLineFlowControlEventNodeTest, TheDefaultLimitLoopsEveryTime) {
  QySgTimeLineFlowControlEventNode* event = MakeEvent();
  // Seen by the event: 0, 0.5, 1, 1.5 (inside), 2, 2.5 (left: back to 1).
  EXPECT_EQ(Run(8), (std::vector<float>{0.5f, 1, 1.5f, 2, 2.5f, 1.5f, 2, 2.5f}));
  EXPECT_EQ(event->GetCurrentCount(), 1u);
  // From the first loop on, a pass takes three frames, seeing 1.5, 2 and 2.5. The four frames here
  // see 2.5 twice, which raises the count from 1 to 3.
  Run(4);
  EXPECT_EQ(event->GetCurrentCount(), 3u);
}

TEST_F(QySgTimeLineFlowControlEventNodeTest, ALimitOfTwoRunsTheWindowThreeTimes) {
  loopDef->SetLoopedCount(2);
  QySgTimeLineFlowControlEventNode* event = MakeEvent();
  std::vector<std::uint32_t> counts;
  std::vector<float> times;
  for (int frame = 0; frame < 16; ++frame) {
    times.push_back(Run(1)[0]);
    counts.push_back(event->GetCurrentCount());
  }
  // The sixth and ninth frames loop and raise the count to 1 and 2. The twelfth sees 2.5 with the
  // count at the limit, so time runs on to 3 and the count returns to 0.
  EXPECT_EQ(times,
            (std::vector<float>{0.5f, 1, 1.5f, 2, 2.5f, 1.5f, 2, 2.5f, 1.5f, 2, 2.5f, 3, 3.5f, 4, 4.5f, 5}));
  EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 0, 0}));

  // Without AutoLoopCountReset the count stays at the limit.
  event->Reset();
  event->SetFlags(0);
  // Resetting the event does not move the timeline, so both are reset to repeat the same sixteen
  // frames.
  timeline->Reset();
  Run(16);
  EXPECT_EQ(event->GetCurrentCount(), 2u);
}

// Twelve frames of 0.5 give 6 without a loop. One loop puts 2.5 back to 1, which takes off 1.5 and
// leaves 4.5.
TEST_F(QySgTimeLineFlowControlEventNodeTest, TheInstanceLimitOverridesTheDefinitionsUnlessMinusOne) {
  loopDef->SetLoopedCount(0);
  QySgTimeLineFlowControlEventNode* event = MakeEvent();
  event->SetLoopedCount(1);
  Run(12);
  EXPECT_EQ(timeline->GetLocalTime(), 4.5f);  // one loop of 1.5 s, then on
  event->SetLoopedCount(-1);
  event->Reset();
  timeline->Reset();
  Run(12);
  EXPECT_EQ(timeline->GetLocalTime(), 6.0f);  // the definition's 0: no loop
}

TEST_F(QySgTimeLineFlowControlEventNodeTest, ResettingTheTimelineInsideTheWindowLoopsBackToStart) {
  QySgTimeLineFlowControlEventNode* event = MakeEvent();
  Run(4);  // the event saw 1.5: inside
  ASSERT_EQ(event->GetInside(), 1u);
  // The timeline's reset leaves its children alone, so the event keeps its inside mark and takes
  // the rewind for leaving the window.
  timeline->Reset();
  EXPECT_EQ(timeline->GetLocalTime(), 0.0f);
  event->Update();  // 0 is before the window: left, so back to Start
  EXPECT_EQ(timeline->GetLocalTime(), 1.0f);
  EXPECT_EQ(event->GetCurrentCount(), 1u);
  EXPECT_EQ(event->GetInside(), 0u);
  event->Reset();
  EXPECT_EQ(event->GetCurrentCount(), 0u);
}

TEST_F(QySgTimeLineFlowControlEventNodeTest, WithoutParentNothingHappens) {
  QyNodePtr orphan;
  loopDef->CreateInstance(orphan, 0, "Orphan", nullptr);
  auto* event = static_cast<QySgTimeLineFlowControlEventNode*>(orphan.Get());
  event->Update();
  EXPECT_EQ(event->GetInside(), 0u);
  event->Detach();
}

}  // namespace
