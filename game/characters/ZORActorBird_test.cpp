/*
 * Exercises a bird's graphics object inside a small two-bird world: flights, idles, walks,
 * meetings with the other bird, and saving. A move takes two steps: a call such as FlyTo or MoveBy
 * plans a path on the body, then the logic object's move state tells Update how to carry it out
 * frame by frame. Landing or arriving drops the path, so the loops here run until GetPath is null.
 * Random draws come from a scripted generator shared through ZORBirdManager, which makes delays,
 * pecks and speeds exact. The save tests write the body of bird 0 and read it into the body of
 * bird 1, whose own move state decides what is rebuilt.
 */
#include "game/characters/ZORActorBird.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "game/characters/ZORLogicObjectActorBird.h"
#include "game/characters/ZORPath.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Rejects NaN as well as infinities, the results a division by the length of an empty segment
// could leave in a position.
bool Finite(const XQVector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Two birds over a floor, a straight flight graph along x from 0 to 20 with
// interesting positions at 0, 10 and 20.
class ZORActorBirdTest : public ::testing::Test {
 protected:
  ZORActorBirdTest() {
    w.LoadFlight(BirdWorld::Line(XQVector3(0.0f, 1.0f, 0.0f), XQVector3(20.0f, 1.0f, 0.0f), 3,
                                 {{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 7},
                                  {10.0f, 0.0f, 0.0f, 1.0f, 2.0f, 8},
                                  {20.0f, 0.0f, 0.0f, 1.0f, 2.0f, 9}}));
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f));
    w.PlaceBird(1, XQVector3(5.0f, 0.0f, 5.0f));
  }
  ZORActorBird& Body() { return w.Body(0); }
  // Starts a flight of bird 0 to `target` from where it stands.
  void Fly(const XQVector3& target) {
    // FlyTo only plans; without the fly state set below, Update would not run the flight step. A
    // failed ASSERT leaves this helper but not the calling test, so in that case the move state
    // stays as it was.
    ASSERT_TRUE(Body().FlyTo(target, true));
    w.Bird(0).m_moveState = ZOR_BIRD_MOVE_FLY;
  }

  // Declared before the world, so it is in place while the world is built and outlives it on the
  // way down.
  ScopedThrowingFatalReporter fatal;
  BirdWorld w{{BirdSettings{}, BirdSettings{}}};
};

TEST_F(ZORActorBirdTest, ABirdIsASmallWalkingActorFacingAnyWay) {
  ScriptedBirdRandom random;
  // The answers are used up in the order of the constructor's draws: 150 thousandths give a delay
  // of 0.15, then 3 pecks, then a pan of 270. Another order of draws would fail on both the fields
  // and the ranges asked for.
  random.answers = {150, 3, 270};  // delay, pecks, pan
  ZORBirdManager::SetRandomGenerator(&random);
  const ZORActorBird bird(nullptr, &w.Bird(0));
  // The generator is shared by all birds and the scripted one is local to this test, so the
  // world's own must be put back before this one goes out of scope.
  ZORBirdManager::SetRandomGenerator(&w.random);
  EXPECT_EQ(bird.m_type, 106);
  EXPECT_EQ(bird.m_collisionSphereRadius, 0.2f);
  EXPECT_EQ(bird.m_barrierSphereRadius, 0.0f);
  // The getters answer a constant 0.25 and do not read the two fields, which hold 0.2 and 0.
  EXPECT_EQ(bird.GetCollisionSphereRadius(), 0.25f);
  EXPECT_EQ(bird.GetBarrierSphereRadius(), 0.25f);
  EXPECT_FLOAT_EQ(bird.m_animDelay, 0.15f);
  EXPECT_EQ(bird.m_peckBeforeMove, 3);
  EXPECT_EQ(bird.m_displayPan, 270.0f);
  // The last state starts as walk-off, so a first frame spent idle differs from it and counts as a
  // new state.
  EXPECT_EQ(bird.m_lastState, ZOR_BIRD_MOVE_WALK_OFF);
  const std::vector<std::pair<std::int32_t, std::int32_t>> asked = {{0, 200}, {1, 4}, {0, 360}};
  EXPECT_EQ(random.ranges, asked);
  EXPECT_EQ(bird.GetBirdConstants().m_name, "bird");
  EXPECT_EQ(bird.GetBirdConstants().m_topSpeedRunning, 4.0f);
}

TEST_F(ZORActorBirdTest, ATwoPointFlightDoesNotRollAndLandsOnItsTarget) {
  Fly(XQVector3(10.0f, 0.0f, 0.0f));
  // One entry for each path point: just the start and the target here, with no inner point to turn
  // at, so both are 0.
  EXPECT_EQ(Body().GetBankTable(), std::vector<float>(2, 0.0f));
  EXPECT_EQ(Body().m_finalPosition, XQVector3(10.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(Body().m_pathDistance, 10.0f);
  int frames = 0;
  // At the lowest flight speed of 1, ten metres take 200 frames of 0.05, so the limit of 400 is
  // reached only by a flight that fails to land.
  while (Body().GetPath() && frames < 400) {
    Body().Update(0.05f);
    ++frames;
    ASSERT_EQ(Body().m_bankAmount, 0.0f);
    EXPECT_NEAR(Body().GetLocalTransform().right.y, 0.0f, 1e-6f);
  }
  EXPECT_LT(frames, 400);
  EXPECT_EQ(Body().m_workingPosition, XQVector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(Body().m_velocity, XQVector3(0.0f, 0.0f, 0.0f));
  // Pan is measured from +z towards +x: a move of (10, 0) in x and z gives atan2(10, 0), or 90
  // degrees.
  EXPECT_NEAR(Body().m_displayPan, 90.0f, 1e-3f);
}

TEST_F(ZORActorBirdTest, AnOvershootLandsExactlyOnTheFinalPosition) {
  Fly(XQVector3(10.0f, 0.0f, 0.0f));
  // Leaves 0.05 to fly. The speed drops from 2 to 1.7 in this frame, and 1.7 * 0.05 = 0.085 would
  // carry the bird past the end if landing did not place it on the final position.
  Body().m_currentFlyPathPosition = Body().m_pathDistance - 0.05f;
  Body().m_currentFlySpeed = 2.0f;
  Body().Update(0.05f);
  EXPECT_EQ(Body().m_workingPosition, XQVector3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(Body().GetPath(), nullptr);
  EXPECT_TRUE(Body().GetBankTable().empty());
  EXPECT_EQ(Body().m_pathDistance, 0.0f);
  // Slowing takes off 6 per second: 2 - 6 * 0.05 = 1.7. Landing clears the path, the bank table
  // and the distance but leaves the speed.
  EXPECT_FLOAT_EQ(Body().m_currentFlySpeed, 1.7f);
}

TEST_F(ZORActorBirdTest, FlightSpeedsUpToTheTopAndSlowsOverTheLastMetresNeverBelowOne) {
  // A long flight from rest: +8 per second up to the top speed (4, plus a
  // random 0/15).
  Fly(XQVector3(20.0f, 0.0f, 0.0f));
  // From rest one frame adds 8 * 0.05 = 0.4, so the top speed of 4 is reached in the tenth frame.
  // After all 21 frames the bird has flown about 3.3 of the 20 metres, well before the slowing
  // stretch at the end.
  Body().m_currentFlySpeed = 0.0f;
  Body().Update(0.05f);
  EXPECT_FLOAT_EQ(Body().m_currentFlySpeed, 0.4f);
  for (int i = 0; i < 20; ++i) Body().Update(0.05f);
  EXPECT_FLOAT_EQ(Body().m_currentFlySpeed, 4.0f);

  // A flight shorter than 1.3 m resumed at speed 3 slows at once and never
  // drops below 1.
  w.LoadFlight(BirdWorld::Line(XQVector3(0.0f, 1.0f, 0.0f), XQVector3(1.0f, 1.0f, 0.0f), 2, {}));
  // The bird is put back at the start, because the first flight left it a few metres along the old
  // graph.
  w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f));
  Fly(XQVector3(1.0f, 0.0f, 0.0f));
  // Makes sure that the whole flight lies within the slowing stretch, so that even its first frame
  // must lose speed: 3 - 0.3 = 2.7.
  ASSERT_LT(Body().m_pathDistance, 1.3f);
  Body().m_currentFlySpeed = 3.0f;
  std::vector<float> speeds;
  for (int i = 0; i < 100 && Body().GetPath(); ++i) {
    Body().Update(0.05f);
    speeds.push_back(Body().m_currentFlySpeed);
  }
  ASSERT_FALSE(speeds.empty());
  EXPECT_FLOAT_EQ(speeds.front(), 2.7f);
  for (const float v : speeds) EXPECT_GE(v, 1.0f);
  EXPECT_EQ(Body().m_workingPosition, XQVector3(1.0f, 0.0f, 0.0f));
}

TEST_F(ZORActorBirdTest, RepeatedPointsAndAStepOfNothingStayFinite) {
  Fly(XQVector3(20.0f, 0.0f, 0.0f));
  // The last point passed lies on the next one: a segment of no length.
  Body().m_flyLastPos = Body().GetPath()->GetMovePosition();
  // With no speed and no time the bird does not move at all, so neither the empty segment nor the
  // empty step offers a direction to take a pan from.
  Body().m_currentFlySpeed = 0.0f;
  Body().Update(0.0f);
  EXPECT_TRUE(Finite(Body().m_workingPosition));
  EXPECT_TRUE(std::isfinite(Body().m_bankAmount));
  EXPECT_TRUE(std::isfinite(Body().m_displayPan));
  for (int i = 0; i < 10; ++i) Body().Update(0.05f);
  EXPECT_TRUE(Finite(Body().m_workingPosition));
  // The empty segment must not hold the bird either: later frames have to pass it and go on along
  // x.
  EXPECT_GT(Body().m_workingPosition.x, 0.0f);

  // Two nodes in one place: the plan repeats that point, and the flight
  // passes over it.
  PathFileBuilder file;
  // Nodes 1 and 2 share x = 10, so the segment between them has no length.
  const float along[] = {0.0f, 10.0f, 10.0f, 20.0f};
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::vector<std::uint32_t> links;
    if (i > 0) links.push_back(i - 1);
    if (i < 3) links.push_back(i + 1);
    file.AddNode(along[i], 0.0f, 0.0f, "r" + std::to_string(i), links);
    file.Last().extentA = 0.0f;
    file.Last().extentB = 0.0f;
  }
  w.LoadFlight(file);
  w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f));
  Fly(XQVector3(20.0f, 0.0f, 0.0f));
  // This reference is good only while the flight lasts, since landing drops the path; it is read
  // before the first step.
  const ZORPath& path = *Body().GetPath();
  bool repeated = false;
  for (std::int32_t i = 1; i < path.GetNumPoints(); ++i)
    repeated = repeated || path.GetPointPosition(i) == path.GetPointPosition(i - 1);
  // If the planner merged the two nodes, the flight below would prove nothing about repeated
  // points.
  ASSERT_TRUE(repeated);
  float x = Body().m_workingPosition.x;
  while (Body().GetPath()) {
    Body().Update(0.05f);
    ASSERT_TRUE(Finite(Body().m_workingPosition));
    // Passing the repeated point must not throw the bird back, so x may stay equal but may not
    // fall.
    EXPECT_GE(Body().m_workingPosition.x, x);
    x = Body().m_workingPosition.x;
  }
  EXPECT_EQ(Body().m_workingPosition, XQVector3(20.0f, 0.0f, 0.0f));
}

TEST_F(ZORActorBirdTest, TurnsBankBothWaysAndTheRollStaysWithinThirtyDegrees) {
  // A graph with a corner: the bank table has entries of both signs where
  // the path turns, and the roll is clamped.
  PathFileBuilder file;
  // Three sides of a square, visited in order, which forces two right-angled turns between the
  // start and the target.
  const float corner[][2] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}};
  for (std::uint32_t i = 0; i < 4; ++i) {
    std::vector<std::uint32_t> links;
    if (i > 0) links.push_back(i - 1);
    if (i < 3) links.push_back(i + 1);
    file.AddNode(corner[i][0], 0.0f, corner[i][1], "c" + std::to_string(i), links);
    file.Last().extentA = 0.0f;
    file.Last().extentB = 0.0f;
  }
  w.LoadFlight(file);
  w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f));
  Fly(XQVector3(0.0f, 0.0f, 10.0f));
  const std::vector<float>& bank = Body().GetBankTable();
  // More entries than the four nodes show that smoothing added points, since the table holds one
  // for each path point.
  ASSERT_GT(bank.size(), 4u);
  // The end points join no two segments, so there is no turn to bank for.
  EXPECT_EQ(bank.front(), 0.0f);
  EXPECT_EQ(bank.back(), 0.0f);
  float most = 0.0f;
  for (const float b : bank) most = std::max(most, std::fabs(b));
  EXPECT_GT(most, 0.0f);
  bool rolled = false;
  while (Body().GetPath()) {
    Body().Update(0.05f);
    EXPECT_LE(std::fabs(Body().m_bankAmount), 30.0f);
    rolled = rolled || Body().m_bankAmount != 0.0f;
  }
  // A table with values in it is not enough: the flight step must also bring them into the roll.
  // Without this check a bird that stayed level would pass the limit above.
  EXPECT_TRUE(rolled);
}

TEST_F(ZORActorBirdTest, AFlightMovesByDistanceAlongItsPointsFacingEachStep) {
  // Round a corner: after every step the bird is where a plain walk along
  // the path's points puts it at the distance flown, faces the way it just
  // moved and moves along its segment.
  PathFileBuilder file;
  const float corner[][2] = {{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 6.0f}};
  for (std::uint32_t i = 0; i < 3; ++i) {
    std::vector<std::uint32_t> links;
    if (i > 0) links.push_back(i - 1);
    if (i < 2) links.push_back(i + 1);
    file.AddNode(corner[i][0], 0.0f, corner[i][1], "c" + std::to_string(i), links);
    file.Last().extentA = 0.0f;
    file.Last().extentB = 0.0f;
  }
  w.LoadFlight(file);
  w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f));
  Fly(XQVector3(6.0f, 0.0f, 6.0f));
  // The points are copied because the path is gone once the bird lands, while the walk below needs
  // them for each step.
  std::vector<XQVector3> points;
  const ZORPath& path = *Body().GetPath();
  points.reserve(static_cast<std::size_t>(std::max(path.GetNumPoints(), 0)));
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) points.push_back(path.GetPointPosition(i));
  ASSERT_GT(points.size(), 3u);
  std::size_t ending = 0;  // the point ending the segment found
  // Takes each segment's length off s until the rest fits. With segments of 2 and 3 and s = 3.5,
  // 1.5 is left for the second, so the point lies halfway along it. Segments of nearly no length
  // are passed over, which keeps the divisions finite.
  auto along = [&](float s, XQVector3& direction) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const XQVector3 d(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y,
                        points[i].z - points[i - 1].z);
      const float length = d.Length();
      if (s <= length && length > 1e-6f) {
        ending = i;
        direction = XQVector3(d.x / length, d.y / length, d.z / length);
        return XQVector3(points[i - 1].x + d.x * s / length, points[i - 1].y + d.y * s / length,
                         points[i - 1].z + d.z * s / length);
      }
      s -= length;
    }
    return points.back();
  };
  int steps = 0;
  while (Body().GetPath()) {
    // A copy, since Update moves the working position; the difference gives the way actually
    // moved.
    const XQVector3 before = Body().m_workingPosition;
    Body().Update(0.05f);
    // The landing frame clears the path and stops the bird, so there is no segment left to compare
    // with.
    if (!Body().GetPath()) break;
    ++steps;
    XQVector3 direction;
    const XQVector3 expected = along(Body().m_currentFlyPathPosition, direction);
    const XQVector3& at = Body().m_workingPosition;
    EXPECT_NEAR(at.x, expected.x, 1e-4f);
    EXPECT_NEAR(at.y, expected.y, 1e-4f);
    EXPECT_NEAR(at.z, expected.z, 1e-4f);
    // Taken from the step itself and not from the segment: a step across a path point cuts the
    // corner, and the pan follows that cut while the velocity follows the new segment.
    const float pan = std::atan2(at.x - before.x, at.z - before.z) * 360.0f / 6.2831855f;
    EXPECT_NEAR(Body().m_displayPan, pan, 1e-3f);
    // The velocity is compared with a direction of length 1, so it does not grow with the flight
    // speed.
    EXPECT_NEAR(Body().m_velocity.x, direction.x, 1e-4f);
    EXPECT_NEAR(Body().m_velocity.z, direction.z, 1e-4f);
    // The path's move point is the end of that segment.
    EXPECT_EQ(Body().GetPath()->GetMovePointIndex(), static_cast<std::int32_t>(ending));
    EXPECT_EQ(Body().GetPath()->GetMovePosition(), points[ending]);
  }
  EXPECT_GT(steps, 20);
}

TEST_F(ZORActorBirdTest, AFlightResumedFromAnotherPointFollowsThatPoint) {
  // A restored flight may pass its last point elsewhere than the planned
  // path: the step measures the segment from there.
  Fly(XQVector3(20.0f, 0.0f, 0.0f));
  for (int i = 0; i < 5; ++i) Body().Update(0.05f);
  ASSERT_NE(Body().GetPath(), nullptr);
  // Copied before the last point is moved, so that the line checked below is built from the
  // unchanged end.
  const XQVector3 to = Body().GetPath()->GetMovePosition();
  // Moves the last point passed one metre sideways, off the planned line, so the segments measured
  // at planning no longer fit.
  Body().m_flyLastPos = XQVector3(Body().m_flyLastPos.x, Body().m_flyLastPos.y, 1.0f);
  Body().Update(0.05f);
  ASSERT_NE(Body().GetPath(), nullptr);
  const XQVector3& at = Body().m_workingPosition;
  const XQVector3& from = Body().m_flyLastPos;
  // On the segment from the moved point to the move point.
  const float cross = (to.x - from.x) * (at.z - from.z) - (to.z - from.z) * (at.x - from.x);
  EXPECT_NEAR(cross, 0.0f, 1e-4f);
  // The planned line runs along z = 0, so a bird above it has followed the moved point.
  EXPECT_GT(at.z, 0.0f);
}

TEST(ZORActorBirdPanTest, PanDegreesMatchesTheLibraryArcTangent) {
  const float kDegrees = 360.0f / 6.2831855f;
  // The squares of 1e-30 and 1e30 do not fit a float, so a pan computed through the squared length
  // would fail at these ends.
  for (const float length : {1e-30f, 1e-3f, 1.0f, 7.5f, 1e6f, 1e30f}) {
    // Steps of 0.7 degrees from -180 miss the other axis directions; the table below covers those
    // exactly.
    for (int tenth = -1800; tenth <= 1800; tenth += 7) {
      const double angle = tenth * 3.14159265358979 / 1800.0;
      const auto dx = static_cast<float>(std::sin(angle) * length);
      const auto dz = static_cast<float>(std::cos(angle) * length);
      EXPECT_NEAR(ZORActorBird::PanDegrees(dx, dz), std::atan2(dx, dz) * kDegrees, 2e-4f) << dx << ", " << dz;
    }
  }
  const float inf = std::numeric_limits<float>::infinity();
  // The signs of zeros matter: (0, -0) gives 180 degrees and (-0, -0) gives -180. Infinities count
  // as equal in size, so (inf, -inf) gives 135.
  const float cases[][2] = {
      {0.0f, 0.0f},  {-0.0f, 0.0f},  {0.0f, -0.0f},  {-0.0f, -0.0f},   {1.0f, 0.0f},    {-1.0f, 0.0f},
      {0.0f, -1.0f}, {-0.0f, -1.0f}, {inf, 1.0f},    {1.0f, -inf},     {inf, -inf},     {-inf, inf},
      {3.0f, 3.0f},  {-3.0f, -3.0f}, {-inf, -1.0f},  {-1.0f, -inf},    {-1.0f, inf},    {-0.0f, inf},
      {0.0f, -inf},  {-0.0f, -inf},  {1e-45f, 0.0f}, {-1e-45f, -0.0f}, {1e38f, 1e-38f}, {-1e-38f, -1e38f}};
  for (const auto& c : cases) {
    const float ours = ZORActorBird::PanDegrees(c[0], c[1]);
    const float library = std::atan2(c[0], c[1]) * kDegrees;
    EXPECT_NEAR(ours, library, 2e-4f) << c[0] << ", " << c[1];
    // A difference within the tolerance cannot tell -0 from 0, so the sign is compared on its own,
    // as for (-0, 0).
    EXPECT_EQ(std::signbit(ours), std::signbit(library)) << c[0] << ", " << c[1];
  }
  EXPECT_TRUE(std::isnan(ZORActorBird::PanDegrees(std::nanf(""), 1.0f)));
}

TEST_F(ZORActorBirdTest, TheTransformRollsBeforeItPans) {
  Body().m_bankAmount = 30.0f;
  Body().m_displayPan = 90.0f;
  Body().m_workingPosition = XQVector3(1.0f, 2.0f, 3.0f);
  Body().ApplyWorkingTransform();
  const XQMatrix4& m = Body().GetLocalTransform();
  EXPECT_NEAR(m.at.x, 1.0f, 1e-5f);
  // Rolling first leaves the forward axis level, and the pan then turns it to +x. In the other
  // order the roll would tilt it to a height of about 0.5.
  EXPECT_NEAR(m.at.y, 0.0f, 1e-5f);
  // The sine of 30 degrees; the magnitude is checked and not the side the bird leans to.
  EXPECT_NEAR(std::fabs(m.right.y), 0.5f, 1e-5f);
  EXPECT_EQ(m.pos, XQVector3(1.0f, 2.0f, 3.0f));
}

TEST_F(ZORActorBirdTest, IdlesLastOneAndAHalfSecondsWithoutAnAnimationAndAStaticBirdKeepsPecking) {
  // A value unlike 1.5, so that the length found afterwards must have been set by the call.
  Body().m_currAnimLength = 7.0f;
  w.random.answers = {5};
  Body().PlayRandomIdle(0.2f);
  EXPECT_EQ(Body().m_currAnimLength, 1.5f);
  EXPECT_EQ(Body().m_animDelay, 0.0f);
  EXPECT_EQ(w.random.ranges.back(), std::make_pair(0, 5));

  const struct {
    std::uint32_t isStatic;
    BirdWantsTo thought;
  } cases[] = {{0, BIRD_WANTS_TO_MOVE}, {1, BIRD_WANTS_NOTHING}};
  for (const auto& c : cases) {
    Body().m_static = c.isStatic;
    Body().m_birdThought = BIRD_WANTS_NOTHING;
    Body().m_peckBeforeMove = 2;
    Body().m_animTimer = 0.0f;
    // The clock stands at 1, short of the 1.5 of an idle. The next second brings it to 2, which
    // ends the idle and takes one peck off.
    Body().UpdateIdle(1.0f);  // within the idle: nothing
    EXPECT_EQ(Body().m_peckBeforeMove, 2);
    Body().UpdateIdle(1.0f);  // the idle ends: one more to play
    EXPECT_EQ(Body().m_peckBeforeMove, 1);
    EXPECT_EQ(Body().m_birdThought, BIRD_WANTS_NOTHING);
    Body().UpdateIdle(2.0f);  // the last ends: new pecks, and a move unless static
    // The single scripted answer was spent on the idle above, so this draw falls back to the
    // lowest value, 1.
    EXPECT_EQ(Body().m_peckBeforeMove, 1) << c.isStatic;  // drawn 1..4, low end
    EXPECT_EQ(Body().m_birdThought, c.thought) << c.isStatic;
    // Each round adds 1 + 1 + 2 = 4 seconds, and neither a new set of pecks nor the next case
    // clears the total: 4 after the first case, 8 after the second.
    EXPECT_FLOAT_EQ(Body().m_idlePeckTime, 4.0f * static_cast<float>(1 + c.isStatic));
  }
}

TEST_F(ZORActorBirdTest, EntryActionsRunOncePerNewState) {
  const struct {
    ZORBirdMoveState state;
    float walking;
    float running;
  } cases[] = {{ZOR_BIRD_MOVE_CREEP, 0.25f, 4.0f},
               {ZOR_BIRD_MOVE_WALK, 0.5f, 4.0f},
               {ZOR_BIRD_MOVE_FLY, 0.5f, 4.0f + 6.0f / 15.0f},
               {ZOR_BIRD_MOVE_IDLE, 0.5f, 4.0f + 6.0f / 15.0f}};
  // The order of the cases matters, because the constants keep what earlier states set: flying
  // adds 6 / 15 = 0.4 to the running speed, and idling afterwards still finds 4.4.
  for (const auto& c : cases) {
    w.random.answers = {6};
    Body().m_animDelay = 0.1f;
    w.Bird(0).m_moveState = c.state;
    Body().Update(0.02f);
    EXPECT_EQ(Body().m_lastState, c.state);
    EXPECT_FLOAT_EQ(Body().GetBirdConstants().m_topSpeedWalking, c.walking) << c.state;
    EXPECT_FLOAT_EQ(Body().GetBirdConstants().m_topSpeedRunning, c.running) << c.state;
    EXPECT_EQ(Body().m_animDelay, 0.0f) << c.state;
  }
}

TEST_F(ZORActorBirdTest, BirdsFacingEachOtherChooseAWalkOffUsedOnlyWhileWalking) {
  // Bird 1 right in front of bird 0: each way the other faces picks its own
  // direction.
  const struct {
    float otherPan;
    XQVector3 away;
  } cases[] = {{0.0f, XQVector3(-0.2f, 0.0f, 0.0f)},
               {90.0f, XQVector3(0.0f, 0.0f, -0.2f)},
               {180.0f, XQVector3(0.2f, 0.0f, 0.0f)}};
  for (const auto& c : cases) {
    // Bird 0 faces +z with the other 0.3 ahead of it, so only the other's pan differs between the
    // cases.
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f), 0.0f);
    w.PlaceBird(1, XQVector3(0.0f, 0.0f, 0.3f), c.otherPan);
    Body().m_flags = 0;
    Body().m_updateCollTimer = 0.5f;
    Body().ReactToPlayer();
    // The meeting only raises a request and notes a direction; the path is changed later, by
    // Update.
    EXPECT_EQ(Body().m_flags, ZORActorBird::kWalkOff) << c.otherPan;
    EXPECT_NEAR(Body().m_newWalkOffDirection.x, c.away.x, 1e-6f) << c.otherPan;
    EXPECT_NEAR(Body().m_newWalkOffDirection.z, c.away.z, 1e-6f) << c.otherPan;
    // The clock starts again after a check, which spaces the checks out in time.
    EXPECT_EQ(Body().m_updateCollTimer, 0.0f);
  }
  // Too soon, too far or behind: nothing.
  w.PlaceBird(1, XQVector3(0.0f, 0.0f, -0.3f), 0.0f);
  Body().m_flags = 0;
  Body().m_updateCollTimer = 0.5f;
  Body().ReactToPlayer();
  EXPECT_EQ(Body().m_flags, 0);

  // Idle, the request is dropped.
  Body().m_lastState = ZOR_BIRD_MOVE_IDLE;
  w.Bird(0).m_moveState = ZOR_BIRD_MOVE_IDLE;
  Body().m_flags = ZORActorBird::kWalkOff;
  Body().m_newWalkOffDirection = XQVector3(0.2f, 0.0f, 0.0f);
  Body().Update(0.02f);
  EXPECT_EQ(Body().GetPath(), nullptr);
  // The bit is cleared although nothing was done with it; otherwise a request made while idle
  // would fire on the next walk.
  EXPECT_EQ(Body().m_flags, 0);
  // Creeping, it becomes the next move.
  ASSERT_TRUE(Body().MoveBy(XQVector3(0.0f, 0.0f, 1.0f), true));
  w.Bird(0).m_moveState = ZOR_BIRD_MOVE_CREEP;
  Body().m_flags = ZORActorBird::kWalkOff;
  const XQVector3 from = Body().m_workingPosition;
  Body().Update(0.02f);
  EXPECT_NEAR(Body().m_finalPosition.x, from.x + 0.2f, 1e-5f);
  EXPECT_NEAR(Body().m_finalPosition.z, from.z, 1e-5f);
}

TEST_F(ZORActorBirdTest, AWalkFollowsItsPathAndStopsOnArrival) {
  ASSERT_TRUE(Body().MoveBy(XQVector3(0.0f, 0.0f, 0.5f), true));
  EXPECT_EQ(Body().m_finalPosition, XQVector3(0.0f, 0.0f, 0.5f));
  w.Bird(0).m_moveState = ZOR_BIRD_MOVE_CREEP;
  // At the creeping speed of 0.25 half a metre takes about 2 seconds, or 40 frames, far below the
  // limit.
  for (int i = 0; i < 200 && Body().GetPath(); ++i) Body().Update(0.05f);
  EXPECT_EQ(Body().GetPath(), nullptr);
  // A walk ends near its target and is not placed on it as a flight is, hence the wide tolerance.
  EXPECT_NEAR(Body().m_workingPosition.z, 0.5f, 0.11f);
  EXPECT_NEAR(Body().m_targetPan, 0.0f, 1e-3f);
  EXPECT_EQ(Body().m_bankAmount, 0.0f);
}

class ZORActorBirdSaveTest : public ZORActorBirdTest {
 protected:
  // Saves bird 0's body and reads it into bird 1's, whose logic object is in
  // `state`; the read's result.
  int SaveAndLoadInto(ZORBirdMoveState state) {
    XQSaveGame save(20);
    const std::uint32_t number = savedrecords::Save(save, Body().GetSaveItems(), &Body(), "ZORBIRD_");
    XQSaveGameImage image(save);
    // Set before the read, because the load callback looks at this state to choose which move to
    // rebuild; the body's items do not hold it.
    w.Bird(1).m_moveState = state;
    return savedrecords::Load(image, w.Body(1).GetSaveItems(), &w.Body(1), "ZORBIRD_", number);
  }
};

TEST_F(ZORActorBirdSaveTest, TheTablesHaveTheirLayouts) {
  ZORActor plain;
  // Sixteen items of 4 bytes and three vectors of 12 make 64 + 36 = 100 on top of the walking
  // actor's table. A change to this sum changes the save layout.
  EXPECT_EQ(Body().GetSaveItems().TotalBytes(), plain.GetSaveItems().TotalBytes() + 100u);
  EXPECT_EQ(w.Bird(0).GetSaveItems().TotalBytes(),
            w.Bird(0).ZORLogicObjectActor::GetSaveItems().TotalBytes() + 60u);
}

TEST_F(ZORActorBirdSaveTest, ALoadedFlightResumesFromTheBirdWithItsSpeed) {
  Fly(XQVector3(20.0f, 0.0f, 0.0f));
  for (int i = 0; i < 10; ++i) Body().Update(0.05f);
  const float speed = Body().m_currentFlySpeed;
  // A speed of 0 would match a body that had read nothing.
  ASSERT_GT(speed, 0.0f);
  Body().m_static = 1;
  ASSERT_EQ(SaveAndLoadInto(ZOR_BIRD_MOVE_FLY), XQSaveItems::kLoadOk);
  ZORActorBird& loaded = w.Body(1);
  EXPECT_EQ(loaded.m_currentFlySpeed, speed);
  EXPECT_EQ(loaded.m_static, 1u);
  ASSERT_NE(loaded.GetPath(), nullptr);
  // The path itself is not saved. A new one is planned from the saved position to the saved
  // target, so the distance flown starts at 0 again while the speed carries on.
  EXPECT_EQ(loaded.m_flyLastPos, Body().m_workingPosition);
  EXPECT_EQ(loaded.m_finalPosition, XQVector3(20.0f, 0.0f, 0.0f));
  EXPECT_EQ(loaded.m_currentFlyPathPosition, 0.0f);
  EXPECT_EQ(w.Bird(1).m_moveState, ZOR_BIRD_MOVE_FLY);
}

TEST_F(ZORActorBirdSaveTest, EachStateRebuildsItsMoveAndOthersAreRefused) {
  Body().m_finalPosition = XQVector3(0.0f, 0.0f, 2.0f);
  const struct {
    ZORBirdMoveState state;
    int result;
    bool path;
  } cases[] = {{ZOR_BIRD_MOVE_IDLE, XQSaveItems::kLoadOk, false},
               {ZOR_BIRD_MOVE_CREEP, XQSaveItems::kLoadOk, true},
               {ZOR_BIRD_MOVE_WALK, XQSaveItems::kLoadOk, true},
               {ZOR_BIRD_MOVE_WALK_OFF, XQSaveItems::kLoadOk, true},
               {static_cast<ZORBirdMoveState>(5), XQSaveItems::kLoadFailed, false},
               {static_cast<ZORBirdMoveState>(-1), XQSaveItems::kLoadFailed, false}};
  for (const auto& c : cases) {
    // Drops the path left by the case before, so that a path found afterwards comes from this
    // load.
    w.Body(1).StopMoving();
    EXPECT_EQ(SaveAndLoadInto(c.state), c.result) << c.state;
    EXPECT_EQ(w.Body(1).GetPath() != nullptr, c.path) << c.state;
  }
  // A flight that cannot be planned leaves the bird idle.
  Body().m_finalPosition = XQVector3(0.0f, 0.0f, 0.0f);
  EXPECT_EQ(SaveAndLoadInto(ZOR_BIRD_MOVE_FLY), XQSaveItems::kLoadOk);
  EXPECT_EQ(w.Bird(1).m_moveState, ZOR_BIRD_MOVE_IDLE);
}

TEST_F(ZORActorBirdSaveTest, ACurrentPositionBeyondTheListIsSnappedToTheNearest) {
  w.PlaceBird(0, XQVector3(19.0f, 0.0f, 0.0f));
  w.PlaceBird(1, XQVector3(19.0f, 0.0f, 0.0f));
  // The list has three entries, at x = 0, 10 and 20. From x = 19 the last is 1 away and the middle
  // one 9, so index 2 is chosen.
  w.Bird(1).m_currentInterestingPosition = 40;
  ASSERT_EQ(SaveAndLoadInto(ZOR_BIRD_MOVE_IDLE), XQSaveItems::kLoadOk);
  EXPECT_EQ(w.Bird(1).m_currentInterestingPosition, 2u);
}

}  // namespace
