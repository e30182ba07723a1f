#include "game/characters/ZORActorAgilePlayer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRouterActor.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/input/XQInputNoHardware.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"

namespace {

// The player on a 40 m floor of the soup, steered by two scripted inputs.
class ZORActorAgilePlayerTest : public ::testing::Test {
 protected:
  ZORActorAgilePlayerTest() {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
    for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i));
    m_model.SetName("models\\hero");
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
    m_model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    m_model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    m_world.AddFloor(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
    m_world.AddActor(m_player, m_model, m_collision);
    ZORPathFinder::Instance().ClearNodes();
    XQMatrix4 place;
    place.pos = XQVector3(0.0f, 0.0f, 0.0f);
    m_player.SetLocalTransform(place, 0);
    m_player.m_lastPosition = place.pos;
    m_player.m_lastPathPosition = place.pos;
    m_player.SetMovementInputs(&m_amount, &m_heading);
  }
  ~ZORActorAgilePlayerTest() override {
    m_world.RemoveActor(m_player);
    ZORPathFinder::Instance().ClearNodes();
  }

  void Keys(float amount, float heading) {
    m_amount.SetRaw(amount);
    m_heading.SetRaw(heading);
  }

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
  m_player.SetPathEvent(ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING);
  EXPECT_FALSE(m_player.IsGrabPathEvent());
  m_player.ClearPathEvent();
  EXPECT_EQ(m_player.m_pathEvent, ZORActorAgilePlayer::ZOR_PATH_EVENT_NONE);
}

TEST_F(ZORActorAgilePlayerTest, NoKeyStopsTheTurnWhereTheDisplayPanIs) {
  m_player.m_displayPan = 30.0f;
  m_player.m_targetPan = 120.0f;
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
    EXPECT_EQ(player.m_collisionSphere, player.m_collisionSphereArray.front());
    for (std::size_t i = 0; i < c.heights.size(); ++i) {
      const XQCollisionUnitMathematicalSphere* sphere = player.m_collisionSphereArray[i];
      ASSERT_NE(sphere, nullptr);
      EXPECT_EQ(sphere->m_localCentre.x, 0.0f);
      EXPECT_NEAR(sphere->m_localCentre.y, c.heights[i], 1e-5f);
      EXPECT_FLOAT_EQ(sphere->m_localRadius, 0.5f);
    }
    ASSERT_NE(player.m_collisionLineSensor, nullptr);
    player.RemoveCollisionModel();
    EXPECT_EQ(player.m_collisionSphereArray.front(), nullptr);
    EXPECT_EQ(player.m_collisionSphere, nullptr);
    EXPECT_EQ(player.m_collisionLineSensor, nullptr);
  }
  // The fixture's player stands in the world with its three spheres.
  ASSERT_EQ(m_player.m_collisionSphereArray.size(), 3u);
  EXPECT_NE(m_player.m_collisionSphereArray[2], nullptr);
}

}  // namespace
