// The partner watcher's modes, the AI objects' shared logic module and the
// history maker's ring, over the game's logic in miniature.

#include "game/characters/ZORAIPartnerLogicWatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORHistoryMaker.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInteractable.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/LiveActorAnimator.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/maths/XQMatrix4.h"

namespace {

// The partner "nico" (id 11) and the player "hero" (id 10).
std::string WatcherVariables() {
  return GameObjectBlock("hero", "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n") +
         GameObjectBlock("nico",
                         "\tS:\tloading_name_model = \"nico\"\r\n\tI:\tscene_status = 0\r\n"
                         "\tI:\tlogic_mode = 0\r\n\tF:\ttrigger_follow_distance = 3.0\r\n"
                         "\tF:\ttrigger_run_distance = 6.0\r\n\tF:\tstop_distance = 1.5\r\n"
                         "\tF:\tsight_distance = 20.0\r\n");
}

// A model with only an eye bone at a point of the world.
class EyeOnlyModel : public FakeBoneModel {
 public:
  explicit EyeOnlyModel(const XQVector3& eye) { AddBone(200, eye); }
};

class ZORAIPartnerLogicWatcherTest : public ::testing::Test {
 protected:
  ZORAIPartnerLogicWatcherTest() {
    w.Core().SetPlayerProcessId(10);
    w.Core().SetPartnerProcessId(11);
    PlacePlayer(0.0f, 0.0f, 0.0f);
  }

  ZORActorAgilePlayer& Player() {
    return *dynamic_cast<ZORActorAgilePlayer*>(PlayerPart().GetGraphicObject());
  }
  ZORActorAgile& Partner() { return *dynamic_cast<ZORActorAgile*>(PartnerPart().GetGraphicObject()); }
  ZORLogicObjectActorPlayer& PlayerPart() {
    return *dynamic_cast<ZORLogicObjectActorPlayer*>(w.Object(10).GetTypedObject());
  }
  ZORLogicObjectActorPartner& PartnerPart() {
    return *dynamic_cast<ZORLogicObjectActorPartner*>(w.Object(11).GetTypedObject());
  }
  void PlacePlayer(float x, float y, float z) {
    XQMatrix4 m;
    m.SetIdentity();
    m.pos = XQVector3(x, y, z);
    Player().SetLocalTransform(m, 0);
  }
  void SetMode(std::int32_t mode) { SetInt("logic_mode", mode); }
  void SetInt(const char* name, std::int32_t value) {
    w.Core().GetStateVariables()->SetValue("nico", name, XQ_NDT_INTEGER, &value, XQNDS_NOT_AN_ARRAY, nullptr,
                                           true);
  }
  std::int32_t Mode() { return w.Core().GetStateVariables()->GetInteger("nico", "logic_mode"); }
  // The mode after one watcher step with the player `distance` along z.
  // (Placing the player stops it and lets go of what it holds: `before`
  // sets them after.)
  std::int32_t Step(std::int32_t mode, float distance, const std::function<void()>& before = {}) {
    SetMode(mode);
    PlacePlayer(0.0f, 0.0f, distance);
    if (before) before();
    w.Logic().GetPartnerLogicWatcher()->Update(&PartnerPart());
    return Mode();
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{WatcherVariables(), {{"hero", ZOR_LOBTYPE_PLAYER}, {"nico", ZOR_LOBTYPE_PARTNER}}};
};

TEST_F(ZORAIPartnerLogicWatcherTest, ModesChangeOnlyStrictlyBeyondTheirDistances) {
  const struct {
    std::int32_t mode;
    float distance;
    float playerSpeed;
    std::int32_t expected;
  } cases[] = {
      {ZOR_PARTNER_MODE_WAIT, 3.0f, 0.0f, ZOR_PARTNER_MODE_WAIT},  // exactly at the follow distance
      {ZOR_PARTNER_MODE_WAIT, 3.01f, 0.0f, ZOR_PARTNER_MODE_FOLLOW},
      {ZOR_PARTNER_MODE_WAIT, 3.01f, 0.93f, ZOR_PARTNER_MODE_FOLLOW},  // not faster than walking
      {ZOR_PARTNER_MODE_WAIT, 3.01f, 2.0f, ZOR_PARTNER_MODE_RUN},
      {ZOR_PARTNER_MODE_FOLLOW, 1.5f, 0.0f, ZOR_PARTNER_MODE_FOLLOW},  // exactly at the stop distance
      {ZOR_PARTNER_MODE_FOLLOW, 1.49f, 0.0f, ZOR_PARTNER_MODE_WAIT},
      {ZOR_PARTNER_MODE_FOLLOW, 6.0f, 0.0f, ZOR_PARTNER_MODE_FOLLOW},
      {ZOR_PARTNER_MODE_FOLLOW, 6.01f, 0.0f, ZOR_PARTNER_MODE_RUN},  // in the same frame
      {ZOR_PARTNER_MODE_STAY, 3.0f, 0.0f, ZOR_PARTNER_MODE_STAY},
      {ZOR_PARTNER_MODE_STAY, 3.01f, 0.0f, ZOR_PARTNER_MODE_WAIT},
      {ZOR_PARTNER_MODE_RUN, 4.0f, 0.0f, ZOR_PARTNER_MODE_RUN},  // a runner never slows to following
      {ZOR_PARTNER_MODE_RUN, 1.49f, 0.0f, ZOR_PARTNER_MODE_WAIT},
      {ZOR_PARTNER_MODE_SCRIPTED, 50.0f, 0.0f, ZOR_PARTNER_MODE_SCRIPTED},
      {7, 50.0f, 0.0f, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(c.distance));
    EXPECT_EQ(Step(c.mode, c.distance, [&] { Player().m_currentSpeed = c.playerSpeed; }), c.expected);
  }
}

TEST_F(ZORAIPartnerLogicWatcherTest, APlayerOnALadderOrHoldingABoxIsWaitedFor) {
  XQObject box;
  const auto holding = [&] { Player().m_linkedObject = &box; };
  EXPECT_EQ(Step(ZOR_PARTNER_MODE_FOLLOW, 2.0f, holding), ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
  EXPECT_EQ(Step(ZOR_PARTNER_MODE_RUN, 2.0f, holding), ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
  Player().m_linkedObject = nullptr;
}

// What the player's animator says it is doing: on a ladder, a follower waits
// for it; at a box, a waiting or staying partner lets it go however far.
TEST_F(ZORAIPartnerLogicWatcherTest, APlayerOnALadderIsWaitedForAndOneAtABoxIsNotFollowed) {
  LiveActorAnimator live(Player());
  const struct {
    std::int32_t mode;
    std::uint32_t looping;
    float distance;
    std::int32_t expected;
  } cases[] = {
      {ZOR_PARTNER_MODE_FOLLOW, ZOR_LOOPING_LADDER, 2.0f, ZOR_PARTNER_MODE_WAIT_FOR_PLAYER},
      {ZOR_PARTNER_MODE_RUN, ZOR_LOOPING_LADDER, 2.0f, ZOR_PARTNER_MODE_WAIT_FOR_PLAYER},
      {ZOR_PARTNER_MODE_WAIT, ZOR_LOOPING_BOX, 10.0f, ZOR_PARTNER_MODE_WAIT},
      {ZOR_PARTNER_MODE_STAY, ZOR_LOOPING_BOX, 10.0f, ZOR_PARTNER_MODE_STAY},
      // Back on its feet, the same player is followed.
      {ZOR_PARTNER_MODE_WAIT, ZOR_LOOPING_ON_FOOT, 10.0f, ZOR_PARTNER_MODE_FOLLOW},
      {ZOR_PARTNER_MODE_STAY, ZOR_LOOPING_ON_FOOT, 10.0f, ZOR_PARTNER_MODE_WAIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " with looping " + std::to_string(c.looping));
    EXPECT_EQ(Step(c.mode, c.distance, [&] { live.SetLoopingType(c.looping); }), c.expected);
  }
}

TEST_F(ZORAIPartnerLogicWatcherTest, AWaitingPartnerFollowsOnceItSeesThePlayerOnItsLevel) {
  // The partner at the origin looking along z, its eye at 1.6; the player
  // 2 m ahead, its eye 1.6 above its feet.
  EyeOnlyModel partnerEye(XQVector3(0.0f, 1.6f, 0.0f));
  Partner().XQObject::SetModel(&partnerEye);
  for (const float dy : {0.1f, -0.1f, 0.05f}) {
    SCOPED_TRACE(dy);
    EyeOnlyModel playerEye(XQVector3(0.0f, 1.6f + dy, 2.0f));
    Player().XQObject::SetModel(&playerEye);
    SetMode(ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
    PlacePlayer(0.0f, dy, 2.0f);
    w.Logic().GetPartnerLogicWatcher()->Update(&PartnerPart());
    EXPECT_EQ(Mode(), dy == 0.05f ? ZOR_PARTNER_MODE_FOLLOW : ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
    Player().XQObject::SetModel(nullptr);
  }
  // Out of sight (behind a wall) it waits whatever the height.
  w.Objects().answer = [](const ScriptedSegmentObjects::Segment&) { return true; };
  EyeOnlyModel playerEye(XQVector3(0.0f, 1.6f, 2.0f));
  Player().XQObject::SetModel(&playerEye);
  EXPECT_EQ(Step(ZOR_PARTNER_MODE_WAIT_FOR_PLAYER, 2.0f), ZOR_PARTNER_MODE_WAIT_FOR_PLAYER);
  Player().XQObject::SetModel(nullptr);
  Partner().XQObject::SetModel(nullptr);
}

TEST_F(ZORAIPartnerLogicWatcherTest, InAScenePartnerOrAScriptedOneDoesNotReactToThePlayer) {
  const struct {
    std::int32_t mode;
    std::int32_t sceneStatus;
    bool reacts;
  } cases[] = {{ZOR_PARTNER_MODE_FOLLOW, 0, true},
               {ZOR_PARTNER_MODE_FOLLOW, 2, false},
               {ZOR_PARTNER_MODE_SCRIPTED, 0, false},
               {ZOR_PARTNER_MODE_WAIT, 1, true}};
  for (const auto& c : cases) {
    SetInt("scene_status", c.sceneStatus);
    // The modes still run in a scene: a follower this near stops.
    const std::int32_t after = Step(c.mode, 1.0f);
    EXPECT_EQ(Partner().m_reactToPlayer != 0, c.reacts) << c.mode << " " << c.sceneStatus;
    if (c.mode == ZOR_PARTNER_MODE_FOLLOW) {
      EXPECT_EQ(after, ZOR_PARTNER_MODE_WAIT);
    }
  }
  SetInt("scene_status", -1);
  EXPECT_EQ(QyFatalTextOf([&] { Step(ZOR_PARTNER_MODE_WAIT, 1.0f); }),
            "Assert failure: (sceneStatusInt >= 0)");
}

TEST_F(ZORAIPartnerLogicWatcherTest, AStayingPartnerStopsEverySecondFrameWhileThePlayerInteractsWithIt) {
  // No interaction: the flag stays clear.
  Step(ZOR_PARTNER_MODE_STAY, 1.0f);
  EXPECT_FALSE(PartnerPart().m_interactionStopped);
  // The player interacts with "NICO" (names compare without case).
  ZORInteractable record;
  record.m_objectName = "NICO";
  record.m_stateName = "NICO";
  ZORInteractMapBase& map = *w.Logic().GetInteractMap();
  map.AddInteractable(record, true);
  map.SetCurrentName(0);
  const XQVector3 far(0.0f, 0.0f, 8.0f);
  Partner().SetLookTarget(far, 0.0f);
  Partner().RouteTo(far, 0, 0.01f);
  ASSERT_TRUE(Partner().IsPathFindingRequested());
  Step(ZOR_PARTNER_MODE_STAY, 1.0f);
  EXPECT_TRUE(PartnerPart().m_interactionStopped);
  EXPECT_FALSE(Partner().IsPathFindingRequested());
  Step(ZOR_PARTNER_MODE_STAY, 1.0f);
  EXPECT_FALSE(PartnerPart().m_interactionStopped);
  Step(ZOR_PARTNER_MODE_STAY, 1.0f);
  EXPECT_TRUE(PartnerPart().m_interactionStopped);
  EXPECT_EQ(Mode(), ZOR_PARTNER_MODE_STAY);
}

// --- Shared logic module -------------------------------------------------------------------------

TEST(ZORAIBaseTest, TheFirstObjectSetsTheModuleAndAnyGoingForgetsIt) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w(WatcherVariables(), {{"hero", ZOR_LOBTYPE_PLAYER}});
  // The game logic made its AI objects: the module is set.
  EXPECT_EQ(ZORAIBase::GetLogicModule(), &w.Logic());
  {
    ZORHistoryMaker second(nullptr);  // a module already set stays
    EXPECT_EQ(ZORAIBase::GetLogicModule(), &w.Logic());
  }
  EXPECT_EQ(QyFatalTextOf([] { ZORAIBase::GetLogicModule(); }), "Assert failure: (ms_ptrLogicModule)");
  EXPECT_EQ(QyFatalTextOf([] { ZORHistoryMaker none(nullptr); }), "Assert failure: (logicModule)");
  // A restart makes them again, each old one going first.
  w.Logic().Restart();
  EXPECT_EQ(ZORAIBase::GetLogicModule(), &w.Logic());
}

// --- History maker -------------------------------------------------------------------------------

class ZORHistoryMakerTest : public ZORAIPartnerLogicWatcherTest {
 protected:
  ZORHistoryMaker& History() { return *w.Logic().GetHistoryMaker(); }
  void Record(float x) {
    PlacePlayer(x, 0.0f, 0.0f);
    History().Update(&PlayerPart());
  }
};

TEST_F(ZORHistoryMakerTest, TheFirstPlaceFillsTheRingAndOnlyMovesBeyondTheDistanceAddRecords) {
  Record(1.0f);
  ASSERT_TRUE(History().IsStarted());
  for (std::int32_t i = 0; i < ZOR_HISTORY_SIZE; ++i) EXPECT_EQ(History().GetRecord(i).m_position.x, 1.0f);
  EXPECT_EQ(History().GetNextIndex(), 0);
  Record(1.0f);  // standing still
  Record(1.44f);
  EXPECT_EQ(History().GetNextIndex(), 0);
  Record(1.45f);
  EXPECT_EQ(History().GetNextIndex(), 1);
  EXPECT_EQ(History().GetRecord(0).m_position.x, 1.45f);
  EXPECT_EQ(History().GetRecord(0).m_state, 0);
  // The distance counts from the last record, not from the last call.
  Record(1.8f);
  EXPECT_EQ(History().GetNextIndex(), 1);
}

TEST_F(ZORHistoryMakerTest, The129thRecordOverwritesTheFirst) {
  Record(0.0f);
  for (int i = 1; i <= ZOR_HISTORY_SIZE + 1; ++i) Record(static_cast<float>(i));
  EXPECT_EQ(History().GetNextIndex(), 1);
  EXPECT_EQ(History().GetRecord(0).m_position.x, 129.0f);
  EXPECT_EQ(History().GetRecord(1).m_position.x, 2.0f);
}

}  // namespace
