/*
 * Checks how a timeline's time runs, stops and rewinds, and whose time it reports. The first test
 * carries one timeline through all of these in turn, so each step starts from the time the
 * previous one left. The second places timelines under two kinds of parent and compares their time
 * frames.
 */
#include "engine/scene/QySgTimelineNode.h"

#include <gtest/gtest.h>

#include "engine/core/QyFrameState.h"
#include "engine/scene/QyDefTimeLineEventNode.h"
#include "engine/scene/QyDefTimelineNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "engine/scene/QySgAnimStreamNode.h"
#include "engine/scene/QySgTimeLineEventNode.h"
#include "tests/support/TimelineWorld.h"

namespace {

class QySgTimelineNodeTest : public ::testing::Test {
 protected:
  QySgTimelineNodeTest() {
    timelineDef = world.MakeDefinition<QyDefTimelineNode>("ShowDef");
    QyMatrix44 placed;
    // A value that is easy to recognise: it shows that the instance took the definition's matrix,
    // and later that Reset restored it.
    placed.m[3][0] = 4.0f;
    timelineDef->SetMatrix(placed);
    timeline = static_cast<QySgTimelineNode*>(TimelineWorld::Instance(timelineDef, "Show", nullptr));
  }

  TimelineWorld world;
  QyDefTimelineNode* timelineDef = nullptr;
  QySgTimelineNode* timeline = nullptr;
};

TEST_F(QySgTimelineNodeTest, TimeRunsByTheSceneDeltaWhileActive) {
  EXPECT_EQ(timeline->GetLocalMatrix().m[3][0], 4.0f);  // the definition's transform
  EXPECT_EQ(timeline->GetTimeFrame(), QY_TIMEFRAME_LOCAL);
  timeline->SetLocalTimeScale(3.0f);  // not applied
  QyFrameState::SetFrameDelta(0.25f);
  timeline->UpdateTree(kUpdateMask);
  timeline->UpdateTree(kUpdateMask);
  // Two steps of 0.25. With the scale of 3 applied it would be 1.5.
  EXPECT_EQ(timeline->GetTime(), 0.5f);

  // Stopped: neither the time nor the events move; Trigger resumes where it
  // stopped.
  auto* eventDef = world.MakeDefinition<QyDefTimeLineEventNode>("CueDef");
  eventDef->SetStart(0.6f);
  eventDef->GetMessages().SetHandlerName(QY_EVENT_START_CHILD, "Effects");
  eventDef->GetMessages().SetMessageName(QY_EVENT_START_CHILD, "Play");
  eventDef->GetMessages().ResolveNames();
  auto* cue = static_cast<QySgTimeLineEventNode*>(TimelineWorld::Instance(eventDef, "Cue", timeline));
  // The child gives the start message a receiver; no other slot of this event has names.
  cue->AddChild(new QySgNode);
  timeline->StopTrigger();
  // Time 1 lies past the cue's start at 0.6, so the cue would send its message if the stopped
  // timeline still updated it.
  timeline->SetLocalTime(1.0f);
  timeline->UpdateTree(kUpdateMask);
  EXPECT_EQ(timeline->GetTime(), 1.0f);
  EXPECT_TRUE(world.log.empty());
  timeline->Trigger();
  // The cue is updated first and sees 1, which sends its one message; the timeline then moves on
  // to 1.25.
  timeline->UpdateTree(kUpdateMask);
  EXPECT_EQ(timeline->GetTime(), 1.25f);
  EXPECT_EQ(world.log.size(), 1u);

  // Reset rewinds the timeline and its matrix, not its events.
  timeline->GetLocalMatrixForWrite()->m[3][0] = 9.0f;
  timeline->Reset();
  EXPECT_EQ(timeline->GetTime(), 0.0f);
  EXPECT_EQ(timeline->GetLocalMatrix().m[3][0], 4.0f);
  // The mark stays set although the time is back at 0, since the cue has not been updated since
  // then.
  EXPECT_EQ(cue->GetInside(), 1u);
}

TEST_F(QySgTimelineNodeTest, UnderAnAnimationStreamTheTimelineFollowsTheStreamsTime) {
  QyNodePtr stream(new QySgAnimStreamNode);
  auto* streamNode = static_cast<QySgNode*>(stream.Get());
  streamNode->SetLocalTime(2.5f);
  auto* follower =
      static_cast<QySgTimelineNode*>(TimelineWorld::Instance(timelineDef, "Follower", streamNode));
  EXPECT_EQ(follower->GetTimeFrame(), QY_TIMEFRAME_PARENT);
  EXPECT_EQ(follower->GetTime(), 2.5f);
  QyFrameState::SetFrameDelta(1.0f);
  // The update adds 1 to the follower's own local time, but GetTime still answers the stream's
  // 2.5.
  follower->Update();
  EXPECT_EQ(follower->GetTime(), 2.5f);

  // Under any other node it keeps its own time.
  QyNodePtr plain(new QySgNode);
  auto* own = static_cast<QySgTimelineNode*>(
      TimelineWorld::Instance(timelineDef, "Own", static_cast<QySgNode*>(plain.Get())));
  EXPECT_EQ(own->GetTimeFrame(), QY_TIMEFRAME_LOCAL);
  streamNode->Destroy(1);
  static_cast<QySgNode*>(plain.Get())->Destroy(1);
}

}  // namespace
