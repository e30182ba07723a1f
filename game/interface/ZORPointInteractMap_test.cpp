/*
 * Drives the point-and-click map through whole logic steps and checks what the player, the menus
 * and the cursor get from it. The fixture starts a chapter, loads a small screen from memory and
 * links the map's signals and slots to a real action menu. Each test chooses the hot spot and
 * surface flags under the cursor, then calls the step helper, which feeds button events and a
 * mouse position before updating the map. Walks are read back from the calls recorded by the
 * player's body, and a test ends a walk itself. State built up by one step, such as the tracked
 * hot spot or the previous mouse height, is what the next step acts on.
 */
#include "game/interface/ZORPointInteractMap.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORCommonUIComponents.h"
#include "game/frontend/ZORControlFactory.h"
#include "game/input/ZORInputPolicy.h"
#include "game/input/ZORMouseController.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInteractTestHelpers.h"
#include "game/interface/ZORInteractionMenu.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/MouseState.h"
#include "gui/Signal.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/MemoryGuiFiles.h"
#include "tests/support/ScreenFileWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

using ZORInteractTestHelpers::kDoor;
const char* const kCrate = "crate";

// The point map with the hot spot under the cursor given by the test.
class TestPointMap final : public ZORPointInteractMap {
 public:
  using ZORPointInteractMap::ZORPointInteractMap;
  // Replaces the lookup behind the cursor pick, so a test names the hot spot by its index: 0 is
  // the first one added, -1 is none.
  std::int32_t FindPickedInteractable() const override { return picked; }
  std::int32_t picked = -1;
};

// A hot spot at x on the floor; with `walk` the player walks there first.
ZORInteractable RoutedSpotAt(const char* name, float x, bool walk) {
  // Only its address matters: a non-null route target makes the player walk first. It is static so
  // that the pointer held by the record outlives this call.
  static int routeTarget = 0;
  ZORInteractable record;
  record.m_objectName = name;
  record.m_stateName = name;
  record.m_position = XQVector3(x, 0.0f, 2.0f);
  // The walk is started with the square of this distance, so 0.5 shows up as 0.25 in the recorded
  // route.
  record.m_arrivalDistance = 0.5f;
  record.m_heightOffset = 0.25f;
  record.m_routeTarget = walk ? &routeTarget : nullptr;
  return record;
}

// The action menu's layer as the game's screen file holds it: the menu's
// signals reach the map's slots, the map's signals the menu's slots.
std::string MenuScreen() {
  // Nesting matters here, because each Close ends the innermost open element and later layers must
  // land inside MainLayers.
  ScreenFileWriter screen;
  screen.Open("Gui").Leaf("GuiWidth", "1024").Leaf("GuiHeight", "768");
  screen.Open("MainLayers").OpenLayer("INTERACT_Layer").Leaf("LayerVisible", "0");
  screen.OpenControl("menu", "ZORInteractionMenu", 0, 0, 200, 150);
  screen.Open("Slots")
      .Link("OnAction", "INTERACT_CORE.OnAction")
      .Link("RightPressed", "INTERACT_CORE.OnClose");
  // Ends the slots, the menu and its layer, which leaves MainLayers open for the three layers that
  // follow.
  screen.Close().Close().Close();
  // The inventory's, the speech menu's and the subtitles' layers.
  for (const char* layer : {"INV_Root_Layer", "TALK_Root_Layer", "SPEECHL_Root_Layer"})
    screen.OpenLayer(layer).Leaf("LayerVisible", "0").Close();
  screen.Close();
  screen.Open("GlobalEvents");
  // Each signal goes to the menu's slot of the same name, so one name fills both ends of the link.
  for (const char* name : {"AddAction", "ClearActions", "SetPosition"}) {
    screen.Open("Event").Leaf("SignalOwner", "INTERACT_CORE").Leaf("SignalName", name);
    screen.Leaf("SlotOwner", "menu").Leaf("SlotName", name).Close();
  }
  return screen.Text();
}

// Member order is part of the setup. The map takes the logic of `w` and so comes last, which also
// means it is destroyed first; the factory is declared before the GUI and outlives it.
class ZORPointInteractMapTest : public ::testing::Test {
 protected:
  ZORPointInteractMapTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    // The icon tables and the cursor pick are shared by the whole process, so they are reset
    // before and after each test to keep one test's pick from reaching the next.
    ZORCommonUIComponents::ResetForTest();
    ZORCursorPick::Instance().ResetForTest();
    w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
    L().StartChapter("newyork", "c1_start", "newyork_set1");
    L().BeginRequestedChapter();
    L().Run(0.05f, true);
    L().playerBody = &body;
    // Has to be set before the load, since the screen contains a control of the game's own type,
    // ZORInteractionMenu.
    gui.SetControlFactory(&factory);
    files.Add("screen.xml", MenuScreen());
    EXPECT_TRUE(gui.Load("screen.xml"));
    // Comes after the load, because the interaction layer is looked up here, and before the global
    // events are connected, because the signals they name are made here.
    map.AttachGui(&gui);
    gui.ConnectGlobalEvents();
    map.ConnectLayer();
    map.Activate();
    // Starts over floor without surface flags, so no movement action is offered until a test picks
    // another surface.
    Pick(0);
  }
  // The map lets go of the GUI while the GUI still exists; the members are destroyed only after
  // this body has run.
  ~ZORPointInteractMapTest() override {
    map.AttachGui(nullptr);
    ZORCursorPick::Instance().ResetForTest();
    ZORCommonUIComponents::ResetForTest();
  }

  GameLogicWorldLogic& L() { return w.Logic(); }
  ZORMouseController& Mouse() { return *w.Input().GetMouseController(); }
  // Needs the loaded screen: the result of the cast is dereferenced without a check.
  Gui::ZORInteractionMenu& Menu() { return *dynamic_cast<Gui::ZORInteractionMenu*>(gui.FindControl("menu")); }
  // The cursor is over the floor with these surface flags.
  static void Pick(std::uint32_t flags) {
    // The point (1, 0, 2) is the place a walk to a bare surface heads for, as in "RouteTo 1 0 2 1
    // 0.01".
    ZORCursorPick::Instance().SetPickResult(true, XQVector3(1.0f, 0.0f, 2.0f), flags);
  }
  // One logic step with the mouse at (x, y) and these button events.
  void Step(std::int32_t x, std::int32_t y, std::initializer_list<ZORInputPolicy::Event> events = {},
            std::int32_t mode = ZOR_PLAYER_MODE_FREE_ROAMING) {
    ZORInputPolicy& policy = L().policy;
    // The policy's frame begins before the events are fed in, so that they belong to the step
    // being run.
    policy.BeginFrame();
    for (ZORInputPolicy::Event event : events) {
      switch (event) {
        case ZORInputPolicy::LEFT_PRESSED:
          policy.OnLeftPressed();
          break;
        case ZORInputPolicy::LEFT_RELEASED:
          policy.OnLeftReleased();
          break;
        case ZORInputPolicy::RIGHT_PRESSED:
          policy.OnRightPressed();
          break;
        default:
          // Stands for RIGHT_RELEASED; any event without a case of its own above would be fed as a
          // right release too.
          policy.OnRightReleased();
          break;
      }
    }
    // The position must be in place before the update, which compares it with the one from the
    // step before.
    Mouse().SetState(x, y, 0, 0);
    map.Update(mode, 0.05f);
  }
  Strings Routes() const {
    Strings routes;
    for (const std::string& call : body.calls) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (call.rfind("RouteTo", 0) == 0) routes.push_back(call);
    }
    return routes;
  }

  MemoryGuiFiles files;
  GuiLogRecorder log;
  ZORControlFactory factory;
  Gui::Gui gui;
  ScopedThrowingFatalReporter reporter;
  RecordingPlayerBody body;
  GameLogicWorld w{
      GameObjectBlock("hero",
                      "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                      "\tB:\tis_static_mode = FALSE\r\n") +
          GameObjectBlock("door", "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 2\r\n\t\t[1] = -1\r\n") +
          GameObjectBlock("crate", "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 18\r\n\t\t[1] = -1\r\n") +
          GameObjectBlock("global",
                          "\tB:\tinventory_bag_key = TRUE\r\n\tB:\tinventory_bag_map = TRUE\r\n"
                          "\tB:\tspeech_menu_event_flag = TRUE\r\n") +
          GameObjectBlock("inv_icon_text", "\tI:\tkey = 1\r\n\tI:\tmap = 2\r\n") +
          GameObjectBlock("icon_text", "\tI:\task = 3\r\n\tI:\texit_menu = 4\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}}};
  // The numbers at the start of these lines are the ones the icon text objects above refer to: key
  // is 1, map 2, ask 3 and exit_menu 4.
  InterfaceTexts texts{w.Core(), u"1 Key\r\n2 Map\r\n3 Ask\r\n4 Goodbye\r\n"};
  TestPointMap map{&w.Logic()};
};

// Follows one action through its stages: tracked, walking with no action committed, arrived with a
// request set, and committed in the step after that.
TEST_F(ZORPointInteractMapTest, ALeftClickWalksToTheHotSpotAndActsTheStepAfterArrival) {
  map.AddInteractable(RoutedSpotAt(kDoor, 7.0f, true), false);
  map.picked = 0;
  Step(500, 400);
  EXPECT_EQ(Mouse().GetCursorType(), ZORMouseController::CURSOR_INTERACTABLE);
  // The hot spot lies at y 0 and its height offset of 0.25 is taken off, which gives -0.25.
  EXPECT_EQ(map.GetWalkPosition().y, -0.25f);
  Step(500, 400, {ZORInputPolicy::LEFT_PRESSED});
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  // The map takes the release it used, so nothing else handles the same click.
  EXPECT_FALSE(L().policy.Has(ZORInputPolicy::LEFT_RELEASED));
  // Use (2) is not one of the exact moves: the hot spot's distance, squared.
  EXPECT_EQ(Routes(), Strings{"RouteTo 7 0 2 1 0.25"});
  EXPECT_EQ(map.GetCurrentAction(), 0);
  // EXPECT_EQ compares C strings by address, so this wants the very name handle of the hot spot.
  // The target names further down are copies and need EXPECT_STREQ.
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
  // The walk's target goes by the hot spot's names (its own collision does
  // not block the way to it).
  EXPECT_STREQ(map.GetCurrentTargetName(0), kDoor);
  EXPECT_STREQ(map.GetCurrentTargetName(1), kDoor);
  // An idle step during the walk must not commit the action early.
  Step(500, 400);
  EXPECT_EQ(map.GetCurrentAction(), 0);

  // The player arrives: the action is committed in the next step, and the
  // walk has no target any more.
  body.NotifyRouteEnded();
  // Arrival only sets the request; the action itself waits for the map's next input step.
  EXPECT_TRUE(map.IsPerformRequested());
  EXPECT_EQ(map.GetCurrentTargetName(0), nullptr);
  EXPECT_EQ(map.GetCurrentTargetObject(), nullptr);
  Step(500, 400);
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_USE);
  EXPECT_EQ(map.GetInteractionKind(), ZORInteractMapBase::KIND_INTERACT);
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
}

TEST_F(ZORPointInteractMapTest, ARightClickOnARailingSurfaceOpensTheMenuAndAChoiceWalksThere) {
  Gui::Layer* layer = gui.FindLayer("INTERACT_Layer");
  ASSERT_NE(layer, nullptr);
  EXPECT_FALSE(layer->IsVisible());
  // Bare floor that offers mounting a railing: no hot spot, a movement spot.
  Pick(1u << 13);
  // Bit 13 of the pick flags is what makes the surface offer mounting a railing. The target is
  // then the picked point, not a hot spot.
  Step(500, 400);
  EXPECT_TRUE(map.IsTargetPickedPoint());
  EXPECT_EQ(map.GetCursorMovementAction().m_actionID, ZOR_BM_ACTION_MOUNT_RAILING);
  EXPECT_STREQ(map.GetFirstIcon(), ZORCommonUIComponents::GetTextureFileName(ZOR_BM_ACTION_MOUNT_RAILING));
  EXPECT_EQ(Mouse().GetCursorType(), ZORMouseController::CURSOR_INTERACTABLE);

  Step(500, 400, {ZORInputPolicy::RIGHT_PRESSED});
  EXPECT_TRUE(map.IsMenuOpen());
  EXPECT_TRUE(map.IsPickLocked());
  EXPECT_EQ(Mouse().GetCursorType(), ZORMouseController::CURSOR_MENU);
  EXPECT_TRUE(layer->IsVisible());
  // The menu heard "ClearActions", "AddAction" and "SetPosition".
  Gui::ZORInteractionMenu& menu = Menu();
  // Stops the test when the menu is empty, as the next line reads its first entry.
  ASSERT_EQ(menu.GetCount(), 1u);
  EXPECT_EQ(menu.GetActionAt(0), ZOR_BM_ACTION_MOUNT_RAILING);
  // The menu is centred on the cursor. It is 200 by 150, so a click at (500, 400) puts its corner
  // at 500 - 100 = 400 and 400 - 75 = 325.
  EXPECT_EQ(menu.GetMenuPosition(), (Gui::Vector2{400, 325}));

  // A release over the icon: the menu's "OnAction" reaches the map.
  menu.UpdateTree(0.0f, nullptr, false);
  // The GUI has a mouse state of its own, apart from the controller that the step helper sets, so
  // the menu is given the position by hand.
  gui.GetMouseState().Update(true, 500, 400, 0, 0);
  menu.OnMouseMove(gui.GetMouseState());
  menu.OnLeftReleased();
  Step(500, 400);
  EXPECT_FALSE(map.IsMenuOpen());
  EXPECT_FALSE(map.IsPickLocked());
  // Mounting a railing needs the exact place: 0.01.
  EXPECT_EQ(Routes(), Strings{"RouteTo 1 0 2 1 0.01"});
  EXPECT_EQ(map.GetChosenAction().m_actionID, ZOR_BM_ACTION_MOUNT_RAILING);
  // The player knows how to approach, and what the surface offered.
  EXPECT_EQ(body.m_pathEvent, ZORActorAgilePlayer::ZOR_PATH_EVENT_MOUNT_RAILING);
  // The surface bit that offered the action is handed on to the body unchanged.
  EXPECT_EQ(body.GetWallFlags(), 1 << 13);
}

TEST_F(ZORPointInteractMapTest, TheMenuIgnoresValuesOutsideTheActionsAndClosesOnItsSignal) {
  map.AddInteractable(RoutedSpotAt(kDoor, 7.0f, true), false);
  map.picked = 0;
  Step(500, 400);
  Step(500, 400, {ZORInputPolicy::RIGHT_PRESSED});
  ASSERT_TRUE(map.IsMenuOpen());
  EXPECT_EQ(Menu().GetActionAt(0), ZOR_BM_ACTION_USE);
  // A signal made by the test reaches the same slot as the menu's own, which allows values that no
  // menu entry carries.
  Gui::Signal<Gui::MessageInt> choose(&gui.GetEventManager(), "Test", "Choose");
  ASSERT_TRUE(gui.GetEventManager().ConnectSignal("Test", "Choose", "INTERACT_CORE", "OnAction"));
  // One value above the range of actions and one below it. Both must leave the menu open and start
  // no walk.
  for (std::int32_t value : {26, -1}) {
    Gui::MessageInt message(value);
    choose.Send(message);
    Step(500, 400);
    EXPECT_TRUE(map.IsMenuOpen()) << value;
    EXPECT_TRUE(Routes().empty()) << value;
  }
  // The menu's "RightPressed" is linked to "OnClose".
  Menu().OnRightPressed();
  // Closing takes effect as soon as the signal arrives, without another logic step.
  EXPECT_FALSE(map.IsMenuOpen());
  EXPECT_EQ(map.GetCurrentObjectName(), nullptr);
  // The layer is faded out, so the alpha it is heading for is checked, not its visibility.
  EXPECT_EQ(gui.FindLayer("INTERACT_Layer")->GetTargetAlpha(), 0.0f);
}

TEST_F(ZORPointInteractMapTest, ARightClickOnNothingCancelsAHeldActionAndAnItemUse) {
  L().GetInventoryManager()->CreateInventory("bag");
  L().GetInventoryManager()->SetCurrentInventory("bag");
  map.AddInteractable(RoutedSpotAt(kCrate, 3.0f, false), false);
  map.picked = 0;
  // A click on the crate starts the held grab at once (no walk first).
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  EXPECT_TRUE(map.IsPending());
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_GRAB);
  map.UseSelectedItem("key");
  // True only when both an item name and the object it is used on are set, so clearing the use has
  // to undo this pair.
  EXPECT_TRUE(map.IsUsingInventoryItem());

  map.picked = -1;
  Step(500, 400, {ZORInputPolicy::RIGHT_PRESSED});
  EXPECT_FALSE(map.IsMenuOpen());
  EXPECT_FALSE(map.IsPending());
  EXPECT_FALSE(map.IsUsingInventoryItem());
  EXPECT_EQ(map.GetUseInvName(), nullptr);
  // With no hot spot and no surface action the right press has nothing to list, so it cancels and
  // the menu stays empty.
  EXPECT_EQ(Menu().GetCount(), 0u);
  EXPECT_EQ(Mouse().GetCursorType(), ZORMouseController::CURSOR_PLAIN);
}

TEST_F(ZORPointInteractMapTest, AHeldActionRepeatsUntilItIsClickedAgain) {
  map.AddInteractable(RoutedSpotAt(kCrate, 3.0f, false), false);
  map.picked = 0;
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  EXPECT_TRUE(body.IsGrabPathEvent());
  // No buttons are fed in these steps: the pending grab is committed anew in each one until
  // something ends it.
  for (int step = 0; step < 3; ++step) {
    EXPECT_TRUE(map.IsPending()) << step;
    EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_GRAB) << step;
    Step(500, 400);
  }
  // A second click on the pending action cancels it and clears the body's path event, and does not
  // start the grab again.
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  EXPECT_FALSE(map.IsPending());
  EXPECT_EQ(map.GetCurrentAction(), 0);
  EXPECT_EQ(body.m_pathEvent, ZORActorAgilePlayer::ZOR_PATH_EVENT_NONE);
  // The grab ending on the player's side ends it too.
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  ASSERT_TRUE(map.IsPending());
  // Ends the grab from the body's side. The flag is put back afterwards, or it would also end the
  // grab started next.
  body.m_hasForcedUngrab = 1;
  Step(500, 400);
  EXPECT_FALSE(map.IsPending());
  body.m_hasForcedUngrab = 0;
  // Another action cancels it and goes on.
  Step(500, 400, {ZORInputPolicy::LEFT_RELEASED});
  ASSERT_TRUE(map.IsPending());
  // The action is passed in directly, so it need not be among those the crate lists.
  ZORButtonMapAction use;
  use.Set(ZOR_BM_ACTION_USE, -1);
  map.DoActionForCurrent(&use);
  EXPECT_FALSE(map.IsPending());
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_USE);
  EXPECT_EQ(map.DoActionForCurrent(nullptr), 0);
}

TEST_F(ZORPointInteractMapTest, UsingAnItemWithoutWalkingCommitsUseOnTheObjectAtOnce) {
  L().GetInventoryManager()->CreateInventory("bag");
  ZORInventory& bag = *L().GetInventoryManager()->SetCurrentInventory("bag");
  map.AddInteractable(RoutedSpotAt(kDoor, 7.0f, false), false);
  map.picked = 0;
  // Using an item needs a current object, so the door has to be tracked by a step first.
  Step(500, 400);
  map.UseSelectedItem("key");
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_USE);
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
  EXPECT_EQ(map.GetInventoryObject(), kDoor);
  EXPECT_STREQ(map.GetUseInvName(), "key");
  // The same action, use, is committed as for a plain click; the kind is what tells that an item
  // is involved.
  EXPECT_EQ(map.GetInteractionKind(), ZORInteractMapBase::KIND_USE_WITH);
  EXPECT_TRUE(bag.GetCloseRequest() != 0);
  EXPECT_TRUE(Routes().empty());
}

// The strip opens on a crossing: the last y must be above 25 and the new one below it. 30 to 20
// opens it, 20 to 10 was already inside, and 26 to 25 only reaches the limit.
TEST_F(ZORPointInteractMapTest, TheTopEdgeOpensTheInventoryOnlyWhenTheCursorArrives) {
  const struct {
    std::int32_t from;
    std::int32_t to;
    bool opens;
  } cases[] = {{30, 20, true}, {20, 10, false}, {26, 25, false}, {40, 24, true}};
  for (const auto& c : cases) {
    Step(300, c.from);
    // The step to the starting height may ask for the inventory itself, so its request is dropped
    // before the move under test.
    L().ClearInventoryRequests();
    Step(300, c.to);
    EXPECT_EQ(L().IsOpenInventoryRequested(), c.opens) << c.from << " to " << c.to;
  }
  // With the inventory open and nothing selected, leaving the strip closes it.
  L().GetInventoryManager()->CreateInventory("bag");
  ZORInventory& bag = *L().GetInventoryManager()->SetCurrentInventory("bag");
  bag.SetEnabled(true);
  ASSERT_TRUE(bag.TryOpen());
  L().ClearInventoryRequests();
  Step(300, 100, {}, ZOR_PLAYER_MODE_INVENTORY);
  EXPECT_FALSE(L().IsCloseInventoryRequested());
  // One past the hide limit of 150; the step at 100 is below the opening edge but still within the
  // strip's reach.
  Step(300, 151, {}, ZOR_PLAYER_MODE_INVENTORY);
  EXPECT_TRUE(L().IsCloseInventoryRequested());
}

TEST_F(ZORPointInteractMapTest, TheCursorModeFollowsWhatIsUnderIt) {
  map.AddInteractable(RoutedSpotAt(kDoor, 7.0f, true), false);
  const struct {
    const char* what;
    std::int32_t picked;
    std::uint32_t flags;
    std::int32_t mode;
    std::int32_t cursor;
  } cases[] = {
      {"a hot spot", 0, 0, ZOR_PLAYER_MODE_FREE_ROAMING, ZORMouseController::CURSOR_INTERACTABLE},
      {"bare floor", -1, 0, ZOR_PLAYER_MODE_FREE_ROAMING, ZORMouseController::CURSOR_PLAIN},
      {"a ledge to climb", -1, 1u << 19, ZOR_PLAYER_MODE_FREE_ROAMING,
       ZORMouseController::CURSOR_INTERACTABLE},
      {"a menu mode", -1, 0, ZOR_PLAYER_MODE_SPEECH_MENU, ZORMouseController::CURSOR_MENU},
      {"no actions", 0, 0, ZOR_PLAYER_MODE_IN_SCENE, ZORMouseController::CURSOR_PLAIN},
  };
  // Flags and hot spot are both set for each case, so nothing under the cursor carries over from
  // the one before.
  for (const auto& c : cases) {
    map.picked = c.picked;
    Pick(c.flags);
    Step(500, 400, {}, c.mode);
    EXPECT_EQ(Mouse().GetCursorType(), c.cursor) << c.what;
    // Without actions the mouse is switched off, and on again with them.
    EXPECT_EQ(Mouse().IsEnabled(), c.mode != ZOR_PLAYER_MODE_IN_SCENE) << c.what;
  }
}

TEST_F(ZORPointInteractMapTest, TheLayerIsHiddenAtFirstAndFollowsTheInterface) {
  Gui::Layer* layer = gui.FindLayer("INTERACT_Layer");
  ASSERT_NE(layer, nullptr);
  EXPECT_TRUE(map.IsLayerConnected());
  EXPECT_FALSE(layer->IsVisible());
  map.SetLayerHidden(true);
  // Hiding switches the layer's enabled state, which is separate from the visibility that the
  // menu's fades work on.
  EXPECT_FALSE(layer->IsEnabled());
  EXPECT_TRUE(map.IsLayerHidden());
  map.SetLayerHidden(false);
  EXPECT_TRUE(layer->IsEnabled());
}

// The inventory is open with "key" and "map"; the one highlighted at
// `index` becomes the item in use.
class ZORPointInteractMapInventoryTest : public ZORPointInteractMapTest {
 protected:
  ZORPointInteractMapInventoryTest() {
    L().SetInterfaceGui(&gui);
    ZORInventoryManager& inventories = *L().GetInventoryManager();
    inventories.CreateInventory("bag");
    inventories.SetCurrentInventory("bag");
    Bag().DeclareItem("key");
    Bag().DeclareItem("map");
    EXPECT_TRUE(Bag().TryOpen());
    map.AddInteractable(RoutedSpotAt(kDoor, 7.0f, false), false);
  }
  // Runs before the base destructor and before the GUI is destroyed, so the logic never keeps a
  // pointer to a dead GUI.
  ~ZORPointInteractMapInventoryTest() override { L().SetInterfaceGui(nullptr); }

  ZORInventory& Bag() { return *L().GetCurrentInventory(); }
  // Highlights an entry and lets the inventory's own update turn it into the selection. The name
  // is returned, empty if nothing was selected, so the tests need not assume the order of the
  // items.
  std::string Select(std::int32_t index) {
    Bag().SetCurrent(index);
    Bag().Update(4, 0.05f);
    return Bag().GetSelection() ? Bag().GetSelection()->GetNameCopy() : "";
  }
  // Gives the value the fade is heading for, 255 for shown and 0 for hidden, so no time has to
  // pass.
  float InventoryAlpha() { return gui.FindLayer("INV_Root_Layer")->GetTargetAlpha(); }
  void InInventory(std::int32_t y, std::initializer_list<ZORInputPolicy::Event> events = {}) {
    Step(300, y, events, ZOR_PLAYER_MODE_INVENTORY);
  }
};

TEST_F(ZORPointInteractMapInventoryTest, AnItemInUseFollowsTheCursorAndTheStripMakesWay) {
  const std::string item = Select(1);
  ASSERT_FALSE(item.empty());
  map.picked = 0;
  InInventory(100);
  EXPECT_EQ(map.GetInventoryHoverItem(), item);
  EXPECT_EQ(map.GetCurrentObjectName(), nullptr) << "tracked, not chosen";
  EXPECT_EQ(Mouse().GetCursorType(), ZORMouseController::CURSOR_INVENTORY_ITEM);
  EXPECT_EQ(InventoryAlpha(), 255.0f);

  // Far from the strip it fades and forgets its highlight; it stays open.
  L().ClearInventoryRequests();
  // With an item in use, leaving the strip only fades it. Without one, the same move asks for the
  // inventory to be closed.
  InInventory(151);
  EXPECT_EQ(InventoryAlpha(), 0.0f);
  EXPECT_EQ(Bag().GetCurrent(), -1);
  EXPECT_EQ(Bag().GetIcons().GetHighlight(), -1);
  EXPECT_FALSE(L().IsCloseInventoryRequested());
  // It comes back when the cursor reaches the top edge from below it.
  const struct {
    std::int32_t from;
    std::int32_t to;
    bool shown;
  } edges[] = {{25, 24, false}, {26, 24, true}, {40, 25, false}};
  for (const auto& e : edges) {
    // Every case first goes far from the strip, so that it is hidden again before the edge is
    // tried. Then 26 to 24 crosses the limit of 25, while 25 to 24 starts on it and 40 to 25 stops
    // on it.
    InInventory(151);
    InInventory(e.from);
    InInventory(e.to);
    EXPECT_EQ(InventoryAlpha(), e.shown ? 255.0f : 0.0f) << e.from << " to " << e.to;
  }

  // A right release puts the item back.
  InInventory(100, {ZORInputPolicy::RIGHT_RELEASED});
  EXPECT_EQ(Bag().GetSelection(), nullptr);
  EXPECT_FALSE(L().policy.Has(ZORInputPolicy::RIGHT_RELEASED));
  InInventory(100);
  EXPECT_EQ(map.GetInventoryHoverItem(), nullptr);
  EXPECT_NE(Mouse().GetCursorType(), ZORMouseController::CURSOR_INVENTORY_ITEM);
}

TEST_F(ZORPointInteractMapInventoryTest, ALeftReleaseOnAHotSpotUsesTheItemInUse) {
  // Nothing under the cursor: the release is left alone.
  const std::string item = Select(0);
  // No hot spot is picked yet, so the item has no object; the release must stay available to
  // others.
  InInventory(200, {ZORInputPolicy::LEFT_RELEASED});
  EXPECT_TRUE(L().policy.Has(ZORInputPolicy::LEFT_RELEASED));
  EXPECT_EQ(map.GetCurrentAction(), 0);

  map.picked = 0;
  // A step without buttons makes the door the tracked hot spot before the release asks for it.
  InInventory(200);
  InInventory(200, {ZORInputPolicy::LEFT_RELEASED});
  EXPECT_FALSE(L().policy.Has(ZORInputPolicy::LEFT_RELEASED));
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_USE);
  EXPECT_EQ(map.GetCurrentObjectName(), kDoor);
  EXPECT_EQ(map.GetUseInvName(), item);
  EXPECT_NE(Bag().GetCloseRequest(), 0);
  // The name is the map's own: the strip may lose the item meanwhile.
  Bag().RemoveItem(item.c_str());
  EXPECT_EQ(map.GetUseInvName(), item);
}

TEST_F(ZORPointInteractMapInventoryTest, TheMenusTakeTheirPendingClicksAndTheMouseWithTheMap) {
  // A click on the strip is carried out in the map's step.
  Bag().SetCurrent(0);
  Bag().RequestUseClick();
  InInventory(50);
  EXPECT_EQ(Bag().GetPendingClick(), 0);

  ZORSpeechMenu& menu = *L().GetSpeechMenu();
  // The inventory is closed before the speech menu is opened.
  Bag().Close();
  menu.AddSpeechItem("ask", -1, 0);
  menu.AddSpeechItem("exit_menu", -1, 0);
  ASSERT_TRUE(menu.TryOpen());
  menu.SetCurrent(0);
  menu.RequestChooseClick();
  Step(300, 400, {}, ZOR_PLAYER_MODE_SPEECH_MENU);
  // The map's step passes the click on, and the menu's own update then makes it the chosen entry.
  menu.Update(0, 0.05f);
  EXPECT_TRUE(menu.IsChosen("ask"));

  // Deactivating the map gives both menus back to the buttons, and activating it hands them to the
  // mouse again, whether or not they are open.
  map.Deactivate();
  EXPECT_EQ(Bag().GetMouseControl(), 0);
  EXPECT_EQ(menu.GetMouseControl(), 0);
  map.Activate();
  EXPECT_EQ(Bag().GetMouseControl(), 1);
  EXPECT_EQ(menu.GetMouseControl(), 1);
}

TEST_F(ZORPointInteractMapInventoryTest, TheHighlightedItemPutsItsActionsIntoTheGamesMap) {
  // The inventory offers its actions to the map owned by the logic, so this test uses that one and
  // not the fixture's.
  L().UsePointInteractMap();
  ZORInteractMapBase& own = *L().GetInteractMap();
  Bag().SetCurrent(0);
  own.Update(ZOR_PLAYER_MODE_INVENTORY, 0.05f);
  ASSERT_EQ(own.GetNumActions(), 2);
  EXPECT_EQ(own.GetActionAt(0).m_actionID, ZOR_BM_ACTION_EXAMINE);
  EXPECT_EQ(own.GetActionAt(1).m_actionID, ZOR_BM_ACTION_POP_IN);
  EXPECT_TRUE(own.AreActionsAvailable());
  // Nothing highlighted: nothing to offer, the strip still takes clicks.
  Bag().ClearCurrent();
  own.Update(ZOR_PLAYER_MODE_INVENTORY, 0.05f);
  EXPECT_EQ(own.GetNumActions(), 0);
  EXPECT_TRUE(own.AreActionsAvailable());
}

}  // namespace
