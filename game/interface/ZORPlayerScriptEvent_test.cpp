/*
 * Drives the player script event through a real game logic and point map. The fixture stands at a
 * door with walking turned off, so an action made through Act is carried out in the same call and
 * Trigger can be tested right after it. The event is a singleton that outlives each test, so the
 * fixture resets it both before and after. The tests cover the snapshot and its reset, an item
 * used on the door, the inventory's highlighted and selected icons, and a missing player alias.
 */
#include "game/interface/ZORPlayerScriptEvent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInteractTestHelpers.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"

namespace {

using ZORInteractTestHelpers::kDoor;
const char* const kItems[] = {"key", "map", "coin", "lamp"};

// The items of the inventory "bag", all held.
std::string InventoryFlags() {
  // For "key" this adds the line "inventory_bag_key = TRUE", typed as B, to the "global" block of
  // the world.
  std::string flags;
  for (const char* item : kItems) flags += std::string("\tB:\tinventory_bag_") + item + " = TRUE\r\n";
  return flags;
}

using ZORInteractTestHelpers::Spot;

// The game logic on the point map, with "player" naming the hero.
class ZORPlayerScriptEventTest : public ::testing::Test {
 protected:
  ZORPlayerScriptEventTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    // A snapshot left waiting by an earlier test would make the next Trigger return at once.
    Event().Reset(0);
    w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);
    w.Logic().StartChapter("newyork", "c1_start", "newyork_set1");
    w.Logic().BeginRequestedChapter();
    w.Logic().Run(0.05f, true);
    w.Core().GetAliasManager()->SetAlias("player", "hero");
    w.Logic().UsePointInteractMap();
    Map().AddInteractable(Spot(kDoor), false);
    Map().SetCurrentName(0);
    // Copies the spot's route setting into the map, so that GoToAction performs the action instead
    // of starting a route.
    Map().PrepareTarget(0);  // no walk first
    Map().SetActionsAvailable(true);
  }
  // The body runs before the member w is destroyed, so Reset can still reach the map.
  ~ZORPlayerScriptEventTest() override { Event().Reset(0); }

  static ZORPlayerScriptEvent& Event() { return ZORPlayerScriptEvent::Instance(); }
  ZORPointInteractMap& Map() { return *w.Logic().GetPointInteractMap(); }
  // The target is the map's current name at the time of the call, here the door set by the
  // constructor.
  void Act(std::int32_t actionID) {
    ZORButtonMapAction action;
    action.Set(actionID, -1);
    Map().DoActionForCurrent(&action);
  }

  // Declared before the world, so it is in place while the world is built and is destroyed after
  // it.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{
      GameObjectBlock("hero",
                      "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                      "\tB:\tis_static_mode = FALSE\r\n") +
          GameObjectBlock("global", InventoryFlags()) +
          GameObjectBlock("inv_icon_text",
                          "\tI:\tkey = 1\r\n\tI:\tmap = 1\r\n\tI:\tcoin = 1\r\n\tI:\tlamp = 1\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}}};
  // Takes w.Core(), so it has to be declared after w.
  InterfaceTexts texts{w.Core(), u"1 Item\r\n"};
};

TEST_F(ZORPlayerScriptEventTest, ATriggerKeepsASnapshotOfTheMapUntilReset) {
  Act(ZOR_BM_ACTION_EXAMINE);
  Event().Trigger();
  ASSERT_TRUE(Event().IsWaiting());
  EXPECT_EQ(Event().GetActionId(), ZOR_BM_ACTION_EXAMINE);
  EXPECT_EQ(Event().GetMode(), ZOR_PLAYER_MODE_FREE_ROAMING);
  EXPECT_EQ(Event().GetInteractionKind(), ZORInteractMapBase::KIND_INTERACT);
  EXPECT_STREQ(Event().GetInteractorName(), "hero");
  EXPECT_STREQ(Event().GetObjectName(), "door");
  EXPECT_EQ(Event().GetItemName(), nullptr);
  EXPECT_EQ(Event().GetSelectedItemName(), nullptr);
  // The map's interaction is cleared; it is seen by no object.
  EXPECT_EQ(Map().GetCurrentObjectName(), nullptr);
  EXPECT_FALSE(Event().ObjectsSeen(5));

  // A second trigger while it waits keeps the first snapshot.
  Map().ResetRecorded();
  Act(ZOR_BM_ACTION_OPEN_DOOR);
  Event().Trigger();
  // The map was freed for the second action, so it is the waiting event alone that keeps the first
  // one.
  EXPECT_EQ(Event().GetActionId(), ZOR_BM_ACTION_EXAMINE);

  // Reset(1) clears only what a script booked; Reset(0) always, and the map
  // takes the next action.
  Event().Reset(1);
  // The booking is clear, so Reset(1) returns before it touches the event or the map.
  EXPECT_TRUE(Event().IsWaiting());
  Event().SetBooked(true);
  Event().Reset(1);
  EXPECT_FALSE(Event().IsWaiting());
  EXPECT_EQ(Event().GetActionId(), 0);
  // The reset drops the booking as well; a further Reset(1) would do nothing until a script books
  // again.
  EXPECT_FALSE(Event().IsBooked());
  EXPECT_TRUE(Map().IsReady());
  // No new action is needed for this trigger: the interactor comes from the alias, so the null
  // name below is the work of Reset(0).
  Event().Trigger();
  Event().Reset(0);
  EXPECT_FALSE(Event().IsWaiting());
  EXPECT_EQ(Event().GetInteractorName(), nullptr);
}

TEST_F(ZORPlayerScriptEventTest, AnItemUsedOnAHotSpotIsTheEventsItem) {
  w.Logic().GetInventoryManager()->CreateInventory("bag");
  w.Logic().GetInventoryManager()->SetCurrentInventory("bag");
  // The door is current and no walk is wanted, so the use is committed inside this call.
  Map().UseSelectedItem("key");
  ASSERT_TRUE(Map().IsUsingInventoryItem());
  Event().Trigger();
  EXPECT_EQ(Event().GetActionId(), ZOR_BM_ACTION_USE);
  EXPECT_EQ(Event().GetInteractionKind(), ZORInteractMapBase::KIND_USE_WITH);
  EXPECT_STREQ(Event().GetObjectName(), "door");
  // This is the name that Trigger copied from the map before clearing it; the check on the map
  // below shows that the original is gone.
  EXPECT_STREQ(Event().GetItemName(), "key");
  EXPECT_EQ(Event().GetSelectedItemName(), nullptr);
  EXPECT_FALSE(Map().IsUsingInventoryItem());
}

TEST_F(ZORPlayerScriptEventTest, InTheInventoryTheHighlightedAndTheSelectedItemsAreTheEvents) {
  ZORInventoryManager& inventories = *w.Logic().GetInventoryManager();
  inventories.CreateInventory("bag");
  ZORInventory& bag = *inventories.SetCurrentInventory("bag");
  for (const char* item : kItems) bag.DeclareItem(item);
  ASSERT_EQ(bag.GetIcons().GetCount(), 4);
  ASSERT_TRUE(bag.TryOpen());
  w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_INVENTORY);
  // Names are read by icon index, so the test does not depend on the order in which the bag keeps
  // its items.
  const auto name = [&](std::int32_t i) { return std::string(bag.GetIcons().GetRecord(i)->GetNameCopy()); };

  // Icon 3 highlighted, nothing selected.
  bag.SetCurrent(3);
  Act(ZOR_BM_ACTION_EXAMINE);
  Event().Trigger();
  EXPECT_EQ(Event().GetMode(), ZOR_PLAYER_MODE_INVENTORY);
  EXPECT_EQ(Event().GetItemName(), name(3));
  EXPECT_EQ(Event().GetSelectedItemName(), nullptr);
  Event().Reset(0);

  // Icon 1 selected, icon 2 highlighted: combining the two.
  bag.SetCurrent(1);
  bag.Update(4, 0.05f);
  // The selection must exist before the highlight moves on, or the two names checked below could
  // not differ.
  ASSERT_NE(bag.GetSelection(), nullptr);
  bag.SetCurrent(2);
  Act(ZOR_BM_ACTION_COMBINE);
  Event().Trigger();
  EXPECT_EQ(Event().GetItemName(), name(2));
  EXPECT_EQ(Event().GetSelectedItemName(), name(1));
  Event().Reset(0);

  // Nothing highlighted: an item in use on a hot spot stands for the item.
  bag.ClearCurrent();
  Map().UseSelectedItem("key");
  Event().Trigger();
  EXPECT_STREQ(Event().GetItemName(), "key");
  // Reset(0) clears the event but not the bag, so icon 1 is still selected from the step before.
  EXPECT_EQ(Event().GetSelectedItemName(), name(1));
}

TEST_F(ZORPlayerScriptEventTest, AnUnknownPlayerIsFatal) {
  w.Core().GetAliasManager()->RemoveAlias("player");
  // With the alias removed ResolveName leaves the name null, and Trigger reports that before it
  // clears the map's interaction.
  EXPECT_EQ(QyFatalTextOf([] { Event().Trigger(); }),
            "Unable to find current 'player' getting current interactor");
}

}  // namespace
