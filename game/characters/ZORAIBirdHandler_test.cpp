/*
 * Tries out the bird handler's decisions in a small world with one bird, two walkers and a line of
 * three interesting positions 10 m apart. Most tests set the bird's fields, its body and the
 * walkers by hand, run a single decision and read the move state, the end of the move or the
 * chosen position's index. The rows of a table share one world, so each row first resets what an
 * earlier one may have changed. The no-stay test lets frames run instead, so that the idle time
 * comes from the body itself.
 */
#include "game/characters/ZORAIBirdHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/characters/ZORPath.h"
#include "game/logic/ZORLogic.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

float Distance(const XQVector3& a, const XQVector3& b) {
  const XQVector3 d(a.x - b.x, a.y - b.y, a.z - b.z);
  return d.Length();
}

// One bird (fly off within 1 m, walk off within 3 m, short moves of 0.3 m)
// and walkers; interesting positions at x = 0, 10 and 20 (inner radius 1,
// outer 2), the bird at the first facing +x.
class ZORAIBirdHandlerTest : public ::testing::Test {
 protected:
  // The settings are needed while the world is being built, so a derived fixture hands its own up
  // through this constructor.
  explicit ZORAIBirdHandlerTest(const BirdSettings& settings = {}) : w({settings}, 2) {
    // The last number of each position (7, 8, 9) is the id that SetInterestingPositionEnabled
    // takes; the bird's m_currentInterestingPosition is the index 0 to 2 instead.
    w.LoadFlight(BirdWorld::Line(XQVector3(0.0f, 1.0f, 0.0f), XQVector3(20.0f, 1.0f, 0.0f), 3,
                                 {{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 7},
                                  {10.0f, 0.0f, 0.0f, 1.0f, 2.0f, 8},
                                  {20.0f, 0.0f, 0.0f, 1.0f, 2.0f, 9}}));
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f), 90.0f);
    Far();
  }
  // Both walkers far away.
  void Far() {
    w.PlaceWalker(0, XQVector3(-40.0f, 0.0f, -40.0f));
    w.PlaceWalker(1, XQVector3(-40.0f, 0.0f, 40.0f));
    w.RefreshActors();
  }
  // Calls the handler directly, so no time passes between the setup of a case and its check.
  void Decide() { w.world.Logic().GetBirdHandler()->Update(&Bird()); }
  ZORLogicObjectActorBird& Bird() { return w.Bird(0); }
  ZORActorBird& Body() { return w.Body(0); }

  // Declared before the world so that it is in place while the world is built and torn down.
  ScopedThrowingFatalReporter fatal;
  BirdWorld w;
};

TEST_F(ZORAIBirdHandlerTest,
       AWalkerWithinTheWalkOffDistanceSendsTheBirdAwayAndOneWithinTheFlyOffDistanceAway) {
  // With the bird at the origin the walkers stand 5, 2 or 0.5 m from it, on either side of the
  // limits of 3 and 1 m. The last two rows swap which walker is the near one: the nearest decides,
  // whatever the order.
  const struct {
    XQVector3 first;
    XQVector3 second;
    ZORBirdMoveState state;
  } cases[] = {
      {XQVector3(-5.0f, 0.0f, 0.0f), XQVector3(-40.0f, 0.0f, 0.0f), ZOR_BIRD_MOVE_IDLE},
      {XQVector3(-2.0f, 0.0f, 0.0f), XQVector3(-40.0f, 0.0f, 0.0f), ZOR_BIRD_MOVE_WALK_OFF},
      {XQVector3(-2.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 0.5f), ZOR_BIRD_MOVE_FLY},
      {XQVector3(0.0f, 0.0f, -0.5f), XQVector3(-2.0f, 0.0f, 0.0f), ZOR_BIRD_MOVE_FLY},
  };
  for (const auto& c : cases) {
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f), 90.0f);
    Body().StopMoving();
    Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
    Bird().m_currentInterestingPosition = 0;
    // A stay of 100 s keeps the idle time from sending the bird off, so a change of state can only
    // come from the walkers.
    Bird().m_nextInterestedPointChange = 100;
    w.PlaceWalker(0, c.first);
    w.PlaceWalker(1, c.second);
    w.RefreshActors();
    Decide();
    EXPECT_EQ(Bird().m_moveState, c.state) << c.first.x << " " << c.second.x;
    if (c.state == ZOR_BIRD_MOVE_WALK_OFF) {
      // 0.3 m away from the walker, turned by at most 18 degrees.
      const XQVector3& to = Body().m_finalPosition;
      EXPECT_NEAR(Distance(to, XQVector3(0.0f, 0.0f, 0.0f)), 0.3f, 1e-4f);
      // The walker stands on the -x side, so straight away is +x. A full turn of 18 degrees still
      // leaves 0.3 * cos 18 = 0.285 m along x; the extra half degree lowers the limit a little for
      // rounding.
      EXPECT_GT(to.x, 0.3f * std::cos(18.5f * 3.14159265f / 180.0f));
    }
    if (c.state == ZOR_BIRD_MOVE_FLY) {
      // Index 0 is the bird's own position and also the answer when nothing is safe, so another
      // index shows that a real choice was made.
      EXPECT_NE(Bird().m_currentInterestingPosition, 0u);
    }
  }
}

TEST_F(ZORAIBirdHandlerTest, IgnoringAndRemainingBirdsLeaveForTheOtherReason) {
  // Each flag switches off one reason to leave and must not touch the other: ignoring birds still
  // go when their time is up, remaining birds still flee. The last row idles exactly 5 s of 5,
  // which is not yet past the limit.
  const struct {
    std::uint32_t ignoring;
    std::uint32_t remaining;
    bool walkerNear;
    float idleTime;
    ZORBirdMoveState state;
  } cases[] = {
      {1, 0, true, 0.0f, ZOR_BIRD_MOVE_IDLE},   // not scared
      {1, 0, true, 6.0f, ZOR_BIRD_MOVE_FLY},    // but still leaves after its time
      {0, 1, false, 6.0f, ZOR_BIRD_MOVE_IDLE},  // stays past its time
      {0, 1, true, 0.0f, ZOR_BIRD_MOVE_FLY},    // but still flees
      {0, 0, false, 5.0f, ZOR_BIRD_MOVE_IDLE},  // not yet past its time
  };
  for (const auto& c : cases) {
    Body().StopMoving();
    Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
    Bird().m_currentInterestingPosition = 0;
    Bird().m_ignoreActors = c.ignoring;
    Bird().m_remainInLocation = c.remaining;
    Bird().m_nextInterestedPointChange = 5;
    Body().m_idlePeckTime = c.idleTime;
    if (c.walkerNear) {
      w.PlaceWalker(0, XQVector3(0.0f, 0.0f, -0.5f));
      w.RefreshActors();
    } else {
      Far();
    }
    Decide();
    EXPECT_EQ(Bird().m_moveState, c.state) << c.ignoring << c.remaining << c.walkerNear << c.idleTime;
    // Leaving because the time ran out clears the limit to 0. The fleeing bird's row is not
    // checked for this.
    if (c.ignoring && c.state == ZOR_BIRD_MOVE_FLY) {
      EXPECT_EQ(Bird().m_nextInterestedPointChange, 0);
    }
  }
}

TEST_F(ZORAIBirdHandlerTest, WithOnlyTheCurrentPositionEnabledTheBirdStays) {
  w.Birds().SetInterestingPositionEnabled(0, 8);
  w.Birds().SetInterestingPositionEnabled(0, 9);
  // Idling 2 s of an allowed 1 s gives the bird a reason to leave, but both other positions are
  // disabled, so it stays idle and its body gets no path.
  Bird().m_nextInterestedPointChange = 1;
  Body().m_idlePeckTime = 2.0f;
  Decide();
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
  EXPECT_EQ(Bird().m_currentInterestingPosition, 0u);
  EXPECT_EQ(Body().GetPath(), nullptr);
}

TEST_F(ZORAIBirdHandlerTest, ShortMovesStayInsideThePeckingArea) {
  // Facing +z: a step of 0.3 from z = 0.5 stays inside, from 0.8 it is
  // pulled back to end 0.05 inside, from 0.95 the bird goes back.
  const struct {
    float z;
    XQVector3 to;  // the move's end (x NaN: a random point of the position)
  } cases[] = {{0.5f, XQVector3(0.0f, 0.0f, 0.8f)},
               {0.8f, XQVector3(0.0f, 0.0f, 0.95f)},
               {0.95f, XQVector3(0.0f, 0.0f, 0.0f)}};
  // The area is the inner radius of 1 m. 0.5 + 0.3 = 0.8 fits; 0.8 + 0.3 = 1.1 does not and is cut
  // to 1 - 0.05 = 0.95. At 0.95 there is no room left, so the bird heads for a random point of the
  // position, which angle 0 and length 0 make its centre.
  for (const auto& c : cases) {
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, c.z), 0.0f);
    Body().StopMoving();
    Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
    Bird().m_nextInterestedPointChange = 100;
    Body().m_birdThought = BIRD_WANTS_TO_MOVE;
    w.random.answers = {0, 0, 0};  // turn 0 degrees; random point: angle 0, length 0
    Decide();
    EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_CREEP) << c.z;
    EXPECT_NEAR(Body().m_finalPosition.x, c.to.x, 1e-5f) << c.z;
    EXPECT_NEAR(Body().m_finalPosition.z, c.to.z, 1e-5f) << c.z;
    EXPECT_EQ(Body().m_birdThought, BIRD_WANTS_NOTHING);
  }
}

TEST_F(ZORAIBirdHandlerTest, AWalkingOffBirdBeyondTheOuterRadiusOrBlockedFliesAway) {
  // The outer radius is 2 m around x = 0, so 1.5 is inside and 2.5 outside. The third bird is
  // inside too and leaves only because its body asks to fly off.
  const struct {
    XQVector3 at;
    BirdWantsTo thought;
    ZORBirdMoveState state;
  } cases[] = {{XQVector3(1.5f, 0.0f, 0.0f), BIRD_WANTS_NOTHING, ZOR_BIRD_MOVE_WALK_OFF},
               {XQVector3(2.5f, 0.0f, 0.0f), BIRD_WANTS_NOTHING, ZOR_BIRD_MOVE_FLY},
               {XQVector3(1.5f, 0.0f, 0.0f), BIRD_WANTS_TO_FLY_OFF, ZOR_BIRD_MOVE_FLY}};
  for (const auto& c : cases) {
    w.PlaceBird(0, c.at, 90.0f);
    // The rows are about a bird already on its way, so the test stops here if the body refuses the
    // move.
    ASSERT_TRUE(Body().MoveBy(XQVector3(0.1f, 0.0f, 0.0f), true));
    Bird().m_moveState = ZOR_BIRD_MOVE_WALK_OFF;
    Bird().m_currentInterestingPosition = 0;
    Body().m_birdThought = c.thought;
    Decide();
    EXPECT_EQ(Bird().m_moveState, c.state) << c.at.x << " " << c.thought;
    EXPECT_EQ(Body().m_birdThought, BIRD_WANTS_NOTHING);
  }
}

TEST_F(ZORAIBirdHandlerTest, ANewPositionLiesAheadThenBehindAndIsSafeFromWalkers) {
  // A walker at the position at x = 20 makes it unsafe; a second one next
  // to the bird scares it into choosing.
  const struct {
    float pan;
    std::uint32_t current;
    std::uint32_t chosen;
  } cases[] = {
      {90.0f, 0, 1},   // 10 lies ahead
      {270.0f, 0, 1},  // nothing ahead: 10 behind
      {90.0f, 1, 0},   // from 10: 20 is unsafe, 0 behind
  };
  // The candidates are shuffled before one is taken, so each row leaves a single safe position in
  // the list that decides, which makes the result certain. In the last row the only position ahead
  // is the unsafe one at 20, so the list behind is used.
  for (const auto& c : cases) {
    const float x = 10.0f * static_cast<float>(c.current);
    w.PlaceBird(0, XQVector3(x, 0.0f, 0.0f), c.pan);
    Body().StopMoving();
    Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
    Bird().m_currentInterestingPosition = c.current;
    w.PlaceWalker(0, XQVector3(20.0f, 0.0f, 0.5f));
    w.PlaceWalker(1, XQVector3(x, 0.0f, -0.5f));
    w.RefreshActors();
    Decide();
    EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_FLY) << c.pan << " " << c.current;
    EXPECT_EQ(Bird().m_currentInterestingPosition, c.chosen) << c.pan << " " << c.current;
  }
}

class ZORAIBirdHandlerNoStayTest : public ZORAIBirdHandlerTest {
 protected:
  ZORAIBirdHandlerNoStayTest() : ZORAIBirdHandlerTest(NoStay()) {}
  // Static because it supplies the base constructor's argument, before any part of the fixture
  // exists.
  static BirdSettings NoStay() {
    BirdSettings settings;
    settings.minTimeInOnePlace = 0;
    settings.maxTimeInOnePlace = 0;
    return settings;
  }
};

TEST_F(ZORAIBirdHandlerNoStayTest, AStayOfNoSecondsEndsAsSoonAsTheBirdHasIdled) {
  // A frame of no length adds no idle time, and 0 is not past a limit of 0, so the bird still
  // stays.
  w.Frame(0, 0.0f);
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
  w.Frame(0, 0.05f);  // the body idles 0.05 s
  EXPECT_EQ(Bird().m_nextInterestedPointChange, 0);
  w.Bird(0).PerFrame();
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_FLY);
  EXPECT_NE(Bird().m_currentInterestingPosition, 0u);
}

TEST_F(ZORAIBirdHandlerTest, TheHandlerIsOneOfTheLogicsAIObjects) {
  ZORAIBirdHandler* handler = w.world.Logic().GetBirdHandler();
  ASSERT_NE(dynamic_cast<ZORAIBase*>(handler), nullptr);
  EXPECT_EQ(ZORAIBase::GetLogicModule(), &w.world.Logic());
  // A null bird is a caller's error that ends in the fatal assertion, not a call that is quietly
  // skipped.
  EXPECT_EQ(QyFatalTextOf([&] { handler->Update(nullptr); }), "Assert failure: (m_currentBirdLob)");
}

}  // namespace
