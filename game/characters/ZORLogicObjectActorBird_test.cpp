/*
 * Tests the bird's settings, per-step work, move and script orders, position searches and
 * animation folder. Most cases share a fixture with two birds and four positions on a line; they
 * script the random draws through `w.random.answers`, give an order, and then check the bird's
 * state, its body's target or the ranges asked for in `w.random.ranges`. The folder cases build a
 * world of their own, because the files present must differ from case to case.
 */
#include "game/characters/ZORLogicObjectActorBird.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/ZORPath.h"
#include "tests/support/BirdWorld.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQStateVariables.h"

namespace {

// The minimum is larger than the maximum on purpose, so that the constructor has to swap them.
BirdSettings Swapped() {
  BirdSettings settings;
  settings.minTimeInOnePlace = 12;
  settings.maxTimeInOnePlace = 3;
  settings.animations = "crow";
  return settings;
}

// Two birds (the first with its stay times the wrong way round) and
// positions at x = 0 (id 7), 10 (id 8), 20 (id 8) and 30 (id 9).
class ZORLogicObjectActorBirdTest : public ::testing::Test {
 protected:
  ZORLogicObjectActorBirdTest() {
    w.LoadFlight(BirdWorld::Line(XQVector3(0.0f, 1.0f, 0.0f), XQVector3(30.0f, 1.0f, 0.0f), 4,
                                 {{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 7},
                                  {10.0f, 0.0f, 0.0f, 1.0f, 2.0f, 8},
                                  {20.0f, 0.0f, 0.0f, 1.0f, 2.0f, 8},
                                  {30.0f, 0.0f, 0.0f, 1.0f, 2.0f, 9}}));
    // The bird starts on the centre of position 0, which is also its default current position.
    w.PlaceBird(0, XQVector3(0.0f, 0.0f, 0.0f), 90.0f);
  }
  ZORLogicObjectActorBird& Bird() { return w.Bird(0); }

  // Declared before the world, so it is in place while the world is built and is destroyed only
  // after it.
  ScopedThrowingFatalReporter fatal;
  BirdWorld w{{Swapped(), BirdSettings{}}};
};

TEST_F(ZORLogicObjectActorBirdTest, ReadsItsSettingsAndMakesItsBody) {
  const ZORLogicObjectActorBird& bird = Bird();
  EXPECT_EQ(bird.m_flyOffDist, 1.0f);
  EXPECT_EQ(bird.m_walkOffDist, 3.0f);
  EXPECT_EQ(bird.m_walkSpeed, 0.5f);
  EXPECT_EQ(bird.m_flySpeed, 4.0f);
  EXPECT_EQ(bird.m_creepSpeed, 0.25f);
  // Given as 12 and 3, so these two values show the swap.
  EXPECT_EQ(bird.m_minTimeInOnePlace, 3);
  EXPECT_EQ(bird.m_maxTimeInOnePlace, 12);
  EXPECT_FLOAT_EQ(bird.m_avgPeckMoveDist, 0.3f);
  // The peck counts are not read from the state variables; 1 and 4 are the class defaults.
  EXPECT_EQ(bird.m_minPecksInOneSpot, 1);
  EXPECT_EQ(bird.m_maxPecksInOneSpot, 4);
  EXPECT_EQ(bird.m_moveState, ZOR_BIRD_MOVE_IDLE);
  EXPECT_EQ(bird.m_currentInterestingPosition, 0u);
  ASSERT_NE(bird.GetBirdActor(), nullptr);
  EXPECT_EQ(bird.GetGraphicObject(), bird.GetBirdActor());
  EXPECT_EQ(bird.GetBirdActor()->GetBirdLogicObject(), &bird);
  // Its animation set's folder under "generic" (global: the section has no
  // stand animation here); an empty set name is the object's name.
  EXPECT_STREQ(bird.GetBirdActor()->GetAnimationPath(),
               "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\CROW\\GENERIC\\");
  EXPECT_STREQ(w.Body(1).GetAnimationPath(), "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\BIRD1\\GENERIC\\");
}

TEST_F(ZORLogicObjectActorBirdTest, EachStepReadsWhetherItIgnoresActorsAndDrawsItsStayWhileIdle) {
  // The bird is idle with no stay time, so the first step uses this draw as its stay.
  w.random.answers = {7};
  Bird().PerFrame();
  EXPECT_EQ(Bird().m_nextInterestedPointChange, 7);
  EXPECT_EQ(Bird().m_ignoreActors, 0u);
  // The range asked for is the swapped one, from the smaller time to the larger.
  EXPECT_EQ(w.random.ranges.back(), std::make_pair(3, 12));
  const std::int32_t ignoring = 1;
  // Written straight to the store after the first step, so the flag can change only if the second
  // step reads it again.
  w.world.Core().GetStateVariables()->SetValue("bird0", "is_ignoring_actors", XQ_NDT_BOOLEAN, &ignoring,
                                               XQNDS_NOT_AN_ARRAY, nullptr, true);
  Bird().PerFrame();
  EXPECT_EQ(Bird().m_nextInterestedPointChange, 7);  // kept
  EXPECT_EQ(Bird().m_ignoreActors, 1u);
  // Setting the flag also clears the stay time of 7 that the steps before had kept.
  Bird().SetRemainInLocation(1);
  EXPECT_EQ(Bird().m_remainInLocation, 1u);
  EXPECT_EQ(Bird().m_nextInterestedPointChange, 0);
  Bird().SetStatic(3);
  EXPECT_EQ(w.Body(0).m_static, 3u);
  // Back to idle once the body has no path.
  Bird().m_moveState = ZOR_BIRD_MOVE_WALK;
  // The state was set by hand and the body has no path, so this step has to undo it.
  Bird().PerFrame();
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
}

TEST_F(ZORLogicObjectActorBirdTest, MoveOrdersChangeTheStateOnlyWhenTheBodyAccepts) {
  EXPECT_TRUE(Bird().CreepBy(XQVector3(0.0f, 0.0f, 0.2f)));
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_CREEP);
  // The bird stands at the origin, so the target equals the offset.
  EXPECT_EQ(w.Body(0).m_finalPosition, XQVector3(0.0f, 0.0f, 0.2f));
  EXPECT_TRUE(Bird().WalkToRandomPoint());
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_WALK);
  // A walk-off turned by -18 degrees (the low end).
  EXPECT_TRUE(Bird().WalkOff(XQVector3(1.0f, 0.0f, 0.0f)));
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_WALK_OFF);
  // The factor 2 pi / 360 turns degrees into radians; the expected target is about (0.951, 0,
  // -0.309), still measured from the origin.
  const float a = -18.0f * 6.2831855f / 360.0f;
  EXPECT_NEAR(w.Body(0).m_finalPosition.x, std::cos(a), 1e-5f);
  EXPECT_NEAR(w.Body(0).m_finalPosition.z, std::sin(a), 1e-5f);
  // The current position: nothing; an unplannable flight: nothing.
  Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
  // Index 0 is already the current position, so the order is refused before the body is asked.
  EXPECT_FALSE(Bird().FlyToInterestingPosition(0));
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
  EXPECT_TRUE(Bird().FlyToInterestingPosition(3));
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_FLY);
  EXPECT_EQ(Bird().m_currentInterestingPosition, 3u);
  // A drawn length of 0 puts the target on the centre of position 3.
  EXPECT_EQ(w.Body(0).m_finalPosition, XQVector3(30.0f, 0.0f, 0.0f));
}

TEST_F(ZORLogicObjectActorBirdTest, ScriptsSendTheBirdToALocationOrAnywhereElse) {
  // Location 8 has two positions: the draws skip the current one.
  Bird().m_currentInterestingPosition = 1;
  // The candidates are indices 1 and 2, so the answers pick 1, 1, 1 and then 2, the first that is
  // not current.
  w.random.answers = {0, 0, 0, 1};  // three draws of the current, then the other
  Bird().FlyToLocation(8);
  EXPECT_EQ(Bird().m_currentInterestingPosition, 2u);
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_FLY);
  // No enabled position with the id: nothing.
  w.Body(0).StopMoving();
  // State and path are cleared first, so that a flight started by the next order would show.
  Bird().m_moveState = ZOR_BIRD_MOVE_IDLE;
  Bird().FlyToLocation(5);
  EXPECT_EQ(Bird().m_currentInterestingPosition, 2u);
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
  // Ten draws of the current position (near by): the bird stays.
  w.random.answers = std::deque<std::int32_t>(10, 2);
  Bird().m_currentInterestingPosition = 2;
  // Standing on the centre of position 2 makes the distance to it 0, so each draw of the current
  // position is refused until the ten are used up.
  w.PlaceBird(0, XQVector3(20.0f, 0.0f, 0.0f));
  Bird().FlyToRandomLocation();
  EXPECT_EQ(Bird().m_moveState, ZOR_BIRD_MOVE_IDLE);
  EXPECT_EQ(w.random.ranges.size() >= 10u, true);
  // A different one is taken at once.
  w.random.answers = {2, 3};
  Bird().FlyToRandomLocation();
  EXPECT_EQ(Bird().m_currentInterestingPosition, 3u);
}

TEST_F(ZORLogicObjectActorBirdTest, RandomPointsLieInTheInnerCircleWhateverItsRadius) {
  // Besides an ordinary radius, these are the values that could break the conversion to a whole
  // number of thousandths: negative, far too large, infinite and not a number.
  const float radii[] = {1.0f,
                         0.0f,
                         -2.0f,
                         1e30f,
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (const float radius : radii) {
    ZORBirdManager& birds = w.Birds();
    // Leaves a single position, at index 0, with the radius under test.
    birds.ClearInterestingPositions();
    birds.AddInterestingPosition(1, XQVector3(5.0f, 0.0f, 5.0f), radius, 2.0f);
    // The first answer is the angle in degrees, the second the length in thousandths.
    w.random.answers = {90, 500};
    w.random.ranges.clear();
    XQVector3 point;
    Bird().RandomPointInPosition(point, 0);
    ASSERT_EQ(w.random.ranges.size(), 2u);
    EXPECT_EQ(w.random.ranges[0], std::make_pair(0, 360)) << radius;
    // The upper end must not fall below the lower end of 0, not even for a radius of -2.
    EXPECT_GE(w.random.ranges[1].second, 0) << radius;
    EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.z)) << radius;
    if (radius == 1.0f) {
      // With a length of 0.5 at 90 degrees the sine moves x from 5 to 5.5, and the cosine of about
      // 0 leaves z at 5.
      EXPECT_NEAR(point.x, 5.5f, 1e-5f);
      EXPECT_NEAR(point.z, 5.0f, 1e-5f);
    }
  }
}

TEST_F(ZORLogicObjectActorBirdTest, TheNearestEnabledPositionAndTheSnapToTheNearestOfAll) {
  // Disables location 9, the position at x = 30, so the two searches must now give different
  // answers.
  w.Birds().SetInterestingPositionEnabled(0, 9);
  // A value that is no valid index here, to show that the search writes its result.
  std::uint32_t index = 99;
  // From x = 29 the centre at 30 is nearer (squared distance 1 against 81 for 20), but it is
  // disabled, so index 2 wins.
  EXPECT_EQ(Bird().FindNearestEnabledPosition(XQVector3(29.0f, 0.0f, 0.0f), index).m_centre,
            XQVector3(20.0f, 0.0f, 0.0f));
  EXPECT_EQ(index, 2u);
  w.PlaceBird(0, XQVector3(29.0f, 0.0f, 0.0f));
  // The snap also counts disabled positions, so it takes index 3.
  Bird().SnapToNearestInterestingPosition(w.Birds());
  EXPECT_EQ(Bird().m_currentInterestingPosition, 3u);
}

// A bird finds its animations as a walking actor does: the section's folder
// of its set when that has the stand animation, else the global one; a set
// name that is not a plain name gives no folder.
TEST(ZORLogicObjectActorBirdFolderTest, AnimationsComeFromTheSectionWhenItHasTheStandElseGlobal) {
  ScopedThrowingFatalReporter fatal;
  // Each case gives the animation set's name, the files that exist and the expected folder; a null
  // folder means that the body gets no path.
  const struct {
    const char* what;
    const char* animations;
    std::vector<std::string> files;
    const char* folder;
  } cases[] = {
      {"own set in the section",
       "crow",
       {"data/paris/graphics/animations/crow/generic/IDLING\\STAND.QPC"},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\CROW\\GENERIC\\"},
      {"no stand in the section", "crow", {}, "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\CROW\\GENERIC\\"},
      {"another set's stand does not count",
       "crow",
       {"data/paris/graphics/animations/pigeon/generic/IDLING\\STAND.QPC"},
       "DATA\\GLOBAL\\GRAPHICS\\ANIMATIONS\\CROW\\GENERIC\\"},
      {"empty set: the object's name",
       "",
       {"data/paris/graphics/animations/bird0/generic/IDLING\\STAND.QPC"},
       "DATA\\PARIS\\GRAPHICS\\ANIMATIONS\\BIRD0\\GENERIC\\"},
      {"a path for a set name", "chars/crow", {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BirdSettings settings;
    settings.animations = c.animations;
    GameLogicWorld world(BirdVariables("bird0", settings),
                         std::vector<std::pair<std::string, std::int32_t>>{});
    // The files must be there before Remake makes the bird, because the folder is chosen while its
    // body is set up.
    world.files.insert(c.files.begin(), c.files.end());
    world.Remake({{"bird0", 0x70021}});
    auto* body =
        dynamic_cast<ZORActorBird*>(world.Object(GameLogicWorld::kFirstObjectId).GetGraphicsObject());
    ASSERT_NE(body, nullptr);
    if (c.folder) {
      EXPECT_STREQ(body->GetAnimationPath(), c.folder);
    } else {
      EXPECT_EQ(body->GetAnimationPath(), nullptr);
    }
  }
}

}  // namespace
