/*
 * Drives the actor routers step by step and checks what they ask of the actor, how routes end and
 * what is saved. The actor is not simulated: a test places it by hand between updates, so each
 * arrival, slide or overshoot is an exact position. Routes are started through the router's own
 * calls and followed by reading its routing type, end point and current segment. The agile tests
 * replace the ledge queries with flags and record which action was taken.
 */
#include "game/characters/ZORRouterActor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQPolyline.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Writes the whole transform with no rotation, so a test controls the position the router reads
// next.
void Place(ZORActor& actor, const XQVector3& at) {
  XQMatrix4 place;
  place.SetIdentity();
  place.pos = at;
  actor.SetLocalTransform(place, 0);
}

class ZORRouterActorTest : public ::testing::Test {
 protected:
  ZORRouterActorTest() { Place(m_actor, XQVector3(0.0f, 0.0f, 0.0f)); }

  ScopedThrowingFatalReporter m_fatal;
  ZORActor m_actor;
  // Declared after the actor, whose address it takes, so the actor is constructed first and
  // destroyed last.
  ZORRouterActor m_router{&m_actor};
};

TEST_F(ZORRouterActorTest, FrameworkTypesMoveTheObjectActorTypesSteerTheActor) {
  EXPECT_EQ(m_router.GetActor(), &m_actor);
  // Type 1 (a straight move) is the framework's: the object is moved.
  m_router.SetTarget(XQVector3(10.0f, 0.0f, 0.0f), 2.0f, 0.0f);
  m_router.Update(0.5f);
  EXPECT_GT(m_actor.GetLocalTransform().pos.x, 0.0f);

  // A move to a point only asks the actor to walk there.
  Place(m_actor, XQVector3(0.0f, 0.0f, 0.0f));
  // The target is 3 higher than the actor on purpose, so that the later arrival can show that
  // height is ignored.
  m_router.MoveTo(XQVector3(10.0f, 3.0f, 0.0f), 0.5f, 0.1f);
  m_router.Update(0.5f);
  // The router only files a request; nothing here carries it out, so the actor stays at the
  // origin.
  EXPECT_EQ(m_actor.GetLocalTransform().pos, XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(m_actor.m_targetPan, 90.0f);
  EXPECT_EQ(m_actor.m_moveAction, ZOR_MOVE_WALK);
  EXPECT_FLOAT_EQ(m_actor.m_moveScalar, 0.5f);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO);
  // Arrival is judged horizontally.
  Place(m_actor, XQVector3(9.95f, 0.0f, 0.0f));
  // The actor is 0.05 short of the target along x, inside the arrival distance of 0.1, although
  // still 3 below it.
  m_router.Update(0.5f);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorTest, ModifierChoosesActionAndScalar) {
  struct Case {
    std::int32_t modifier;
    float maxSpeed;
    std::int32_t action;
    float scalar;
  };
  // Creep keeps the router's speed as the scalar; run always uses 1.
  const Case cases[] = {{ZOR_ROUTE_SPEED_CREEP, 0.4f, ZOR_MOVE_CREEP, 0.4f},
                        {ZOR_ROUTE_SPEED_RUN, 0.4f, ZOR_MOVE_RUN, 1.0f},
                        {ZOR_ROUTE_SPEED_WALK, 0.4f, ZOR_MOVE_WALK, 0.4f},
                        {ZOR_ROUTE_SPEED_UNDEFINED, 1.5f, ZOR_MOVE_WALK, 1.0f}};
  // The rows run on the same router, and the speed of 1.5 in the last one reaches the actor as 1.
  // That row also leaves the modifier undefined, which the check after the two rejected values
  // relies on.
  for (const Case& c : cases) {
    m_actor.ClearMoveRequest();
    m_router.SetRouteModifier(c.modifier);
    m_router.MoveTo(XQVector3(0.0f, 0.0f, 10.0f), c.maxSpeed, 0.1f);
    m_router.Update(0.05f);
    EXPECT_EQ(m_actor.m_moveAction, c.action) << c.modifier;
    EXPECT_FLOAT_EQ(m_actor.m_moveScalar, c.scalar) << c.modifier;
    EXPECT_FLOAT_EQ(m_actor.m_targetPan, 0.0f);
  }
  EXPECT_EQ(QyFatalTextOf([&] { m_router.SetRouteModifier(-1); }),
            "Assert failure: (routeModifier >= ZOR_ROUTE_SPEED_UNDEFINED)");
  EXPECT_EQ(QyFatalTextOf([&] { m_router.SetRouteModifier(4); }),
            "Assert failure: (routeModifier <= ZOR_ROUTE_SPEED_RUN)");
  EXPECT_EQ(m_router.GetRouteModifier(), ZOR_ROUTE_SPEED_UNDEFINED);
}

TEST_F(ZORRouterActorTest, RotationStartsFromTheActorsPanAndSetsItEachStep) {
  m_router.SetRouteModifier(ZOR_ROUTE_SPEED_RUN);
  // Gives the actor a pending move, so that the turn has something to clear.
  m_actor.RequestMove(1.0f, 0.0f);
  m_router.RotateTo(90.0f, false, 100.0f, 0.0f, XQ_ROUTE_AXIS_1);
  ASSERT_EQ(m_router.m_routingType, XQ_ROUTE_ROTATE);
  EXPECT_EQ(m_router.GetRouteModifier(), ZOR_ROUTE_SPEED_UNDEFINED);
  EXPECT_EQ(m_router.m_brakingZone, 0.0f);
  EXPECT_EQ(m_actor.m_moveAction, ZOR_MOVE_NONE);
  // This is 450 - 89.55 = 360.45, the pan just after the start of the turn.
  EXPECT_NEAR(m_actor.GetDisplayPan(), 90.0f + 360.0f - 0.995f * 90.0f, 1e-3f);
  EXPECT_NEAR(m_actor.m_targetPan, m_actor.GetDisplayPan(), 1e-6f);
  EXPECT_EQ(m_actor.m_forcingPanAnimate, 0u);

  m_router.Update(0.5f);
  // Half a second at 100 degrees a second gives 50; the next step would reach 100 but ends at the
  // target of 90.
  EXPECT_NEAR(m_actor.GetDisplayPan(), 50.0f, 1e-3f);
  EXPECT_EQ(m_actor.m_forcingPanAnimate, 1u);
  m_router.Update(0.5f);
  EXPECT_NEAR(m_actor.GetDisplayPan(), 90.0f, 1e-3f);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorTest, StandingAgainstAWallForFiveSecondsLosesTheRoute) {
  m_router.MoveTo(XQVector3(10.0f, 0.0f, 0.0f), 1.0f, 0.1f);
  // Sliding along the wall by more than 0.02 a frame keeps it.
  for (int i = 1; i <= 40; ++i) {
    m_actor.m_inContactWithWall = 1;
    Place(m_actor, XQVector3(0.0f, 0.0f, 0.03f * static_cast<float>(i)));
    // Forty steps make 10 seconds of contact, twice the limit, yet each moves 0.03, whose square
    // 0.0009 is above 0.0004.
    m_router.Update(0.25f);
  }
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO);
  EXPECT_EQ(m_router.GetFailsafeTimer(), 0.0f);

  // The actor now stays where the slide left it. Nineteen steps of 0.25 add up to 4.75, one step
  // short of the limit.
  for (int i = 0; i < 19; ++i) {
    m_actor.m_inContactWithWall = 1;
    m_router.Update(0.25f);
  }
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO);
  EXPECT_FLOAT_EQ(m_router.GetFailsafeTimer(), 4.75f);
  // A frame off the wall starts the count again.
  m_actor.m_inContactWithWall = 0;
  m_router.Update(0.25f);
  EXPECT_EQ(m_router.GetFailsafeTimer(), 0.0f);
  // Twenty steps reach exactly 5, as 0.25 has an exact binary form, and reaching the limit is
  // enough to end the route.
  for (int i = 0; i < 20; ++i) {
    m_actor.m_inContactWithWall = 1;
    m_router.Update(0.25f);
  }
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
  EXPECT_EQ(m_router.GetFailsafeTimer(), 0.0f);
}

class ZORRouterActorPathTest : public ZORRouterActorTest {
 protected:
  ZORRouterActorPathTest() {
    // The path is an L: one unit along x to (1,0,0), then two along z to (1,0,2), with a total
    // length of 3. Each direction holds the full offset to the segment's end.
    m_segments.push_back({XQVector3(0.0f, 0.0f, 0.0f), XQVector3(1.0f, 0.0f, 0.0f), 1.0f});
    m_segments.push_back({XQVector3(1.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 2.0f), 2.0f});
    m_path = BindPolyline(3.0f, m_segments);
  }
  // Puts the actor on a waypoint and runs one step, which is enough for the router to notice the
  // arrival and choose the next target.
  void Arrive(const XQVector3& at) {
    Place(m_actor, at);
    m_router.Update(0.05f);
  }

  std::vector<XQPolylineSegment> m_segments;
  XQPolyline m_path;
};

TEST_F(ZORRouterActorPathTest, ForwardsEndsAtTheEndOfTheLastDirection) {
  m_router.FollowPathFromNearest("walk", m_path, 1.0f, 0.1f);
  ASSERT_EQ(m_router.m_routingType, XQ_ROUTE_PATH_FORWARDS);
  EXPECT_EQ(m_router.m_routeEndPoint, XQVector3(1.0f, 0.0f, 0.0f));
  Arrive(XQVector3(1.0f, 0.0f, 0.0f));
  // The index now equals the number of segments, meaning that the route heads for the end of the
  // last one: (1,0,0) + (0,0,2). The next arrival makes it 3 and the route ends.
  EXPECT_EQ(m_router.m_currentSegment, 2);
  EXPECT_EQ(m_router.m_routeEndPoint, XQVector3(1.0f, 0.0f, 2.0f));
  Arrive(XQVector3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorPathTest, BackwardsEndsAtTheFirstPoint) {
  Place(m_actor, XQVector3(1.0f, 0.0f, 2.0f));
  m_router.FollowPathBackwardsFromNearest("walk", m_path, 1.0f, 0.1f);
  ASSERT_EQ(m_router.m_routingType, XQ_ROUTE_PATH_BACKWARDS);
  // From the end of the last segment: the next point back is the first.
  m_router.m_currentSegment = 1;
  // The segment and target are set by hand, so the test does not depend on which point the start
  // call chose as nearest.
  m_router.m_routeEndPoint = XQVector3(1.0f, 0.0f, 2.0f);
  Arrive(XQVector3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(m_router.m_currentSegment, 0);
  EXPECT_EQ(m_router.m_routeEndPoint, XQVector3(0.0f, 0.0f, 0.0f));
  // The index drops from 0 to -1, which ends the route.
  Arrive(XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorPathTest, FromSegmentContinuesToTheSavedPointThenFaces) {
  const XQVector3 final(3.0f, 0.0f, 3.0f);
  // Starting at 2, the number of segments, means that only the end of the path is left before the
  // final point.
  m_router.FollowPathFromSegmentFacing("walk", m_path, final, 2, 1.0f, 0.1f, 90.0f);
  ASSERT_EQ(m_router.m_routingType, XQ_ROUTE_PATH_FROM_SEGMENT_FACING);
  Arrive(XQVector3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO_FACING);
  EXPECT_EQ(m_router.m_routeEndPoint, final);
  Arrive(final);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_ROTATE);
  // Once the route has become a turn, the end point no longer holds a place: its x is the angle to
  // face.
  EXPECT_EQ(m_router.m_routeEndPoint.x, 90.0f);

  // The same router starts over from the turn, this time without facing, so arriving at the final
  // point leaves it idle.
  m_router.FollowPathFromSegment("walk", m_path, final, 2, 1.0f, 0.1f);
  Arrive(XQVector3(1.0f, 0.0f, 2.0f));
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO);
  Arrive(final);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorTest, MovingAwayKeepsTheHeadingUntilFarEnough) {
  // An arbitrary heading that the router would not compute by itself, so any overwriting would
  // show.
  m_actor.m_targetPan = 33.0f;
  m_router.MoveUntilDistanceFrom(XQVector3(0.0f, 0.0f, 0.0f), 1.0f, 2.0f);
  m_router.Update(0.05f);
  EXPECT_EQ(m_actor.m_targetPan, 33.0f);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_AWAY);
  Place(m_actor, XQVector3(2.1f, 0.0f, 0.0f));
  m_router.Update(0.05f);
  EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(ZORRouterActorTest, WalkingPastAFacingTargetSnapsOntoIt) {
  // The side test takes both positions as they stand.
  const XQVector3 target(0.05f, 0.0f, 0.0f);
  struct Case {
    XQVector3 now;
    bool snaps;
  };
  // From the last position (-1, 0.05), dx is 1.05 and dz is -0.05, which gives a side value of
  // -0.0025. The first case gives 0.0285, an opposite sign, so it snaps; the second gives -0.0345
  // and does not.
  for (const Case& c :
       {Case{XQVector3(0.06f, 0.0f, -0.03f), true}, Case{XQVector3(0.06f, 0.0f, 0.03f), false}}) {
    Place(m_actor, XQVector3(-1.0f, 0.0f, 0.05f));
    // The arrival distance of 0.001 is far below the roughly 0.032 between either position and the
    // target, so the turn can only come from the snap.
    m_router.MoveToFacing(target, 1.0f, 0.001f, 90.0f);
    Place(m_actor, c.now);
    m_router.Update(0.05f);
    if (c.snaps) {
      EXPECT_EQ(m_actor.m_workingPosition.x, target.x);
      EXPECT_EQ(m_actor.m_workingPosition.z, target.z);
      EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_ROTATE);
    } else {
      EXPECT_EQ(m_actor.m_workingPosition, c.now);
      EXPECT_EQ(m_router.m_routingType, XQ_ROUTE_MOVE_TO_FACING);
    }
    // In both cases the router keeps the position it judged, not the one it snapped the actor to.
    EXPECT_EQ(m_router.m_positionLastUpdate, c.now);
  }
}

TEST(ZORRouterActorSaveTest, ModifierAndTimerRoundTrip) {
  ScopedThrowingFatalReporter fatal;
  FakeLogic logic;
  ZORActor actor;
  ZORRouterActor saved(&actor);
  // The router adds two items of four bytes each, the modifier and the timer, to the parent's
  // list.
  EXPECT_EQ(saved.GetSaveItems().TotalBytes(), saved.XQSimpleRouter::GetSaveItems().TotalBytes() + 8u);
  saved.SetRouteModifier(ZOR_ROUTE_SPEED_RUN);
  saved.m_maxSpeed = 0.75f;
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ROUTER__");
  XQSaveGameImage image(save);
  ZORRouterActor loaded(&actor);
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ROUTER__", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
  // The speed belongs to the parent's items, so this shows that they are saved and loaded along
  // with the router's own.
  EXPECT_EQ(loaded.m_maxSpeed, 0.75f);
  const savedrecords::Bytes bytes = savedrecords::Data(image, number);
  ASSERT_GE(bytes.size(), 8u);
  // The router's own items come last in the record with the modifier first, so it sits eight bytes
  // before the end; 3 is the run speed.
  EXPECT_EQ(savedrecords::U32At(bytes, bytes.size() - 8), 3u);
}

// An agile actor whose ledge tests a test sets, recording the actions.
class LedgeActor : public ZORActorAgile {
 public:
  bool CanGrabClimb() const override { return canClimb; }
  bool CanHangDrop() const override { return canDrop; }
  bool IsLedgeAtHangHeight() const override { return hangHeight; }
  bool IsDropDeep() override { return deep; }
  bool GrabClimb() override {
    // Names are appended rather than assigned, so a second action in the same step would show in
    // the text.
    calls += "climb";
    return true;
  }
  void HangDrop() override { calls += "drop"; }

  bool canClimb = false;
  bool canDrop = false;
  bool hangHeight = false;
  bool deep = false;
  std::string calls;
};

TEST(ZORRouterActorAgileTest, LedgesOnTheWayAreTakenNonPlayersSkipHangsAndDeepDrops) {
  ScopedThrowingFatalReporter fatal;
  struct Case {
    bool player, canClimb, hangHeight, canDrop, deep;
    const char* calls;
  };
  // The row with both a climb and a drop possible expects only the climb. The rows at hang height
  // and with a deep drop appear once for the player and once for another character.
  const Case cases[] = {
      {false, true, false, false, false, "climb"}, {false, true, true, false, false, ""},
      {true, true, true, false, false, "climb"},   {false, false, false, true, false, "drop"},
      {false, false, false, true, true, ""},       {true, false, false, true, true, "drop"},
      {false, true, false, true, false, "climb"},  {false, false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    LedgeActor actor;
    Place(actor, XQVector3(0.0f, 0.0f, 0.0f));
    // This type is what makes the router see the actor as the player.
    if (c.player) actor.m_type = 107;
    actor.canClimb = c.canClimb;
    actor.hangHeight = c.hangHeight;
    actor.canDrop = c.canDrop;
    actor.deep = c.deep;
    ZORRouterActorAgile router(&actor);
    // The target is 5 away, so the route is still running after one step and the ledge checks are
    // reached.
    router.MoveTo(XQVector3(0.0f, 0.0f, 5.0f), 1.0f, 0.1f);
    router.Update(0.05f);
    EXPECT_EQ(actor.calls, c.calls) << c.player << c.canClimb << c.hangHeight << c.canDrop << c.deep;
    // Neither idle nor turning routes look for ledges.
    router.m_routingType = XQ_ROUTE_IDLE;
    // The text from the first update must go, or the check for no action would see it.
    actor.calls.clear();
    router.Update(0.05f);
    EXPECT_EQ(actor.calls, "");
  }
}

}  // namespace
