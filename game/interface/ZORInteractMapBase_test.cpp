/*
 * Checks the interact map base against a small game world holding a player, "hero", and a scripted
 * object, "door". RecordingMap logs the hooks the base calls, so tests can compare their order,
 * and lets a test decide what the input step returns. MenuMap covers the branch that needs a
 * point-and-click map. The fixture starts a chapter and runs one step before each test, which
 * gives commits a player mode and the stare a body. Fatal reports are tested both ways: thrown, to
 * compare the text, and returning, to see what state the refused call leaves behind.
 */
#include "game/interface/ZORInteractMapBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/characters/ZORSimpleActor.h"
#include "game/interface/ZORInteractTestHelpers.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicCore.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPlayer.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

// A map that records the base's calls into its slots and answers the
// input step as the test says.
class RecordingMap final : public ZORInteractMapBase {
 public:
  using ZORInteractMapBase::ZORInteractMapBase;

  std::int32_t UpdateInput() override {
    calls.emplace_back("input");
    // Calling an empty std::function would throw, so a test that sets no input gets 0, meaning
    // nothing was committed or consumed.
    return input ? input() : 0;
  }
  bool IsUsingInventoryItem() const override { return usingItem; }
  void PreUpdate() override { calls.emplace_back("pre"); }
  void OnActionsCleared() override { calls.emplace_back("cleared"); }
  void OnInteractableAdded(bool select) override { calls.emplace_back(select ? "added 1" : "added 0"); }
  void PopulateFreeRoaming(const char* const* name) override { Record("free roaming", name); }
  void PopulateIndisposed(const char* const* name) override { Record("indisposed", name); }
  void PopulateInScene(const char* const* name) override { Record("in scene", name); }
  void PopulateStatic(const char* const* name) override { Record("static", name); }
  void PopulateInventory(const char* const* name) override { Record("inventory", name); }
  void PopulateHeavyProp(const char* const* name) override { Record("heavy prop", name); }
  void PopulateSpeechMenu(const char* const* name) override { Record("speech menu", name); }
  void PopulateScreen(const char* const* name) override { Record("screen", name); }

  // Writes the protected name directly, so a test can name an object whether or not it has a hot
  // spot.
  void SetObject(const char* name) { m_currentObjectName = name; }
  void SetAvailable() { m_actionsAvailable = 1; }

  Strings calls;
  std::function<std::int32_t()> input;
  bool usingItem = false;

 private:
  void Record(const char* filling, const char* const* name) {
    // Reads the name through the pointer SelectMode passes. A null name is logged as "-", since a
    // std::string cannot be built from null; with "door" current, free roaming gives "free roaming
    // door".
    calls.emplace_back(std::string(filling) + " " + (*name ? *name : "-"));
  }
};

// The point-and-click map, whose open action menu keeps the current hot spot;
// the first hot spot is under the cursor.
class MenuMap final : public ZORPointInteractMap {
 public:
  std::int32_t FindPickedInteractable() const override { return 0; }
  // No actions: the hot spot is what these tests follow.
  void PopulateFreeRoaming(const char* const* /*objectName*/) override {}
};

// Lists all four positions as id/image, the unused ones included: GetActionAt checks against the
// table size and not the number offered, so an empty position reads "0/0".
std::string ActionSlots(const ZORInteractMapBase& map) {
  std::string text;
  for (std::uint32_t i = 0; i < ZOR_NUM_ACTIONS; ++i) {
    const ZORButtonMapAction& action = map.GetActionAt(i);
    if (!text.empty()) text += " ";
    text += std::to_string(action.m_actionID) + "/" + std::to_string(action.m_imageID);
  }
  return text;
}

// The names as handles: one pointer per distinct name, as the logic hands them.
using ZORInteractTestHelpers::kDoor;
using ZORInteractTestHelpers::kLamp;

// Both names share one handle, so the pointer lookup in IndexOfCurrent can match it. The record
// holds the pointer, so the string must outlive its use. Only x varies, which lets a stare
// position tell which hot spot was chosen.
ZORInteractable SpotAt(const char* name, float x) {
  ZORInteractable record;
  record.m_objectName = name;
  record.m_stateName = name;
  record.m_position = XQVector3(x, 1.0f, 2.0f);
  return record;
}

class ZORInteractMapBaseTest : public ::testing::Test {
 protected:
  // The body runs once the members are built. The player's process id is set first, then the
  // chapter is requested, begun and stepped once; the commit test relies on the free roaming mode
  // this leaves the player in.
  ZORInteractMapBaseTest() {
    w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
    L().StartChapter("newyork", "c1_start", "newyork_set1");
    L().BeginRequestedChapter();
    L().Run(0.05f, true);
  }

  GameLogicWorldLogic& L() { return w.Logic(); }
  ZORLogicObjectActorPlayer& Player() { return *w.Core().GetPlayerActor(); }
  // Null if the player's graphic object is of another type, so the stare test asserts it before
  // use.
  ZORSimpleActor* Body() { return dynamic_cast<ZORSimpleActor*>(Player().GetGraphicObject()); }

  // Declared ahead of the world, so it is in place while the world is built and goes away after
  // it.
  ScopedThrowingFatalReporter reporter;
  // The door's variables cover the cases of ReadActionsFromVariable: two well-formed pairs, an
  // integer array of three, a pair of floats, and a well-formed pair whose action id, -4, is
  // outside the table.
  GameLogicWorld w{GameObjectBlock("hero",
                                   "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                                   "\tB:\tis_static_mode = FALSE\r\n") +
                       GameObjectBlock("door",
                                       "\tI[2]:\tbutton_map_action\r\n\t\t[0] = 11\r\n\t\t[1] = -1\r\n"
                                       "\tI[2]:\tbutton_map_examine\r\n\t\t[0] = 1\r\n\t\t[1] = 5\r\n"
                                       "\tI[3]:\tbutton_map_special_1\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n"
                                       "\t\t[2] = 3\r\n"
                                       "\tF[2]:\tbutton_map_special_2\r\n\t\t[0] = 1.0\r\n\t\t[1] = 2.0\r\n"
                                       "\tI[2]:\tbutton_map_bad\r\n\t\t[0] = -4\r\n\t\t[1] = 2\r\n"),
                   {{"hero", ZOR_LOBTYPE_PLAYER}}};
  // Declared last because it takes the address of the world's logic; it is also destroyed before
  // that logic.
  RecordingMap map{&w.Logic()};
};

TEST_F(ZORInteractMapBaseTest, AFullMapReplacesOnlyItsFirstLowestByAStrictlyHigherPriority) {
  // Each case lists id and image pairs in the order offered, then the four positions expected. An
  // image of -1 comes out as the action's own id, hence "2/2".
  struct Case {
    std::vector<std::pair<std::int32_t, std::int32_t>> added;
    const char* actions;
  };
  const Case cases[] = {
      // 15 (81) is the lowest of 2, 1, 15, 12: the jump (190) takes its place.
      {{{2, -1}, {1, -1}, {15, -1}, {12, -1}, {8, -1}}, "2/2 1/1 8/8 12/12"},
      // Turning anti-clockwise (10) ranks below all four: nothing changes.
      {{{2, -1}, {1, -1}, {15, -1}, {12, -1}, {20, -1}}, "2/2 1/1 15/15 12/12"},
      // The two ledge moves tie (180): 18 (200) replaces the first of them.
      {{{6, -1}, {7, -1}, {8, -1}, {10, -1}, {18, -1}}, "6/6 7/7 8/8 18/18"},
      {{{6, -1}, {7, -1}, {8, -1}, {18, -1}, {10, -1}}, "6/6 7/7 8/8 18/18"},
      // A present id keeps its first image; 0 is ignored; below four in order.
      {{{12, 3}, {0, 4}, {12, 9}, {5, 7}}, "12/3 5/7 0/0 0/0"},
  };
  for (const Case& c : cases) {
    map.ResetActions();
    for (const auto& [action, image] : c.added) map.AddAction(action, image);
    EXPECT_EQ(ActionSlots(map), c.actions);
  }
}

TEST_F(ZORInteractMapBaseTest, AnActionIdOutsideTheTableAddsNothing) {
  // -1 and 26 are the nearest ids outside 0..25; the other two lie further out. Action 2 is
  // offered first, to show that a refusal leaves an existing entry as it was.
  for (const std::int32_t id : {-3, -1, 26, 1000}) {
    map.ResetActions();
    map.AddAction(2, -1);
    EXPECT_EQ(QyFatalTextOf([&] { map.AddAction(id, 1); }),
              "Assert failure: (actionID < ZOR_BM_ACTION_NUMBER_OF)");
    // Lives for one pass of the loop, so the next id meets the throwing reporter again. With the
    // report returning, AddAction runs on to its own check of the refused id.
    ScopedReturningReporter returning;
    map.AddAction(id, 1);
    EXPECT_EQ(map.GetNumActions(), 1) << id;
    EXPECT_EQ(ActionSlots(map), "2/2 0/0 0/0 0/0") << id;
  }
}

TEST_F(ZORInteractMapBaseTest, ActionVariablesAreIntegerPairs) {
  map.ReadActionsFromVariable("door", "button_map_action");
  map.ReadActionsFromVariable("door", "button_map_examine");
  // A missing variable and an unknown object are both passed over without a report; with the
  // throwing reporter in place, a fatal here would end the test.
  map.ReadActionsFromVariable("door", "button_map_missing");
  map.ReadActionsFromVariable("nobody", "button_map_action");
  EXPECT_EQ(ActionSlots(map), "11/11 1/5 0/0 0/0");
  EXPECT_EQ(QyFatalTextOf([&] { map.ReadActionsFromVariable("door", "button_map_special_1"); }),
            "Variable 'door.button_map_special_1' must be an integer array with 2 elements");
  EXPECT_EQ(QyFatalTextOf([&] { map.ReadActionsFromVariable("door", "button_map_special_2"); }),
            "Variable 'door.button_map_special_2' must be an integer array with 2 elements");
  EXPECT_EQ(QyFatalTextOf([&] { map.ReadActionsFromVariable("door", "button_map_bad"); }),
            "Assert failure: (actionID < ZOR_BM_ACTION_NUMBER_OF)");
  // When the reporter returns, nothing of a refused variable is read.
  ScopedReturningReporter returning;
  map.ReadActionsFromVariable("door", "button_map_special_1");
  map.ReadActionsFromVariable("door", "button_map_special_2");
  map.ReadActionsFromVariable("door", "button_map_bad");
  EXPECT_EQ(ActionSlots(map), "11/11 1/5 0/0 0/0");
  // One message for each refused variable: two for the wrong shape and one from the action id
  // check.
  EXPECT_EQ(ScopedReturningReporter::Messages().size(), 3u);
}

TEST_F(ZORInteractMapBaseTest, OneCommitPerStepAndAHeldActionNeverUsesItUp) {
  map.AddAction(12, -1);
  // Action 18 is the held one and carries its own image, 4, so its record can be told from the
  // others, whose image equals their id.
  map.AddAction(18, 4);
  map.AddAction(2, -1);
  // Nothing is recorded while no actions are available.
  EXPECT_EQ(map.CommitActionAt(0), 0);
  EXPECT_EQ(map.GetCurrentAction(), 0);
  EXPECT_TRUE(map.IsReady());
  EXPECT_EQ(map.CommitAction(nullptr), 0);

  map.SetAvailable();
  // A held action is recorded without using up the step.
  EXPECT_EQ(map.CommitActionAt(1), 0);
  EXPECT_EQ(map.GetRecordedAction(), (ZORButtonMapAction{18, 4}));
  EXPECT_TRUE(map.IsReady());
  // Still 0 because the held branch does not store the player's mode.
  EXPECT_EQ(map.GetRecordedMode(), 0);
  // The first one-shot commit of the step is recorded with the player's mode...
  EXPECT_EQ(map.CommitActionAt(0), 1);
  EXPECT_EQ(map.GetRecordedAction(), (ZORButtonMapAction{12, 12}));
  EXPECT_FALSE(map.IsReady());
  EXPECT_EQ(map.GetRecordedMode(), ZOR_PLAYER_MODE_FREE_ROAMING);
  EXPECT_EQ(map.GetInteractionKind(), ZORInteractMapBase::KIND_INTERACT);
  // ...a second one is not.
  EXPECT_EQ(map.CommitActionAt(2), 0);
  EXPECT_EQ(map.GetRecordedAction(), (ZORButtonMapAction{12, 12}));
  // The next step accepts one again.
  map.ResetRecorded();
  EXPECT_EQ(map.CommitActionAt(2), 1);
  EXPECT_EQ(map.GetRecordedAction(), (ZORButtonMapAction{2, 2}));

  EXPECT_EQ(QyFatalTextOf([&] { map.CommitActionAt(4); }), "Assert failure: (idx < ZOR_NUM_ACTIONS)");
  EXPECT_EQ(QyFatalTextOf([&] { map.GetActionAt(4); }), "Assert failure: (index < ZOR_NUM_ACTIONS)");
  ScopedReturningReporter returning;
  // Past the throwing case, a refused index reads the shared empty action instead of memory beyond
  // the array.
  EXPECT_EQ(map.GetActionAt(7), ZORButtonMapAction{});
}

TEST_F(ZORInteractMapBaseTest, ACommitWithoutAPlayerModeIsFatal) {
  map.AddAction(12, -1);
  map.SetAvailable();
  {
    // The mode is set under a returning reporter whose scope ends here, because QyFatalTextOf
    // below needs the throwing one back.
    ScopedReturningReporter returning;
    Player().SetPlayerLogicMode(ZOR_PLAYER_MODE_UNDEFINED);
  }
  ASSERT_EQ(L().GetPlayerLogicMode(), ZOR_PLAYER_MODE_UNDEFINED);
  EXPECT_EQ(QyFatalTextOf([&] { map.CommitActionAt(0); }),
            "Assert failure: (playerLogicMode != ZOR_PLAYER_MODE_UNDEFINED)");
  ScopedReturningReporter returning;
  EXPECT_EQ(map.CommitActionAt(0), 0);
  // The refusal comes before anything is written, so the record still holds no action.
  EXPECT_EQ(map.GetCurrentAction(), 0);
}

TEST_F(ZORInteractMapBaseTest, TheInteractionKindFollowsTheActionModeAndItemInUse) {
  // Kinds by action id: in free roaming, in the inventory, with an item in use.
  const char* const kinds[ZOR_BM_ACTION_NUMBER_OF] = {
      "000", "131", "122", "222", "222", "111", "000", "000", "000", "111", "000", "111", "111",
      "000", "000", "122", "000", "000", "000", "111", "111", "000", "111", "111", "111", "000",
  };
  map.SetAvailable();
  for (std::int32_t id = 0; id < ZOR_BM_ACTION_NUMBER_OF; ++id) {
    std::string got;
    for (const std::int32_t mode :
         {std::int32_t{ZOR_PLAYER_MODE_FREE_ROAMING}, std::int32_t{ZOR_PLAYER_MODE_INVENTORY}, -1}) {
      // -1 is this test's own mark for the item case and is never given to the player, who is put
      // in free roaming instead.
      map.usingItem = mode == -1;
      Player().SetPlayerLogicMode(mode == -1 ? ZOR_PLAYER_MODE_FREE_ROAMING : mode);
      // Without this the first one-shot commit would use up the step and the later modes would be
      // refused.
      map.ResetRecorded();
      ZORButtonMapAction action;
      action.Set(id, -1);
      map.CommitAction(&action);
      got += std::to_string(map.GetInteractionKind());
    }
    EXPECT_EQ(got, kinds[id]) << "action " << id;
  }
  // An id the table does not know (only a test can put one there) is kind 0.
  map.SetCurrentAction(-2);
  EXPECT_EQ(QyFatalTextOf([&] { map.ClassifyAction(); }), "Assert failure: (false)");
  // Holds even though the report threw, because ClassifyAction stores the kind before reporting.
  EXPECT_EQ(map.GetInteractionKind(), 0);
}

TEST_F(ZORInteractMapBaseTest, TheMapHoldsAtMost128HotSpots) {
  for (int i = 0; i < ZORInteractMapBase::kMaxInteractables; ++i)
    map.AddInteractable(SpotAt(kDoor, 1.0f), i == 0);
  EXPECT_EQ(map.calls.front(), "added 1");
  EXPECT_EQ(map.calls.back(), "added 0");
  // Taken before the refused add, so the comparison below shows that OnInteractableAdded was not
  // called for it.
  const std::size_t calls = map.calls.size();
  EXPECT_EQ(QyFatalTextOf([&] { map.AddInteractable(SpotAt(kLamp, 2.0f), false); }),
            "Already have maximum interactable objects in InteractMap");
  EXPECT_EQ(map.GetNumInteractables(), 128);
  EXPECT_EQ(map.calls.size(), calls);
  EXPECT_EQ(map.GetInteractable(127).m_stateName, kDoor);
  EXPECT_EQ(QyFatalTextOf([&] { map.GetInteractable(128); }),
            "Assert failure: (XQint32(index) < m_numInteractables && XQint32(index) >= 0)");
  // Only the count is tested afterwards: at 0 even index 0 is refused, though the array is not
  // wiped.
  map.Reset();
  EXPECT_EQ(map.GetNumInteractables(), 0);
  EXPECT_EQ(QyFatalTextOf([&] { map.GetInteractable(0); }),
            "Assert failure: (XQint32(index) < m_numInteractables && XQint32(index) >= 0)");
}

TEST_F(ZORInteractMapBaseTest, UpdateFillsByModeAndTurnsTheHeadToTheCurrentHotSpot) {
  map.AddInteractable(SpotAt(kLamp, 4.0f), false);
  map.AddInteractable(SpotAt(kDoor, 7.0f), false);
  map.SetObject(kDoor);
  // Drops the two "added" entries, so the list compared below holds just the calls made by Update.
  map.calls.clear();
  map.input = [] { return 1; };
  EXPECT_TRUE(map.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f));
  // The order matters: the actions must be offered before the input step can choose among them.
  EXPECT_EQ(map.calls, (Strings{"pre", "free roaming door", "input"}));
  EXPECT_TRUE(map.WasUpdated());
  // The door was added second, so its index is 1; the lamp at index 0 has another handle.
  EXPECT_EQ(map.GetSelected(), 1);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "door");
  EXPECT_EQ(map.GetCurrentInteractableName(), kDoor);
  ASSERT_NE(Body(), nullptr);
  EXPECT_TRUE(Body()->IsStaring());
  // 7 is the door's own x: this map supplies no look point, so SetSelected falls back to the
  // record's position.
  EXPECT_EQ(Body()->GetStarePosition().x, 7.0f);
  EXPECT_EQ(Body()->GetStareTime(), 0.25f);

  // In scene: no selection wanted, the current hot spot is cleared and the
  // head let go.
  map.calls.clear();
  // An empty input makes the step return 0, so Update gives false below.
  map.input = nullptr;
  EXPECT_FALSE(map.Update(ZOR_PLAYER_MODE_IN_SCENE, 0.05f));
  EXPECT_EQ(map.calls, (Strings{"pre", "in scene door", "input"}));
  EXPECT_EQ(map.GetSelected(), -1);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "");
  EXPECT_EQ(map.GetCurrentInteractableName(), nullptr);
  EXPECT_EQ(Body()->GetStareMode(), ZOR_STARE_BLENDING_OUT);
  EXPECT_FALSE(map.IsMenuMode());

  // Without a current object nothing is selected.
  map.Update(ZOR_PLAYER_MODE_STATIC, 0.05f);
  EXPECT_EQ(map.GetSelected(), 1);
  EXPECT_NE(Body()->GetStareMode(), ZOR_STARE_BLENDING_OUT);
  // The hot spots stay in the map; losing the current name is enough to end the selection.
  map.SetObject(nullptr);
  map.Update(ZOR_PLAYER_MODE_STATIC, 0.05f);
  EXPECT_EQ(map.GetSelected(), -1);
  EXPECT_EQ(Body()->GetStareMode(), ZOR_STARE_BLENDING_OUT);
}

TEST_F(ZORInteractMapBaseTest, UpdateGivesTheMenuModesAndRefusesAnUnknownMode) {
  struct Case {
    std::int32_t mode;
    const char* filling;
    bool menu;
  };
  const Case cases[] = {
      {1, "free roaming", false}, {2, "indisposed", false}, {3, "in scene", false},   {4, "static", false},
      {5, "inventory", true},     {6, "heavy prop", false}, {7, "speech menu", true}, {8, "screen", true},
      {9, "screen", true},        {10, "screen", true},
  };
  for (const Case& c : cases) {
    map.calls.clear();
    map.Update(c.mode, 0.05f);
    // The three calls are the pre-step, one filling and the input, so index 1 is the filling. No
    // object is set, which gives the " -" ending.
    ASSERT_EQ(map.calls.size(), 3u);
    EXPECT_EQ(map.calls[1], std::string(c.filling) + " -");
    EXPECT_EQ(map.IsMenuMode(), c.menu) << c.mode;
    EXPECT_EQ(map.GetPlayerLogicMode(), c.mode);
  }
  // 11 and 0 lie just outside the accepted range 1..10.
  for (const std::int32_t mode : {11, 0, -1}) {
    EXPECT_EQ(QyFatalTextOf([&] { map.Update(mode, 0.05f); }),
              "Illegal player-logic-mode " + std::to_string(mode) + " running Button Map");
  }
}

TEST_F(ZORInteractMapBaseTest, AnOpenActionMenuKeepsTheCurrentHotSpot) {
  // Built without a logic, so it finds one through the logic objects' module when it needs the
  // player.
  MenuMap menuMap;
  menuMap.AddInteractable(SpotAt(kDoor, 3.0f), false);
  menuMap.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f);
  EXPECT_STREQ(menuMap.GetCurrentDisplayName(), "door");
  EXPECT_EQ(menuMap.GetSelected(), 0);
  menuMap.SetMenuOpen(true);
  menuMap.Update(ZOR_PLAYER_MODE_FREE_ROAMING, 0.05f);
  EXPECT_STREQ(menuMap.GetCurrentDisplayName(), "door");
  // The open menu branch reaches StopSelecting without ClearCurrent, so the name above stays while
  // the selection goes.
  EXPECT_EQ(menuMap.GetSelected(), -1);
  menuMap.SetMenuOpen(false);
  // The speech menu mode wants no selection, so ClearCurrent runs and the name goes too, with the
  // action menu now closed.
  menuMap.Update(ZOR_PLAYER_MODE_SPEECH_MENU, 0.05f);
  EXPECT_STREQ(menuMap.GetCurrentDisplayName(), "");
}

TEST_F(ZORInteractMapBaseTest, SetCurrentTakesAHotSpotOnceAndResetStateClearsEverything) {
  map.AddInteractable(SpotAt(kDoor, 3.0f), false);
  // Kept in a named string because the record stores just the pointer. It differs from the first
  // handle in both address and letter case.
  const std::string sameName = "DOOR";
  ZORInteractable other = SpotAt(sameName.c_str(), 5.0f);
  other.m_objectName = "Front door";
  map.AddInteractable(other, false);
  map.SetCurrent(0);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "door");
  // The same state name in other letter case changes nothing.
  map.SetCurrent(1);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "door");
  // Forgetting the current name lifts the early return in SetCurrent, so the second hot spot can
  // now be taken. Its separate display name shows which record was read.
  map.ClearCurrent();
  map.SetCurrent(1);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "Front door");

  map.SetObject(kDoor);
  map.AddAction(2, -1);
  // Gives ResetState a live selection to clear, next to the offered action and the current name
  // set above.
  map.SetSelected(0);
  map.ResetState();
  EXPECT_EQ(map.GetNumInteractables(), 0);
  EXPECT_EQ(map.GetNumActions(), 0);
  EXPECT_EQ(map.GetSelected(), -1);
  EXPECT_EQ(map.GetCurrentObjectName(), nullptr);
  EXPECT_STREQ(map.GetCurrentDisplayName(), "");
  EXPECT_FALSE(map.AreActionsAvailable());
  EXPECT_EQ(ActionSlots(map), "0/0 0/0 0/0 0/0");
}

TEST_F(ZORInteractMapBaseTest, ConstructionNeedsTheLogic) {
  // The expected text holds the constructor's parameter name, so renaming that parameter means
  // changing this string too.
  EXPECT_EQ(QyFatalTextOf([] { RecordingMap orphan(nullptr); }), "Assert failure: (ptrLogicModule)");
}

}  // namespace
