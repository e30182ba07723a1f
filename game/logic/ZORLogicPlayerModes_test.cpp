// The player-mode state machine: click to move, the player's interaction
// event, the inventory key and the route speed of each control scheme.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/ZORRouterActor.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORInteractable.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQAliasManager.h"

namespace {

using Strings = std::vector<std::string>;

class ZORLogicPlayerModesTest : public ::testing::Test {
 protected:
  ZORLogicPlayerModesTest() {
    XQLogic::SetLogicClock(0.0f);
    ZORPlayerScriptEvent::Instance().Reset(0);
    w.Core().SetPlayerProcessId(10);
    L().StartChapter("newyork", "c1_start", "newyork_set1");
    L().BeginRequestedChapter();
    L().Run(0.05f, true);
    w.Core().GetAliasManager()->SetAlias("player", "hero");
    L().playerBody = &body;
    L().UsePointInteractMap();
    ZORCursorPick::Instance().ResetForTest();
    // The floor from (0, 0, 0) to (10, 0, 10); the door lies flat beyond it,
    // from x 20 to 21.
    Body(0.0f, 10.0f, nullptr);
    Body(20.0f, 21.0f, &w.Object(GameLogicWorld::kFirstObjectId + 1));
    Body(30.0f, 31.0f, &w.Object(GameLogicWorld::kFirstObjectId + 2));
    Aim(1.0f, 2.0f);
  }
  ~ZORLogicPlayerModesTest() override {
    ZORCursorPick::Instance().ResetForTest();
    for (const QyNodePtr& held : bodies) physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(held.Get()));
    bodies.clear();
    physics.Shutdown();
    ZORPlayerScriptEvent::Instance().Reset(0);
    XQLogic::SetLogicClock(0.0f);
  }

  // A level square at y = 0 from (from, from) to (to, to) in x and z, linked
  // to `owner` (none: no object).
  void Body(float from, float to, XQLogicObject* owner) {
    CollisionMeshBuilder builder;
    builder.Triangle(QyVector3(from, 0, from), QyVector3(from, 0, to), QyVector3(to, 0, to));
    builder.Triangle(QyVector3(from, 0, from), QyVector3(to, 0, to), QyVector3(to, 0, from));
    builder.Channel(ZORCursorPick::kSurfaceFlagsTable, {0, 0});
    meshes.push_back(LoadCollisionMesh(builder.Build()));
    auto* rigid = new QySgRigidBodyNode;
    bodies.emplace_back(rigid);
    rigid->Setup(QyVector3(), QyVector3(), AsMesh(meshes.back()), 0.0f, 0.5f, 0.5f);
    auto* entity = new QySgEntityNode;
    entities.emplace_back(entity);
    auto* definition = new QyDefCollisionNode;
    definitions.emplace_back(definition);
    definition->SetName("QyEntity_Uid_Ground");
    entity->SetDefinition(definition);
    auto* link = new XQInstanceUserData;
    link->m_value = owner;
    entity->SetUserData(link);
    rigid->SetAttachedNode(entity);
    physics.AddRigidBody(rigid);
  }
  // The cursor's ray points straight down at (x, z): what it meets is 0.05
  // above the surface.
  static void Aim(float x, float z) {
    const ZORCursorPick::Ray ray{QyVector4(x, 10.0f, z, 1.0f), QyVector4(0.0f, -1.0f, 0.0f, 0.0f)};
    ZORCursorPick::Instance().SetRay(&ray);
  }

  GameLogicWorldLogic& L() { return w.Logic(); }
  std::int32_t Mode() { return w.Core().GetPlayerActor()->GetPlayerLogicMode(); }
  // One frame: the GUI's dispatch starts afresh, then one logic step.
  void Frame(float dt = 0.05f) {
    L().policy.BeginFrame();
    if (pressed) L().policy.OnLeftPressed();
    if (released) L().policy.OnLeftReleased();
    pressed = released = false;
    L().Run(dt, true);
  }
  Strings Routes() {
    Strings routes;
    for (const std::string& call : body.calls) {
      if (call.rfind("RouteTo", 0) == 0) routes.push_back(call);
    }
    return routes;
  }

  ScopedThrowingFatalReporter reporter;
  QyPhysicsManager physics;
  std::vector<QyNodePtr> meshes;
  std::vector<QyNodePtr> bodies;
  std::vector<QyNodePtr> entities;
  std::vector<QyNodePtr> definitions;
  RecordingPlayerBody body;
  GameLogicWorld w{
      GameObjectBlock("hero",
                      "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                      "\tB:\tis_static_mode = FALSE\r\n") +
          GameObjectBlock("door", "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 11\r\n\t\t[1] = -1\r\n") +
          GameObjectBlock("lamp", "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 1\r\n\t\t[1] = -1\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"door", 0x21000C}, {"lamp", 0x21000C}}};
  bool pressed = false;
  bool released = false;
};

TEST_F(ZORLogicPlayerModesTest, ATapRoutesOnceOverThePathGraph) {
  pressed = true;
  Frame();
  Frame();
  released = true;
  Frame();
  EXPECT_EQ(Routes(), Strings{"RouteTo 1 0.05 2 1 0.05"});
}

TEST_F(ZORLogicPlayerModesTest, HoldingFollowsTheCursorAndTheReleaseRoutesOnceMore) {
  // Steps of 1/16 s: the hold time is reached within the fourth.
  pressed = true;
  Frame(0.0625f);
  Frame(0.0625f);
  Frame(0.0625f);
  EXPECT_EQ(Routes(), Strings{});
  Frame(0.0625f);
  EXPECT_EQ(Routes(), Strings{"RouteTo 1 0.05 2 0 0.0025"});
  // The mouse moves on while the button is held.
  Aim(3.0f, 4.0f);
  Frame(0.0625f);
  released = true;
  Frame(0.0625f);
  EXPECT_EQ(Routes(),
            (Strings{"RouteTo 1 0.05 2 0 0.0025", "RouteTo 3 0.05 4 0 0.0025", "RouteTo 3 0.05 4 1 0.05"}));
  Frame();
  EXPECT_EQ(Routes().size(), 3u);  // no more direct moves
}

TEST_F(ZORLogicPlayerModesTest, AClickOnNothingShrugsAndDoesNotMove) {
  Aim(15.0f, 15.0f);  // between the floor and the door
  pressed = true;
  Frame();
  released = true;
  Frame();
  // The press first resets the player's pending movement (the point map).
  EXPECT_EQ(body.calls, (Strings{"CancelPathFinding", "Shrug"}));
}

TEST_F(ZORLogicPlayerModesTest, AnUntakenInteractionIsDroppedFiveSecondsAfterItsTrigger) {
  ZORPlayerScriptEvent& event = ZORPlayerScriptEvent::Instance();
  L().GetInteractMap()->SetCurrentAction(1);  // examine
  Frame(0.5f);
  ASSERT_TRUE(event.IsWaiting());
  EXPECT_EQ(event.GetActionId(), 1);
  EXPECT_STREQ(event.GetInteractorName(), "hero");
  // A second interaction while the first waits changes nothing.
  L().GetInteractMap()->SetCurrentAction(2);
  for (int i = 0; i < 3; ++i) Frame(0.5f);
  EXPECT_EQ(event.GetActionId(), 1);
  L().GetInteractMap()->SetCurrentAction(0);
  while (XQLogic::GetLogicClock() < 5.5f) {
    EXPECT_TRUE(event.IsWaiting()) << XQLogic::GetLogicClock();
    Frame(0.5f);
  }
  Frame(0.5f);
  EXPECT_FALSE(event.IsWaiting());
}

TEST_F(ZORLogicPlayerModesTest, TheInteractMapOffersItsObjectsActionsAndKeepsAForcedOne) {
  ZORInteractMapBase& map = *L().GetInteractMap();
  ZORInteractable door;
  door.m_stateName = "door";
  map.AddInteractable(door, false);
  // The door is under the cursor.
  Aim(20.5f, 20.5f);
  map.SetCurrentAction(1);  // examine
  Frame();
  // Free roaming: the door's own action, and the forced one recorded.
  ASSERT_EQ(map.GetNumActions(), 1);
  EXPECT_EQ(map.GetActionAt(0).m_actionID, 11);
  EXPECT_EQ(map.GetCurrentAction(), 1);
  EXPECT_TRUE(ZORPlayerScriptEvent::Instance().IsWaiting());
  map.SetCurrentAction(0);
}

TEST_F(ZORLogicPlayerModesTest, TheHoveredHotSpotFollowsTheCursorFromStepToStep) {
  ZORInteractMapBase& map = *L().GetInteractMap();
  for (const char* name : {"door", "lamp"}) {
    ZORInteractable spot;
    spot.m_stateName = name;
    map.AddInteractable(spot, false);
  }
  const struct {
    float x;
    const char* hovered;  // null: none
  } steps[] = {{20.5f, "door"}, {30.5f, "lamp"}, {5.0f, nullptr}, {20.5f, "door"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.x);
    // The mouse moves between two frames: the step casts the new ray.
    Aim(step.x, step.x);
    Frame();
    const char* hovered = map.GetCurrentInteractableName();
    if (step.hovered) {
      ASSERT_NE(hovered, nullptr);
      EXPECT_STREQ(hovered, step.hovered);
    } else {
      EXPECT_TRUE(!hovered || !*hovered) << hovered;
    }
  }
}

TEST_F(ZORLogicPlayerModesTest, TheInventoryKeyOpensAndClosesAndTheNextStepRoamsAgain) {
  L().GetInventoryManager()->CreateInventory("bag");
  ZORInventory& bag = *L().GetInventoryManager()->SetCurrentInventory("bag");
  w.Input().SetInputValue(ZORInputController::INPUT_INVENTORY, 1.0f);
  Frame();
  EXPECT_EQ(Mode(), ZOR_PLAYER_MODE_INVENTORY);
  EXPECT_TRUE(bag.IsActive());
  EXPECT_EQ(w.Input().GetInputValue(ZORInputController::INPUT_INVENTORY), 0.0f);
  // The key again: the inventory closes in the next step.
  w.Input().SetInputValue(ZORInputController::INPUT_INVENTORY, 1.0f);
  Frame();
  EXPECT_EQ(bag.GetCurrentState(), ZORInventory::IS_CLOSING);
  EXPECT_FALSE(L().IsSaveAllowed());  // the step ran in the inventory mode
  w.Input().SetInputValue(ZORInputController::INPUT_INVENTORY, 0.0f);
  Frame();
  EXPECT_FALSE(bag.IsOpen());
  EXPECT_EQ(Mode(), ZOR_PLAYER_MODE_INVENTORY);
  Frame();
  EXPECT_EQ(Mode(), ZOR_PLAYER_MODE_FREE_ROAMING);
  // Back to free roaming from the inventory keeps the player's path.
  EXPECT_EQ(std::count(body.calls.begin(), body.calls.end(), "CancelPathFinding"), 1);
}

TEST_F(ZORLogicPlayerModesTest, TheWalkSpeedFollowsEachControlScheme) {
  body.m_cancreep = 1;  // the scripts let the player creep
  // The point map: walking is set only when a key is let go.
  body.SetRouteSpeed(ZOR_ROUTE_SPEED_CREEP);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_CREEP);
  w.Input().SetInputValue(ZORInputController::INPUT_RUN, 1.0f);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_RUN);
  w.Input().SetInputValue(ZORInputController::INPUT_RUN, 0.0f);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_WALK);
  // A player who may not run is slowed down.
  body.m_canrun = false;
  body.SetRouteSpeed(ZOR_ROUTE_SPEED_RUN);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_WALK);
  body.m_canrun = true;

  // The button map: walking is set whenever neither key is held.
  w.Logic().UseScriptedButtonMap();
  body.SetRouteSpeed(ZOR_ROUTE_SPEED_CREEP);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_WALK);
  w.Input().SetInputValue(ZORInputController::INPUT_CREEP, 1.0f);
  Frame();
  EXPECT_EQ(body.RouteSpeed(), ZOR_ROUTE_SPEED_CREEP);
}

TEST_F(ZORLogicPlayerModesTest, ModesAndActionsOutsideTheTablesAreRefused) {
  for (const std::int32_t action : {24, 26, -1}) {
    EXPECT_EQ(QyFatalTextOf([&] { L().Act(action); }), "Assert failure: (false)") << action;
  }
  EXPECT_EQ(L().Act(21), 4);  // pop in: toggles the selected item
  L().Act(25);                // shimmy: neither climb nor drop possible
  L().Act(7);
  EXPECT_EQ(body.calls, Strings{"HangDrop"});
  EXPECT_EQ(QyFatalTextOf([&] { w.Core().GetPlayerActor()->SetPlayerLogicMode(-1); }),
            "Assert failure: (logicMode < ZOR_PLAYER_MODE_NUM_MODES)");
}

}  // namespace
