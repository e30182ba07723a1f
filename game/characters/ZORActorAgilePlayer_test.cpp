/*
 * Runs the player character through GoogleTest cases on a small floor built for them, checking how
 * it is steered, routed, climbs, plants its feet and is saved. Most cases share one fixture, which
 * owns the platform, world, bone model, key inputs and player. A case sets the keys or writes the
 * player's state directly, calls Update or one decision method, and then reads the public fields
 * and the animation being played. Wall cases usually skip collision detection and hand the player
 * a finished wall through FacePlainWall. The shrug and save cases build a whole logic world
 * instead, because they depend on script data or on the world's point interact map.
 */
#include "game/characters/ZORActorAgilePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/common/QyQuaternion.h"
#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRouterActor.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/LiveActorAnimator.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/input/XQInputNoHardware.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// The six leg bones of a player model standing at the origin: hips at 0.9,
// knees at 0.5, feet at 0.1.
void AddLegBones(FakeBoneModel& model) {
  // Positive x is the left side of the model here, which later decides which foot stands on a
  // step.
  for (const float side : {0.1f, -0.1f}) {
    const bool left = side > 0.0f;
    model.AddBone(left ? ZOR_BONE_LEFT_UPPER_LEG : ZOR_BONE_RIGHT_UPPER_LEG, XQVector3(side, 0.9f, 0.0f));
    model.AddBone(left ? ZOR_BONE_LEFT_LOWER_LEG : ZOR_BONE_RIGHT_LOWER_LEG, XQVector3(side, 0.5f, 0.0f));
    model.AddBone(left ? ZOR_BONE_LEFT_FOOT : ZOR_BONE_RIGHT_FOOT, XQVector3(side, 0.1f, 0.0f));
  }
}

// The player on a 40 m floor of the soup, steered by two scripted inputs.
class ZORActorAgilePlayerTest : public ::testing::Test {
 protected:
  // The animation names are registered and the model has its bones before AddActor puts the player
  // into the world. SetModel reports a fatal error when a left leg bone is missing, so a bone
  // added later would come too late.
  ZORActorAgilePlayerTest() {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
    for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i));
    m_model.SetName("models\\hero");
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
    m_model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    m_model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    AddLegBones(m_model);
    m_world.AddFloor(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    m_world.AddActor(m_player, m_model, m_collision);
    // The path finder is one instance shared by all tests in the process. It is emptied here and
    // again in the destructor, so nodes of one test cannot bend the routes of another.
    ZORPathFinder::Instance().ClearNodes();
    XQMatrix4 place;
    place.pos = XQVector3(0.0f, 0.0f, 0.0f);
    m_player.SetLocalTransform(place, 0);
    // The remembered positions are set along with the transform, so that movement and path checks
    // start from the same spot as the player.
    m_player.m_lastPosition = place.pos;
    m_player.m_lastPathPosition = place.pos;
    m_player.SetMovementInputs(&m_amount, &m_heading);
  }
  ~ZORActorAgilePlayerTest() override {
    m_world.RemoveActor(m_player);
    ZORPathFinder::Instance().ClearNodes();
  }

  // The player holds the addresses of both inputs, so new values count from the next Update. An
  // amount of 0 means no key is down, whatever the heading says; headings are in degrees.
  void Keys(float amount, float heading) {
    m_amount.SetRaw(amount);
    m_heading.SetRaw(heading);
  }

  // Declaration order matters here. The reporter comes first, so it is active while the other
  // members are built. The player comes last and is destroyed first, while the model, the
  // collision model and the two inputs it points to still exist.
  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  TriangleSoupWorld m_world;
  FakeBoneModel m_model;
  XQCollisionModel m_collision;
  XQInputNoHardware m_amount{"move amount"};
  XQInputNoHardware m_heading{"move heading"};
  ZORActorAgilePlayer m_player;
};

TEST_F(ZORActorAgilePlayerTest, BuiltAsThePlayerWithAPlainRouter) {
  EXPECT_EQ(m_player.m_type, ZOR_TYPE_AGILE_PLAYER);
  EXPECT_EQ(m_player.m_canrun, 1u);
  EXPECT_EQ(m_player.m_cancreep, 0u);
  EXPECT_EQ(m_player.m_characterRelativeMove, 0u);
  EXPECT_EQ(m_player.GetWallFlags(), 0);
  ASSERT_NE(m_player.m_router, nullptr);
  EXPECT_NE(dynamic_cast<ZORRouterActor*>(m_player.m_router), nullptr);
  // The player's routes never climb or drop by themselves.
  EXPECT_EQ(dynamic_cast<ZORRouterActorAgile*>(m_player.m_router), nullptr);

  m_player.SetPathEvent(ZORActorAgilePlayer::ZOR_PATH_EVENT_GRAB);
  EXPECT_TRUE(m_player.IsGrabPathEvent());
  // A player holds a single path event, so setting another one replaces the grab.
  m_player.SetPathEvent(ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING);
  EXPECT_FALSE(m_player.IsGrabPathEvent());
  m_player.ClearPathEvent();
  EXPECT_EQ(m_player.m_pathEvent, ZORActorAgilePlayer::ZOR_PATH_EVENT_NONE);
}

TEST_F(ZORActorAgilePlayerTest, NoKeyStopsTheTurnWhereTheDisplayPanIs) {
  m_player.m_displayPan = 30.0f;
  m_player.m_targetPan = 120.0f;
  // The heading equals the old target of 120, so only the zero amount can pull the target back to
  // 30. With both pans at 30 there is nothing left to turn, and the display pan stays put too.
  Keys(0.0f, 120.0f);
  m_player.Update(0.05f);
  EXPECT_EQ(m_player.m_targetPan, m_player.m_displayPan);
  EXPECT_EQ(m_player.m_displayPan, 30.0f);
  EXPECT_FALSE(m_player.IsMoveRequested());
}

TEST_F(ZORActorAgilePlayerTest, AKeyTurnsTowardsTheHeadingAndWalks) {
  Keys(1.0f, 90.0f);
  m_player.Update(0.05f);
  EXPECT_EQ(m_player.m_targetPan, 90.0f);
  // Relative to the character the heading is ignored and the turn is added.
  m_player.m_characterRelativeMove = 1;
  m_player.SetTurn(5.0f);
  Keys(1.0f, 200.0f);
  m_player.Update(0.05f);
  EXPECT_EQ(m_player.m_targetPan, 95.0f);
}

TEST_F(ZORActorAgilePlayerTest, AKeyCancelsAClickedWalk) {
  m_player.RouteTo(XQVector3(0.0f, 0.0f, 5.0f), ZOR_ROUTE_PLAN_PATH, 0.1f);
  // An update without a key comes first. It shows that the path survives ordinary updates, so its
  // loss further down is due to the key.
  Keys(0.0f, 0.0f);
  m_player.Update(0.05f);
  ASSERT_TRUE(m_player.HasPath());
  Keys(1.0f, 45.0f);
  m_player.Update(0.05f);
  EXPECT_FALSE(m_player.HasPath());
  EXPECT_EQ(m_player.m_targetPan, 45.0f);
}

TEST_F(ZORActorAgilePlayerTest, ARoutedPlayerReadsNoKeys) {
  m_player.m_displayPan = 10.0f;
  m_player.m_targetPan = 10.0f;
  // The routing type is set by hand, with no path planned, so this state alone has to keep the
  // keys from being read.
  m_player.m_router->m_routingType = XQ_ROUTE_MOVE_TO;
  Keys(1.0f, 180.0f);
  m_player.Update(0.0f);
  EXPECT_NE(m_player.m_targetPan, 180.0f);
}

TEST_F(ZORActorAgilePlayerTest, ActivitiesCountOnlyWhenTheMaskSelectsThem) {
  struct Case {
    std::uint32_t mask;
    std::int32_t move;
    bool active;
  };
  // The rows with a single bit tell the two apart: 0x100 selects running and 0x200 creeping, and
  // 0x300 accepts either. Walking has no bit of its own among those tried, so it stays inactive
  // even with 0xff.
  const Case cases[] = {
      {0x300, ZOR_MOVE_RUN, true},
      {0x300, ZOR_MOVE_CREEP, true},
      {0x300, ZOR_MOVE_WALK, false},
      {0x100, ZOR_MOVE_CREEP, false},
      {0x200, ZOR_MOVE_RUN, false},
      {0x0, ZOR_MOVE_RUN, false},
      // On foot: no box, hanging, ladder, railing, sidestep or agile animation.
      {0xff, ZOR_MOVE_WALK, false},
  };
  for (const Case& c : cases) {
    m_player.SetActivityDefinitionMask(c.mask);
    m_player.m_moveAction = c.move;
    EXPECT_EQ(m_player.IsActivityActive(), c.active) << std::hex << c.mask << " " << c.move;
  }
}

// The lowest centre is at 0.4 and the highest at 1.45, with the others spread evenly between. For
// three spheres the step is (1.45 - 0.4) / 2 = 0.525, which puts the middle one at 0.925. At a
// radius of 0.5 neighbouring spheres overlap, and the lowest reaches 0.1 below the feet.
TEST_F(ZORActorAgilePlayerTest, SpheresStackFromTheFeetToTheHead) {
  struct Case {
    std::int32_t asked;
    std::vector<float> heights;
  };
  // Below one sphere the default three are used; one sphere sits on the feet.
  const Case cases[] = {
      {3, {0.4f, 0.925f, 1.45f}}, {2, {0.4f, 1.45f}},          {1, {0.4f}},
      {0, {0.4f, 0.925f, 1.45f}}, {-2, {0.4f, 0.925f, 1.45f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    ZORActorAgilePlayer player(c.asked);
    XQCollisionModel collision;
    player.SetCollisionModel(&collision);
    ASSERT_EQ(player.m_collisionSphereArray.size(), c.heights.size());
    // The single sphere pointer is an alias of the first array entry, so both must be set and
    // cleared together.
    EXPECT_EQ(player.m_collisionSphere, player.m_collisionSphereArray.front());
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
      const XQCollisionUnitMathematicalSphere* sphere = player.m_collisionSphereArray[i];
      ASSERT_NE(sphere, nullptr);
      EXPECT_EQ(sphere->m_localCentre.x, 0.0f);
      EXPECT_NEAR(sphere->m_localCentre.y, c.heights[i], 1e-5f);
      EXPECT_FLOAT_EQ(sphere->m_localRadius, 0.5f);
    }
    ASSERT_NE(player.m_collisionLineSensor, nullptr);
    // The collision model is declared after the player and destroyed before it, so it is detached
    // while it still exists. The array keeps its slots and nulls them, so code walking it must
    // test the entries and not rely on the size.
    player.RemoveCollisionModel();
    EXPECT_EQ(player.m_collisionSphereArray.front(), nullptr);
    EXPECT_EQ(player.m_collisionSphere, nullptr);
    EXPECT_EQ(player.m_collisionLineSensor, nullptr);
  }
  // The fixture's player stands in the world with its three spheres.
  ASSERT_EQ(m_player.m_collisionSphereArray.size(), 3u);
  EXPECT_NE(m_player.m_collisionSphereArray[2], nullptr);
}

TEST_F(ZORActorAgilePlayerTest, TheModelNeedsTheLeftLegBonesAndGivesTheFootHeight) {
  // 0.1 is the height of the foot bones in AddLegBones, measured from a model origin that lies on
  // the floor.
  EXPECT_FLOAT_EQ(m_player.m_footHeightOffset, 0.1f);
  struct Case {
    std::int32_t missing;
    const char* message;
  };
  const Case cases[] = {
      {ZOR_BONE_LEFT_UPPER_LEG,
       "ZORActorAgilePlayer::SetModel: player model \"legless\" has no left upper leg bone (bone id 4000)"},
      {ZOR_BONE_LEFT_LOWER_LEG,
       "ZORActorAgilePlayer::SetModel: player model \"legless\" has no left lower leg bone (bone id 4300)"},
      {ZOR_BONE_LEFT_FOOT,
       "ZORActorAgilePlayer::SetModel: player model \"legless\" has no left foot bone (bone id 4600)"},
  };
  for (const Case& c : cases) {
    FakeBoneModel model;
    model.SetName("legless");
    // Both toes are present in every round, so the bone under test is the one that gets reported.
    // The right leg bones are absent throughout, and the message still names the left one.
    model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    for (const std::int32_t id : {ZOR_BONE_LEFT_UPPER_LEG, ZOR_BONE_LEFT_LOWER_LEG, ZOR_BONE_LEFT_FOOT})
      if (id != c.missing) model.AddBone(id, XQVector3(0.0f, 0.3f, 0.0f));
    ZORActorAgilePlayer player;
    // The fixture's reporter turns a fatal report into an exception. The line after SetModel is
    // therefore reached only when nothing was reported, and that counts as a failure.
    try {
      player.SetModel(&model);
      ADD_FAILURE() << "no fatal report for " << c.missing;
    } catch (const QyFatalException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    // This runs outside the try block, so a null model has to be accepted without a fatal report.
    player.SetModel(nullptr);
  }
}

// The wall of the agile tests: the plane z = 1 facing -z, x from -2 to 2.
void FacePlainWall(ZORActorAgilePlayer& player, float top, std::int32_t markup) {
  // Stands in for a collision found while moving. One triangle is enough for BuildVerticalWall:
  // its lower edge lies on the floor, its third corner gives the top, and the normal is set by
  // hand to face the player.
  XQCollisionTriangle t;
  t.m_vertices[0] = XQVector3(2.0f, 0.0f, 1.0f);
  t.m_vertices[1] = XQVector3(-2.0f, 0.0f, 1.0f);
  t.m_vertices[2] = XQVector3(-2.0f, top, 1.0f);
  t.m_normal = XQVector3(0.0f, 0.0f, -1.0f);
  t.m_userData.m_flags = markup;
  player.BuildVerticalWall(player.m_collidingVerticalWall, t);
  // The markup is kept on the player as well as on the triangle, and both copies have to agree.
  // Floor contact is set too, since no update runs to find it.
  player.m_collidingMarkupFlags = markup;
  player.m_inContactWithFloor = 1;
  player.m_climbMarkupTriangle = t;
}

TEST_F(ZORActorAgilePlayerTest, MovesCrossTheWallInFrontWithinTheirMarginAndAngle) {
  FacePlainWall(m_player, 1.0f, 0x1);
  constexpr float kDegrees = 3.14159265f / 180.0f;
  // Gives an end point at depth z for a move that starts at (0.5, 0, 0.9) and leaves at the given
  // angle from the wall's normal. For 35 degrees and z = 1.5 the sideways shift is 0.700 * 0.6 =
  // 0.42, so x becomes 0.92.
  auto ahead = [](float z, float degreesFromHeadOn) {
    return XQVector3(0.5f + std::tan(degreesFromHeadOn * kDegrees) * (z - 0.9f), 0.0f, z);
  };
  struct Case {
    XQVector3 a, b;
    bool margin;
    float maxAngle;
    bool crosses;
  };
  // The wall is at z = 1, so with the margin a move counts from 0.85 on: ending at 0.9 crosses,
  // ending at 0.8 does not. A largest angle of 0 switches the angle test off, which is why the
  // same 35 degree move crosses with 0 but not with 30.
  const Case cases[] = {
      {{0.5f, 0.0f, 0.9f}, {0.5f, 0.0f, 1.1f}, false, 0.0f, true},
      {{0.5f, 0.0f, 0.8f}, {0.5f, 0.0f, 0.95f}, false, 0.0f, false},
      // The margin reaches 0.15 either side.
      {{0.5f, 0.0f, 0.8f}, {0.5f, 0.0f, 0.9f}, true, 0.0f, true},
      {{0.5f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.8f}, true, 0.0f, false},
      // Within 30 degrees of head-on, not beyond.
      {{0.5f, 0.0f, 0.9f}, ahead(1.5f, 25.0f), false, 30.0f, true},
      {{0.5f, 0.0f, 0.9f}, ahead(1.5f, 35.0f), false, 30.0f, false},
      {{0.5f, 0.0f, 0.9f}, ahead(1.5f, 35.0f), false, 0.0f, true},
      // Straight up at the wall: no angle at all, taken as head-on.
      {{0.5f, 0.0f, 0.95f}, {0.5f, 2.0f, 0.95f}, true, 30.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b.x << " " << c.b.y << " " << c.b.z << " " << c.margin << " "
                                    << c.maxAngle);
    EXPECT_EQ(m_player.CrossesCollidingWall(c.a, c.b, c.margin, c.maxAngle), c.crosses);
  }
}

TEST_F(ZORActorAgilePlayerTest, ALedgeMetAtOverThirtyDegreesIsNotClimbedWhileAGrabIsPossible) {
  constexpr float kDegrees = 3.14159265f / 180.0f;
  struct Case {
    float degreesFromHeadOn;
    std::int32_t markup;
    bool climbs;
  };
  // 0x4000 is the grab bit, as the CanGrab check below confirms. The last two rows differ only in
  // that bit: at 40 degrees the ledge is climbed without it and left alone with it.
  const Case cases[] = {{0.0f, 0x1 | 0x4000, true},
                        {25.0f, 0x1 | 0x4000, true},
                        {40.0f, 0x1 | 0x4000, false},
                        {40.0f, 0x1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degreesFromHeadOn << " " << c.markup);
    XQMatrix4 place;
    place.pos = XQVector3(0.5f, 0.0f, 0.55f);
    m_player.SetLocalTransform(place, 0);
    // A climb started in the round before would still be playing and would keep the player busy,
    // so the animator is put back on foot first.
    m_player.GetActorAnimator()->ResetNonLooping();
    dynamic_cast<ZORObjectAnimatorActorAgile*>(m_player.GetActorAnimator())
        ->SetLoopingType(ZOR_LOOPING_ON_FOOT);
    FacePlainWall(m_player, 1.0f, c.markup);
    ASSERT_EQ(m_player.CanGrab(), (c.markup & 0x4000) != 0);
    // The target lies 0.95 beyond the player in z and at the height of the wall's top. At 40
    // degrees it is shifted 0.839 * 0.95 = 0.80 sideways.
    m_player.m_finalPositionWanted =
        XQVector3(0.5f + std::tan(c.degreesFromHeadOn * kDegrees) * 0.95f, 1.0f, 1.5f);
    EXPECT_EQ(m_player.CheckAutoAgileAction(m_player.m_finalPositionWanted), c.climbs ? 1 : 0);
    EXPECT_EQ(m_player.IsPlayingAgileAnimation(ZOR_AGILE_CLIMB10), c.climbs);
  }
  // A click on a grab spot starts nothing on the way.
  m_player.GetActorAnimator()->ResetNonLooping();
  // The wall and target of the last row, which did start a climb, are still in place. With the
  // grab flag among the wall flags the same call must now return 0.
  m_player.SetWallFlags(0x4000);
  EXPECT_EQ(m_player.CheckAutoAgileAction(m_player.m_finalPositionWanted), 0);
  EXPECT_FALSE(m_player.GetActorAnimator()->IsPlayingNonLooping());
}

// Hanging from the top of a wall 2.5 high (hands at 2.0, feet 0.925 lower):
// a click on the ledge's top beyond climbs, one on the floor below drops,
// both within a metre across the floor however far they lie up or down.
TEST_F(ZORActorAgilePlayerTest, HangingClimbsOrDropsForAClickWithinAMetreAcross) {
  struct Case {
    XQVector3 target;
    std::int32_t result;
    const char* animation;  // null: none plays
  };
  // Heights count from the feet at 2.0 - 0.925 = 1.075, so the ledge at 2.5 is 1.425 up and the
  // floor at -1.0 is 2.075 down. Measured in a straight line the first target would be about 1.59
  // away and fail, so only the distance across the floor may be compared with the metre.
  const Case cases[] = {
      {{0.5f, 2.5f, 1.6f}, 1, "climb"},   // 0.7 across, 1.4 up
      {{0.5f, -1.0f, 0.5f}, 1, "drop"},   // 0.4 across, 2.1 down
      {{0.5f, 2.5f, 2.0f}, 0, nullptr},   // 1.1 across
      {{1.6f, -1.0f, 0.9f}, 0, nullptr},  // 1.1 across
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target.x << " " << c.target.y << " " << c.target.z);
    XQMatrix4 place;
    place.pos = XQVector3(0.5f, 2.0f, 0.9f);
    m_player.SetLocalTransform(place, 0);
    m_player.m_workingPosition = place.pos;
    auto* animator = dynamic_cast<ZORObjectAnimatorActorAgile*>(m_player.GetActorAnimator());
    animator->ResetNonLooping();
    animator->SetLoopingType(ZOR_LOOPING_HANGING);
    FacePlainWall(m_player, 2.5f, 0x2 | 0x4);
    // Climbing and dropping look at separate triangles. FacePlainWall fills only the one for
    // climbing, so the same wall is copied for the drop.
    m_player.m_dropMarkupTriangle = m_player.m_climbMarkupTriangle;
    ASSERT_TRUE(m_player.IsHanging());
    ASSERT_TRUE(m_player.CanGrabClimb());
    ASSERT_TRUE(m_player.CanHangDrop());
    m_player.m_finalPositionWanted = c.target;
    EXPECT_EQ(m_player.CheckAutoAgileAction(c.target), c.result);
    const bool climbing = m_player.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_CLIMB);
    // Letting go can play either of two animations, and the table accepts both as a drop.
    const bool dropping = m_player.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_DROP) ||
                          m_player.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_FALL);
    // The null test has to come first: building a std::string from a null pointer is undefined,
    // and two rows have no animation.
    EXPECT_EQ(climbing, c.animation && std::string(c.animation) == "climb");
    EXPECT_EQ(dropping, c.animation && std::string(c.animation) == "drop");
  }
}

// The point interact map's route end, with what the player was doing then.
class RouteEndWatch : public ZORPointInteractMap {
 public:
  explicit RouteEndWatch(ZORActorAgilePlayer& player) : m_player(player) {}
  // Reads the looping type inside the callback, because the state at the moment the route ends can
  // no longer be seen once the update has returned.
  void OnRouteFinished() override {
    ++ended;
    hangingAtEnd = m_player.GetActorAnimator()->GetLoopingType() == ZOR_LOOPING_HANGING;
  }
  int ended = 0;
  bool hangingAtEnd = false;

 private:
  ZORActorAgilePlayer& m_player;
};

// One click on top of a wall 2.5 high: the walk climbs to hanging, goes on,
// and from hanging climbs up; the route ends once the hero no longer hangs,
// and he stands on the top.
TEST_F(ZORActorAgilePlayerTest, OneClickOnAHighLedgeClimbsAllTheWayBeforeTheRouteEnds) {
  // The wall stands at z = 1 and the upper floor begins at that same line, so the player finds
  // ground as soon as he is over the edge.
  m_world.AddWall(2.0f, 1.0f, -2.0f, 1.0f, 0.0f, 2.5f, 0x1 | 0x2 | 0x4);
  m_world.AddFloor(-2.0f, 1.0f, 2.0f, 5.0f, 2.5f);
  // The hip stays where the model has it in every animation but the climb
  // from hanging, whose pose ends it 0.45 further on (standing on the top).
  const std::int32_t hip = m_model.FindBone(ZOR_BONE_LOOK);
  XQMatrix4 still;
  still.pos = XQVector3(0.0f, 1.7f, 0.0f);
  for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
    m_model.animationFrames[{ZORObjectAnimatorActor::GetActorAnimationEntry(i), hip}] = still;
  for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
    m_model.animationFrames[{ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i), hip}] = still;
  XQMatrix4 onTop = still;
  onTop.pos.z = 0.45f;
  const char* climbUp = ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(ZOR_AGILE_HANG_TO_CLIMB);
  // Replaces the still pose that the loop above stored for this animation, so it has to come after
  // that loop.
  m_model.animationFrames[{climbUp, hip}] = onTop;
  XQMatrix4 place;
  place.pos = XQVector3(0.5f, 0.0f, -1.0f);
  m_player.SetLocalTransform(place, 0);
  m_player.m_lastPosition = place.pos;
  m_player.m_lastPathPosition = place.pos;
  Keys(0.0f, 0.0f);
  RouteEndWatch map(m_player);
  m_player.SetRouteEndedCallback(&map);

  m_player.RouteTo(XQVector3(0.5f, 2.5f, 1.6f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  bool hung = false;
  // The path can be used up while an animation still plays, so the loop also waits for the
  // animator. The limit of 2000 steps, 100 seconds of game time, turns a player who gets stuck
  // into failed checks instead of an endless test.
  for (int i = 0; i < 2000 && (m_player.HasPath() || m_player.GetActorAnimator()->IsBusy()); ++i) {
    m_player.Update(0.05f);
    // Hanging is only a stage on the way, so it is remembered as soon as it is seen once.
    hung = hung || m_player.GetActorAnimator()->GetLoopingType() == ZOR_LOOPING_HANGING;
    // The bone's applied pose is written by hand while the climb plays, so that it agrees with the
    // end pose given to the animation above.
    if (m_player.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_CLIMB)) m_model.GetBone(hip).applied = onTop;
  }
  EXPECT_TRUE(hung);
  EXPECT_EQ(map.ended, 1);
  EXPECT_FALSE(map.hangingAtEnd);
  EXPECT_FALSE(m_player.IsHanging());
  EXPECT_TRUE(m_player.IsOnFoot());
  EXPECT_NEAR(m_player.m_workingPosition.y, 2.5f, 0.05f);
  // The target is at z = 1.6 and the wall at 1, so anything beyond 1.2 shows that he walked on
  // after the climb and did not stop at the edge.
  EXPECT_GT(m_player.m_workingPosition.z, 1.2f);
}

// A jump alone goes to any height across the wall; beside a climb or a drop
// it waits for a target at nearly the player's own height (within 0.1).
TEST_F(ZORActorAgilePlayerTest, AJumpBesideAnotherActionNeedsTheTargetWithinATenthOfTheFeet) {
  struct Case {
    std::int32_t markup;
    float targetHeight;
    bool jumps;
  };
  // In wall markup 0x100 allows the jump and 0x80 the drop. The first and last rows share a target
  // height of 0.5 and differ only in the drop bit. The feet are at 0, so 0.0999 and 0.15 lie on
  // either side of the limit.
  const Case cases[] = {{0x100, 0.5f, true},
                        {0x100 | 0x80, 0.05f, true},
                        {0x100 | 0x80, 0.0999f, true},
                        {0x100 | 0x80, 0.15f, false},
                        {0x100 | 0x80, 0.5f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.markup << " " << c.targetHeight);
    XQMatrix4 place;
    place.pos = XQVector3(0.5f, 0.0f, 0.55f);
    m_player.SetLocalTransform(place, 0);
    m_player.GetActorAnimator()->ResetNonLooping();
    dynamic_cast<ZORObjectAnimatorActorAgile*>(m_player.GetActorAnimator())
        ->SetLoopingType(ZOR_LOOPING_ON_FOOT);
    FacePlainWall(m_player, 1.0f, c.markup);
    ASSERT_TRUE(m_player.CanJump());
    ASSERT_EQ(m_player.CanHangDrop(), (c.markup & 0x80) != 0);
    m_player.m_finalPositionWanted = XQVector3(0.5f, c.targetHeight, 1.5f);
    EXPECT_EQ(m_player.CheckAutoAgileAction(m_player.m_finalPositionWanted), c.jumps ? 1 : 0);
    EXPECT_EQ(m_player.IsPlayingAgileAnimation(ZOR_AGILE_JUMP), c.jumps);
  }
}

TEST_F(ZORActorAgilePlayerTest, FeetPlantedLeadTheFloorHeightAtFourMetresASecond) {
  // ProbeFloorHeight takes no time argument, so the frame time comes from the platform. At 4
  // metres a second, 0.1 seconds allows a change of 0.4.
  m_platform.SetFrameTime(0.1f);
  m_player.m_workingPosition.y = 0.0f;
  // With the feet not yet planted, the result is the height of the fixture's floor.
  EXPECT_FLOAT_EQ(m_player.ProbeFloorHeight(0.5f, 0.15f), 0.0f);
  m_player.m_bothFeetPlanted = 1;
  struct Case {
    float lowest;
    float height;
  };
  // The foot height is taken as it is when within 0.4 of the player and cut to 0.4 otherwise, so
  // -1.0 gives -0.4. The probe does not move the player: had the first row lowered him to -0.1,
  // the second would give -0.5.
  for (const Case& c : {Case{-0.1f, -0.1f}, Case{-1.0f, -0.4f}, Case{0.3f, 0.3f}, Case{2.0f, 0.4f}}) {
    m_player.m_lowestFootFloorY = c.lowest;
    EXPECT_FLOAT_EQ(m_player.ProbeFloorHeight(0.5f, 0.15f), c.height) << c.lowest;
  }
}

TEST(ZORActorAgilePlayerKneeTest, TheKneeLiesAlongTheHipToAnkleAxisWithinReach) {
  // a and b are the two bone lengths and c the distance from hip to ankle. The results fit x =
  // (a*a - b*b + c*c) / (2c) and h = sqrt(a*a - x*x). For 0.5, 0.3 and 0.4 that is x = 0.32 / 0.8
  // = 0.4 and h = sqrt(0.25 - 0.16) = 0.3. Beyond reach x would be 0.5, but it is held at a.
  const struct {
    float a, b, c;
    float x, h;
    bool reachable;
  } cases[] = {
      {0.4f, 0.4f, 0.6f, 0.3f, 0.264575f, true}, {0.5f, 0.3f, 0.4f, 0.4f, 0.3f, true},
      {0.4f, 0.4f, 0.8f, 0.4f, 0.0f, false},  // straight: x reaches a
      {0.4f, 0.4f, 1.0f, 0.4f, 0.0f, false},  // beyond reach
      {0.4f, 0.4f, 0.0f, 0.0f, 0.4f, false},  // hip on the ankle: nothing to divide by
  };
  for (const auto& c : cases) {
    // No row expects a negative number, so -1 shows that both outputs are written even when the
    // function returns false.
    float x = -1.0f;
    float h = -1.0f;
    EXPECT_EQ(ZORActorAgilePlayer::SolveKnee(c.a, c.b, c.c, x, h), c.reachable) << c.c;
    EXPECT_NEAR(x, c.x, 1e-5f) << c.c;
    EXPECT_NEAR(h, c.h, 1e-5f) << c.c;
  }
}

TEST_F(ZORActorAgilePlayerTest, LegIKPlantsTheFeetOnlyOnMarkedFloorsAndBendsTheLegThatStepsUp) {
  const std::int32_t leftHip = m_model.FindBone(ZOR_BONE_LEFT_UPPER_LEG);
  const std::int32_t rightHip = m_model.FindBone(ZOR_BONE_RIGHT_UPPER_LEG);
  const std::int32_t leftKnee = m_model.FindBone(ZOR_BONE_LEFT_LOWER_LEG);
  // An unmarked floor: no IK, its overrides handed with weight 0.
  EXPECT_FALSE(m_player.UpdateLegIK(0.1f));
  EXPECT_EQ(m_player.m_legIKWeight, 0.0f);
  EXPECT_FALSE(m_player.AreFeetPlanted());
  ASSERT_TRUE(m_model.overridden[static_cast<std::size_t>(leftHip)]);
  EXPECT_EQ(m_model.overrides[static_cast<std::size_t>(leftHip)].rotation, 0.0f);
  // A step 0.2 high under the left foot, marked for foot placement.
  m_world.AddFloor(0.0f, -0.3f, 0.4f, 0.4f, 0.2f, 0x400);
  EXPECT_TRUE(m_player.UpdateLegIK(0.1f));
  EXPECT_TRUE(m_player.AreFeetPlanted());
  EXPECT_FLOAT_EQ(m_player.m_footFloorY[0], 0.2f);
  EXPECT_FLOAT_EQ(m_player.m_footFloorY[1], 0.0f);
  EXPECT_FLOAT_EQ(m_player.m_lowestFootFloorY, 0.0f);
  // The weight grows at 4 a second, so 0.1 seconds gives 0.4, and the bone override carries the
  // same weight. Five more steps would add 2.0, but it stops at exactly 1.
  EXPECT_FLOAT_EQ(m_player.m_legIKWeight, 0.4f);
  EXPECT_FLOAT_EQ(m_model.overrides[static_cast<std::size_t>(leftHip)].rotation, 0.4f);
  for (int i = 0; i < 5; ++i) m_player.UpdateLegIK(0.1f);
  EXPECT_EQ(m_player.m_legIKWeight, 1.0f);
  // The left ankle rose to the step plus the foot's height (0.3): its hip
  // turns, the right leg stays straight.
  EXPECT_FLOAT_EQ(m_player.m_ankleY[0], 0.3f);
  // The w of a unit quaternion is the cosine of half the turn, so 1 means no turn. The absolute
  // value is compared because a quaternion and its negative are the same rotation.
  const QyQuaternion bent = m_model.overrides[static_cast<std::size_t>(leftHip)].record.m_qRotation;
  const QyQuaternion straight = m_model.overrides[static_cast<std::size_t>(rightHip)].record.m_qRotation;
  EXPECT_LT(std::fabs(bent.w), 0.999f);
  EXPECT_NEAR(std::fabs(straight.w), 1.0f, 1e-4f);
  // Moving ends it: the weight falls at 4 a second.
  m_player.m_moveScalar = 1.0f;
  EXPECT_FALSE(m_player.UpdateLegIK(0.1f));
  EXPECT_FLOAT_EQ(m_player.m_legIKWeight, 0.6f);
  // Standing still lets the weight rise again, from 0.6 back to 1.0 in the next call. That is the
  // full weight expected of the right leg below.
  m_player.m_moveScalar = 0.0f;
  // A knee on top of its hip gives no bone axis: that leg gets weight 0, the
  // other still its own.
  m_model.GetBone(leftKnee).current.pos = m_model.GetBone(leftHip).current.pos;
  EXPECT_TRUE(m_player.UpdateLegIK(0.1f));
  EXPECT_EQ(m_model.overrides[static_cast<std::size_t>(leftHip)].rotation, 0.0f);
  EXPECT_FLOAT_EQ(m_model.overrides[static_cast<std::size_t>(rightHip)].rotation, 1.0f);
  for (const float value : {bent.x, bent.y, bent.z, bent.w}) EXPECT_TRUE(std::isfinite(value));
}

// A point map that counts the route ends it is told of.
// The player of a logic world with a live animator; its tag "shrug" names
// the file "anims/shrug", played with ".QPC" appended.
class ZORActorAgilePlayerShrugTest : public ::testing::Test {
 protected:
  ZORActorAgilePlayerShrugTest() {
    // Makes the hero, object 10, the one the logic treats as its player.
    w.Core().SetPlayerProcessId(10);
    // The animation is known to the platform in all rounds, so the row without the file can fail
    // only on the check that the file exists.
    live.Animations().Add(kShrugFile);
  }
  ZORActorAgilePlayer& Player() {
    return *dynamic_cast<ZORActorAgilePlayer*>(w.Object(10).GetGraphicsObject());
  }
  // The name with the extension already added. It serves both as the registered animation and as
  // the entry in the world's file list, so the two cannot drift apart.
  static constexpr const char* kShrugFile = "anims/shrug.QPC";

  ScopedThrowingFatalReporter reporter;
  // Tags and file names are parallel lists: entry 0 of one belongs to entry 0 of the other.
  GameLogicWorld w{GameObjectBlock("hero",
                                   "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                   "\tS[1]:\tanimation_tags\r\n\t\t[0] = \"shrug\"\r\n"
                                   "\tS[1]:\tanimation_filenames\r\n\t\t[0] = \"anims/shrug\"\r\n"),
                   {{"hero", ZOR_LOBTYPE_PLAYER}}};
  // Has to be declared after the world, because its initialiser calls Player(), which looks the
  // object up there.
  LiveActorAnimator live{Player()};
};

TEST_F(ZORActorAgilePlayerShrugTest, ShrugsOnlyOnFootOrCreepingWhileFreeAndWhenTheFileExists) {
  struct Case {
    const char* what;
    std::uint32_t looping;
    bool busy;
    bool file;
    bool shrugs;
  };
  const Case cases[] = {{"on foot", ZOR_LOOPING_ON_FOOT, false, true, true},
                        {"creeping", ZOR_LOOPING_CREEPING, false, true, true},
                        {"on a ladder", ZOR_LOOPING_LADDER, false, true, false},
                        {"at a box", ZOR_LOOPING_BOX, false, true, false},
                        {"busy", ZOR_LOOPING_ON_FOOT, true, true, false},
                        {"without the file", ZOR_LOOPING_ON_FOOT, false, false, false}};
  const char* other = ZORObjectAnimatorActor::GetActorAnimationEntry(0);
  ZORObjectAnimatorActorAgile& animator = live.Animator();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Ends the shrug of the round before, which would otherwise make the player busy in this one.
    animator.ResetNonLooping();
    live.SetLoopingType(c.looping);
    w.files.clear();
    if (c.file) w.files.insert(kShrugFile);
    // Another animation is started first, and the check at the end of the round makes sure that
    // the shrug did not replace it.
    if (c.busy) animator.PlayNonLooping(other, 0.0f, nullptr, nullptr, 0);
    Player().Shrug();
    // The name the animator keeps outlives the call that played it.
    const std::string playing = animator.GetNonLoopingName() ? animator.GetNonLoopingName() : "";
    EXPECT_EQ(animator.IsPlayingNonLooping() && playing == kShrugFile, c.shrugs) << playing;
    if (c.busy) {
      EXPECT_EQ(playing, other);
    }
  }
}

class CountingPointMap : public ZORPointInteractMap {
 public:
  void OnRouteFinished() override { ++ended; }
  int ended = 0;
};

TEST(ZORActorAgilePlayerCallbackTest, TheRouteEndIsToldOnce) {
  CountingPointMap map;
  ZORActorAgilePlayer player;
  // Without a callback the notice does nothing. With one it clears the pointer as it calls, so the
  // second notice finds none, and a later route has to set its callback again.
  player.NotifyRouteEnded();
  player.SetRouteEndedCallback(&map);
  player.NotifyRouteEnded();
  player.NotifyRouteEnded();
  EXPECT_EQ(map.ended, 1);
  EXPECT_EQ(player.GetRouteEndedCallback(), nullptr);
}

TEST(ZORActorAgilePlayerSaveTest, EightItemsAfterTheAgileCharactersAndTheCallbackAsAFlag) {
  ScopedThrowingFatalReporter fatal;
  GameLogicWorld world("", {});
  // The save record holds only a flag for the callback, so loading can bring back no other map
  // than this one, the world's own.
  ZORPointInteractMap* map = world.Logic().GetPointInteractMap();
  for (const bool withCallback : {true, false}) {
    ZORActorAgilePlayer saved;
    saved.m_permitLegIK = 1;
    saved.m_characterRelativeMove = 1;
    saved.m_activityDefinitionMask = 0x300;
    saved.m_wallFlags = 0x4800;
    saved.m_pathEvent = ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING;
    saved.SetRouteEndedCallback(withCallback ? map : nullptr);
    // Running and creeping get the opposite of what the constructor sets, so the checks after
    // loading cannot pass on defaults.
    saved.m_canrun = 0;
    saved.m_cancreep = 1;
    XQSaveGame save(20);
    const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ZORPLAYR");
    XQSaveGameImage image(save);
    const savedrecords::Bytes record = savedrecords::Data(image, number);
    // Saves a plain agile character to learn how long its part of the record is. The player's
    // items follow it, eight of 4 bytes each, which makes the 32 extra bytes, and no fixed offset
    // has to be kept up to date here.
    ZORActorAgile agile;
    XQSaveGame agileSave(20);
    const std::uint32_t agileNumber = savedrecords::Save(agileSave, agile.GetSaveItems(), &agile, "ZORAGILE");
    const std::size_t base = savedrecords::Data(XQSaveGameImage(agileSave), agileNumber).size();
    ASSERT_EQ(record.size(), base + 32);
    // The values stand in the order in which the items are saved, so moving an item breaks this
    // check as it would break existing saves. The sixth is the callback, stored as 1 or 0 and not
    // as an address.
    const std::uint32_t expected[] = {1, 1, 0x300, 0x4800, 2, withCallback ? 1u : 0u, 0, 1};
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_EQ(savedrecords::U32At(record, base + 4 * i), expected[i]) << i;

    ZORActorAgilePlayer loaded;
    // The loading player starts with the opposite callback state, so a saved 0 has to clear the
    // pointer and a saved 1 has to set it.
    loaded.SetRouteEndedCallback(withCallback ? nullptr : map);
    ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ZORPLAYR", number),
              XQSaveItems::kLoadOk);
    EXPECT_EQ(loaded.GetRouteEndedCallback(), withCallback ? map : nullptr);
    EXPECT_EQ(loaded.m_activityDefinitionMask, 0x300u);
    EXPECT_EQ(loaded.m_pathEvent, ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING);
    EXPECT_EQ(loaded.m_canrun, 0u);
    EXPECT_EQ(loaded.m_cancreep, 1u);
  }
}

}  // namespace
