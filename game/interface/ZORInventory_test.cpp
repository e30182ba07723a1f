/*
 * Drives the inventory, its manager and its view together in a small game world with a real GUI
 * event system, and checks what reaches the listeners. The fixture makes one inventory, "bag",
 * makes it current and listens to the view's signals. The tests then call the manager as scripts
 * do, step the inventory with numbered requests, or send messages to the view's slots. Fatal
 * reports are caught as texts and compared. Strip order matters throughout, since items are
 * addressed by their index from the front.
 */
#include "game/interface/ZORInventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/interface/MessageLinear.h"
#include "game/interface/ZORButtonMapAction.h"
#include "game/interface/ZORCursorPick.h"
#include "game/interface/ZORFlashingIcon.h"
#include "game/interface/ZORIconMenuRecord.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORInventoryUI.h"
#include "game/interface/ZORLinearButtonMenu.h"
#include "game/interface/ZORPlayerScriptEvent.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORPlayerLogicMode.h"
#include "gui/EventManager.h"
#include "gui/Layer.h"
#include "gui/Slot.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

// Records each linear-menu message as "kind text".
class LinearLog final : public Gui::Slot<Gui::MessageLinear> {
 public:
  // Registering only gives the slot its name, "Test" and "linear"; nothing arrives until Listen
  // connects an owner's "ItemsMessage" to it.
  explicit LinearLog(Gui::EventManager* events) : m_events(events) { Register(events, "Test", "linear"); }
  bool Listen(const char* owner) { return m_events->ConnectSignal(owner, "ItemsMessage", "Test", "linear"); }
  void Invoke(Gui::MessageLinear& message) override {
    messages.push_back(std::to_string(message.kind) + " " + message.text.c_str());
  }
  Strings messages;

 private:
  Gui::EventManager* m_events;
};

// Answers "INV.GetMiddleArrayId" as the linear-menu control does.
class MiddleIndex final : public Gui::Slot<Gui::MessageInt> {
 public:
  explicit MiddleIndex(Gui::EventManager* events) {
    Register(events, "Test", "middle");
    events->ConnectSignal("INV", "GetMiddleArrayId", "Test", "middle");
  }
  // Writes the answer into the sender's own message, where GetMiddleArrayId reads it after Send.
  void Invoke(Gui::MessageInt& message) override { message.value = middle; }
  std::int32_t middle = 0;
};

// The items the scripts know ("key" held at the start), hot spots "door"
// (uses "key" with image 7, lists "map" without a variable) and "safe"
// ("icons" not an array), and 128 more items "i0" to "i127".
std::string InventoryData() {
  // A variable named inventory_bag_ plus the item tells whether "bag" holds that item. TRUE here
  // puts "key" into the strip as soon as it is declared; the FALSE ones below are merely declared.
  std::string global = "\tB:\tinventory_bag_key = TRUE\r\n";
  for (const char* item : {"map", "coin", "lamp", "pda_hollis"})
    global += std::string("\tB:\tinventory_bag_") + item + " = FALSE\r\n";
  // Runs to "i129", so that "i128", which is declared beyond the limit of 128, has its variable
  // too.
  for (int i = 0; i < 130; ++i) global += "\tB:\tinventory_bag_i" + std::to_string(i) + " = FALSE\r\n";
  // The numbers in "inv_icon_text" lead to the lines of the fixture's texts: lamp = 4 and "4 Lamp"
  // make the view show "Lamp".
  return GameObjectBlock("hero",
                         "\tS:\tloading_name_model = \"hero\"\r\n\tI:\tscene_status = 0\r\n"
                         "\tB:\tis_static_mode = FALSE\r\n") +
         GameObjectBlock("global", global) +
         GameObjectBlock("inv_icon_text",
                         "\tI:\tkey = 1\r\n\tI:\tmap = 2\r\n\tI:\tcoin = 3\r\n\tI:\tlamp = "
                         "4\r\n\tI:\tpda_hollis = 5\r\n") +
         GameObjectBlock("door",
                         "\tS[2]:\ticons\r\n\t\t[0] = \"map\"\r\n\t\t[1] = \"key\"\r\n\tI:\tkey = 7\r\n") +
         GameObjectBlock("safe", "\tS:\ticons = \"key\"\r\n");
}

class ZORInventoryTest : public ::testing::Test {
 protected:
  ZORInventoryTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    w.Logic().SetInterfaceGui(&gui.Root());
    Inventories().CreateInventory("bag");
    Inventories().SetCurrentInventory("bag");
    // The event is a single instance shared by the tests of a run. One left waiting by an earlier
    // test would keep TryOpen from opening the inventory.
    ZORPlayerScriptEvent::Instance().Reset(0);
    EXPECT_TRUE(items.Listen("INV"));
    EXPECT_TRUE(selected.Listen("INV", "SetSelected"));
    EXPECT_TRUE(examining.Listen("INV", "ChangeExamine"));
    // The order gives the indexes used with SetCurrentName: 0 is "door", 1 is "safe".
    for (const char* name : {"door", "safe"}) {
      ZORInteractable record;
      record.m_objectName = name;
      record.m_stateName = name;
      Map().AddInteractable(record, false);
    }
  }
  // Runs before the members are destroyed. The GUI, declared after the world, goes first, so the
  // logic has to let go of it here.
  ~ZORInventoryTest() override { w.Logic().SetInterfaceGui(nullptr); }

  ZORInventoryManager& Inventories() { return *w.Logic().GetInventoryManager(); }
  ZORInventory& Bag() { return *Inventories().FindInventory("bag"); }
  ZORInventoryUI& View() { return *w.Logic().GetInvUI(); }
  ZORInteractMapBase& Map() { return *w.Logic().GetInteractMap(); }
  std::string Items() {
    std::string names;
    for (std::int32_t i = 0; i < Bag().GetIcons().GetCount(); ++i)
      names += (names.empty() ? "" : " ") + std::string(Bag().GetIcons().GetRecord(i)->GetNameCopy());
    return names;
  }
  std::u16string ViewText() { return View().GetText().c_str() ? View().GetText().c_str() : u""; }
  // The map's actions as "id:image", sorted.
  Strings Actions() {
    Strings actions;
    // The button map places its actions on their buttons, with gaps.
    for (std::int32_t i = 0; i < ZOR_NUM_ACTIONS; ++i) {
      const ZORButtonMapAction& action = Map().GetActionAt(static_cast<std::uint32_t>(i));
      if (action.m_actionID == ZOR_BM_ACTION_NONE) continue;
      actions.push_back(std::to_string(action.m_actionID) + ":" + std::to_string(action.m_imageID));
    }
    // Sorted as text, not by number: "21:4" comes before "2:7" because '1' is less than ':'.
    // Expected lists have to be written in that order.
    std::sort(actions.begin(), actions.end());
    return actions;
  }
  // Declares key (held), map and lamp, puts map and lamp in, and opens.
  void OpenWithThreeItems() {
    // Key enters by its variable. Each added item then goes to the front, as no control answers
    // for the middle: "key", "map key", "lamp map key". So lamp is 0, map 1 and key 2 in the tests
    // that use this.
    for (const char* item : {"key", "map", "lamp"}) Inventories().RestoreItem("bag", item);
    Inventories().AddItem("bag", "map");
    Inventories().AddItem("bag", "lamp");
    ASSERT_TRUE(Bag().TryOpen());
  }

  // The order of these members matters. The reporter is there before the world is built and
  // outlives it, and the GUI comes before the icon and the slots that are constructed from it.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{InventoryData(), {{"hero", ZOR_LOBTYPE_PLAYER}}};
  InterfaceTexts texts{w.Core(), u"1 Key\r\n2 Map\r\n3 Coin\r\n4 Lamp\r\n5 Device\r\n"};
  InterfaceGui gui{{"SPEECHL_Root_Layer", "INV_Root_Layer", "TALK_Root_Layer", "FLASH_Layer"}};
  ZORFlashingIcon icon{&gui.Root()};
  LinearLog items{&gui.Root().GetEventManager()};
  RecordingSlot<Gui::MessageInt> selected{&gui.Root().GetEventManager(), "selected"};
  RecordingSlot<Gui::MessageBool> examining{&gui.Root().GetEventManager(), "examining"};
};

// Both items are declared, but only key has a TRUE variable, so only key appears in the strip.
TEST_F(ZORInventoryTest, DeclaredItemsComeBackFromTheirFlagsWithoutAFlash) {
  Inventories().RestoreItem("bag", "key");
  Inventories().RestoreItem("bag", "map");
  EXPECT_EQ(Items(), "key");
  EXPECT_FALSE(icon.IsActive());
  EXPECT_TRUE(icon.IsEnabled());
  EXPECT_TRUE(items.messages.empty());  // no refresh for a restored item
  // Declarations are numbered in the order they are made, key 0 and map 1, and are found whatever
  // the case. For the same reason "Key" below counts as declared already, and the count stays at
  // 2.
  EXPECT_EQ(Bag().FindDeclaration("MAP"), 1);
  EXPECT_EQ(QyFatalTextOf([&] { Inventories().RestoreItem("bag", "Key"); }),
            "Attempt to redeclare existing item 'Key' in Inventory 'bag'");
  EXPECT_EQ(Bag().GetNumDeclarations(), 2);
  // An item the script adds flashes and refreshes the strip.
  Inventories().AddItem("bag", "map");
  EXPECT_EQ(Items(), "map key");  // at the view's middle: the front without a control
  EXPECT_TRUE(icon.IsActive());
  EXPECT_EQ(items.messages, (Strings{"2 ", "0 map", "0 key"}));
  EXPECT_TRUE(Inventories().ContainsItem("bag", "MAP"));
  // Coin has a variable in the data but was not declared, and adding needs the declaration.
  EXPECT_EQ(QyFatalTextOf([&] { Inventories().AddItem("bag", "coin"); }),
            "Item 'coin' missing from declarations attempting add icon in Inventory 'bag'");
  Inventories().RemoveItem("bag", "key");
  EXPECT_EQ(Items(), "map");
  EXPECT_EQ(items.messages.back(), "0 map");
}

TEST_F(ZORInventoryTest, DeclarationsAndCombinationsHaveTheirLimits) {
  for (int i = 0; i < ZORInventory::ZOR_INVENTORY_MAX_DECLARATIONS; ++i)
    Bag().DeclareItem(("i" + std::to_string(i)).c_str());
  // "i0" to "i127" fill the 128 places, so "i128" is the first to be refused, and the count stays
  // at 128.
  EXPECT_EQ(QyFatalTextOf([&] { Bag().DeclareItem("i128"); }),
            "Assert failure: (m_numItemPropertyDeclarations < ZOR_INVENTORY_MAX_DECLARATIONS)");
  EXPECT_EQ(Bag().GetNumDeclarations(), 128);
  // Combination n joins item n with item n + 1. The 32 pairs therefore reach from "i0" to "i32",
  // which makes declaration 32 combinable and 33 not.
  for (int i = 0; i < ZORInventory::kMaxCombinations; ++i)
    Inventories().DeclareCombination("bag", ("i" + std::to_string(i)).c_str(),
                                     ("i" + std::to_string(i + 1)).c_str());
  EXPECT_EQ(QyFatalTextOf([&] { Bag().DeclareCombination("i40", "i41"); }),
            "Run out of slots declaring icon combination 'i40'-'i41'");
  EXPECT_EQ(Bag().GetNumCombinations(), 32);
  EXPECT_TRUE(Bag().IsDeclarationCombinable(32));
  EXPECT_FALSE(Bag().IsDeclarationCombinable(33));
  const struct {
    const char* a;
    const char* b;
    std::int32_t found;
  } cases[] = {{"i3", "i4", 3}, {"i4", "i3", 3},  {"I4", "i3", 3},
               {"i3", "I4", 3}, {"i3", "i5", -1}, {"i3", "i3", -1}};
  for (const auto& c : cases) EXPECT_EQ(Bag().FindCombination(c.a, c.b), c.found) << c.a << " " << c.b;
  // The slots are still full here, yet the missing item is what gets reported, so the items are
  // checked before a free slot is sought.
  EXPECT_EQ(QyFatalTextOf([&] { Bag().DeclareCombination("i1", "nothing"); }),
            "One of the items is missing attempting to set up combination 'i1'-'nothing' in Inventory 'bag'");
  EXPECT_EQ(QyFatalTextOf([&] { Bag().DeclareUseOnSelf("nothing"); }),
            "Attempt to set use-on-self property for non-existent item 'nothing' in Inventory 'bag'");
  Inventories().DeclareUseOnSelfItem("bag", "i7");
  EXPECT_TRUE(Bag().IsDeclarationUseOnSelf(7));
}

TEST_F(ZORInventoryTest, TheManagerHoldsTwoInventoriesAndReportsMissingOnes) {
  Inventories().CreateInventory("bag");  // there already
  // Fills the second and last place; the 2 in the texts below is this count.
  Inventories().CreateInventory("case");
  EXPECT_EQ(QyFatalTextOf([&] { Inventories().CreateInventory("third"); }),
            "Cannot create Inventory 'third' because we already have 2, which is the maximum");
  ASSERT_EQ(Inventories().GetNumInventories(), 2u);
  EXPECT_STREQ(Inventories().GetInventory(1)->GetName(), "case");
  // The order of the rows counts. The fixture made "bag" current, and it is the failed change to
  // "box" that leaves none, so that GetCurrentInventory asserts in the row after it.
  const struct {
    std::function<void()> call;
    const char* fault;
  } cases[] = {
      {[&] { Inventories().AddItem("box", "key"); },
       "Cannot find Inventory 'box' adding item 'key' (2 in list)"},
      {[&] { Inventories().RemoveItem("box", "key"); },
       "Cannot find Inventory 'box' removing item 'key' (2 in list)"},
      {[&] { Inventories().ContainsItem("box", "key"); },
       "Cannot find Inventory 'box' checking if it contains item 'key' (2 in list)"},
      {[&] { Inventories().RestoreItem("box", "key"); },
       "Cannot find Inventory 'box' restoring 'key' (2 in list)"},
      {[&] { Inventories().DeclareUseOnSelfItem("box", "key"); },
       "Cannot find Inventory 'box' declaring use-on-self item 'key' (2 in list)"},
      {[&] { Inventories().DeclareCombination("box", "key", "map"); },
       "Cannot find Inventory 'box' declaring combination 'key,map' (2 in list)"},
      {[&] { Inventories().AddItem("bag", ""); }, "Assert failure: (strlen( itemName ))"},
      {[&] { Inventories().FindInventory(""); }, "Assert failure: (strlen( inventoryName ) > 0)"},
      {[&] { Inventories().SetCurrentInventory("box"); },
       "Cannot find Inventory 'box' setting current (2 in list)"},
      {[&] { Inventories().GetCurrentInventory(); }, "Assert failure: (m_ptrCurrentInventory)"},
      {[&] { ZORInventoryManager second(&w.Logic()); }, "Assert failure: (!ms_ptrLogicModule)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf(c.call), c.fault);
}

TEST_F(ZORInventoryTest, TheInventoryOpensOnlyWhenEnabledAndNoEventIsPending) {
  Inventories().RestoreItem("bag", "key");
  Bag().SetEnabled(false);
  EXPECT_FALSE(Bag().TryOpen());
  Bag().SetEnabled(true);
  // Waiting, as after the player's interaction (the event's own raise needs an
  // interact map).
  ZORPlayerScriptEvent::Instance().XQScriptEvent::Trigger();
  EXPECT_FALSE(Bag().TryOpen());
  EXPECT_FALSE(Bag().IsOpen());
  // A refused opening leaves no trace: no items were sent and the layer did not appear.
  EXPECT_TRUE(items.messages.empty());
  EXPECT_FALSE(gui.Layer("INV_Root_Layer")->IsVisible());
  ZORPlayerScriptEvent::Instance().Reset(0);
  EXPECT_TRUE(Bag().TryOpen());
  EXPECT_TRUE(Bag().IsActive());
  EXPECT_EQ(items.messages, (Strings{"2 ", "0 key"}));
  // Sent by the refresh on opening, which clears the control's marker.
  EXPECT_EQ(selected.last.value, -1);
  // Reads the alpha the fade is heading for, 255 for in and 0 for out, so the test need not step
  // the GUI through the fade.
  EXPECT_EQ(gui.Layer("INV_Root_Layer")->GetTargetAlpha(), 255.0f);
  Bag().Close();
  EXPECT_FALSE(Bag().IsOpen());
  EXPECT_EQ(gui.Layer("INV_Root_Layer")->GetTargetAlpha(), 0.0f);
}

TEST_F(ZORInventoryTest, RequestsCloseLeaveSelectAndCombine) {
  OpenWithThreeItems();  // lamp map key
  // Index 1 is map. Update's first argument is the request, with 0 for none, and its second the
  // time step.
  Bag().SetCurrent(1);
  // Request 4 takes the highlighted item as the selection and back.
  Bag().Update(4, 0.1f);
  ASSERT_NE(Bag().GetSelection(), nullptr);
  EXPECT_STREQ(Bag().GetSelection()->GetNameCopy(), "map");
  // Shown while the highlight rests on the selected item itself; moving it to lamp brings the
  // item's own text, and -1 an empty one.
  EXPECT_EQ(ViewText(), u"COMBINE_CANCEL");
  EXPECT_EQ(selected.last.value, 1);
  Bag().SetCurrent(0);
  EXPECT_EQ(ViewText(), u"Lamp");
  Bag().SetCurrent(-1);
  EXPECT_EQ(ViewText(), u"");
  Bag().Update(4, 0.1f);  // with a selection: dropped
  EXPECT_EQ(Bag().GetSelection(), nullptr);
  EXPECT_EQ(selected.last.value, -1);
  // Counts the messages so far, so that two idle updates can be shown to add none.
  const int sent = selected.count;
  Bag().Update(0, 0.1f);
  Bag().Update(0, 0.1f);
  EXPECT_EQ(selected.count, sent);  // no message without a change
  // Request 4 with nothing highlighted (the mouse left the strip): nothing.
  Bag().Update(4, 0.1f);
  EXPECT_EQ(Bag().GetSelection(), nullptr);
  EXPECT_TRUE(Bag().IsActive());
  // Request 2: leaving, then closing, then closed.
  Bag().Update(2, 0.1f);
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_LEAVING);
  Bag().Update(0, 0.1f);
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_CLOSING);
  Bag().Update(0, 0.1f);
  EXPECT_FALSE(Bag().IsOpen());
  // Request 5 drops the selection and closes; so does a close request.
  ASSERT_TRUE(Bag().TryOpen());
  Bag().SetCurrent(2);
  Bag().Update(4, 0.1f);
  // Drops the selection made just before and closes with one further update, where request 2 needs
  // two.
  Bag().Update(5, 0.1f);
  EXPECT_EQ(Bag().GetSelection(), nullptr);
  Bag().Update(0, 0.1f);
  EXPECT_FALSE(Bag().IsOpen());
  ASSERT_TRUE(Bag().TryOpen());
  // Only notes the wish; the two updates that follow carry it out.
  Bag().RequestClose();
  Bag().Update(0, 0.1f);
  Bag().Update(0, 0.1f);
  EXPECT_FALSE(Bag().IsOpen());
}

TEST_F(ZORInventoryTest, AnExaminationEndsAfter150StepsOrWithTheAnsweringLine) {
  OpenWithThreeItems();
  Bag().SetCurrent(0);
  Bag().Update(3, 0.1f);
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_EXAMINING);
  EXPECT_FALSE(examining.last.value);                            // the control shows examining
  // These are 149 steps after the one that began the examination, so it still runs. The update
  // after the loop is the 150th and ends it.
  for (int step = 1; step < 150; ++step) Bag().Update(1, 0.1f);  // requests are ignored
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_EXAMINING);
  Bag().Update(0, 0.1f);
  EXPECT_TRUE(Bag().IsActive());
  EXPECT_TRUE(examining.last.value);
  // A line the scripts start in answer holds the examination until it ends.
  Bag().Update(3, 0.1f);
  Bag().Update(0, 0.1f);
  ASSERT_TRUE(w.Logic().GetSpeechLine()->Say("sfx_subtitle", u"a key", 1, 1.0f));
  // Lets the inventory notice the line. The 200 steps after it exceed the limit of 150, which
  // shows that a running line suspends the limit.
  Bag().Update(0, 0.1f);
  for (int step = 0; step < 200; ++step) Bag().Update(0, 0.1f);
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_EXAMINING);
  // The line takes two updates of its own to finish. The examination is checked after each, and it
  // ends only after the second.
  w.Logic().GetSpeechLine()->Update(0.0f, true);
  Bag().Update(0, 0.1f);
  EXPECT_EQ(Bag().GetCurrentState(), ZORInventory::IS_EXAMINING);  // ending, not idle yet
  w.Logic().GetSpeechLine()->Update(0.0f, false);
  Bag().Update(0, 0.1f);
  EXPECT_TRUE(Bag().IsActive());
}

TEST_F(ZORInventoryTest, TheTextIsRecomposedOncePerChangeOfHotSpot) {
  OpenWithThreeItems();
  Bag().SetCurrent(1);
  Bag().Update(4, 0.1f);  // map selected
  Bag().SetCurrent(0);
  Map().SetCurrentName(0);
  // A marker text: if the next update composes the text again, "stale" is replaced by "Lamp"; if
  // not, it stays.
  View().SetText(u"stale");
  Bag().Update(0, 0.1f);  // a new hot spot: recomposed
  EXPECT_EQ(ViewText(), u"Lamp");
  View().SetText(u"stale");
  Bag().Update(0, 0.1f);  // the same hot spot
  EXPECT_EQ(ViewText(), u"stale");
  Map().SetCurrentName(1);
  Bag().Update(0, 0.1f);
  EXPECT_EQ(ViewText(), u"Lamp");
}

TEST_F(ZORInventoryTest, TheActionsFollowTheHighlightTheSelectionAndTheHotSpot) {
  OpenWithThreeItems();  // lamp map key
  // The only combination in this test, so key over a selected map offers the combining action
  // while lamp over map does not.
  Bag().DeclareCombination("key", "map");
  // Highlight and selection are strip indexes: 0 lamp, 1 map, 2 key. The door lists key with image
  // 7, hence "2:7". Map is listed without an image and lamp is not listed, and both give "2:2".
  const struct {
    const char* what;
    std::int32_t highlight;
    std::int32_t selection;  // -1: none
    std::int32_t hotSpot;    // -1: none
    Strings actions;
  } cases[] = {
      {"nothing highlighted", -1, -1, 0, {}},
      {"no hot spot", 2, -1, -1, {"1:1", "21:4"}},
      {"a listed item with its image", 2, -1, 0, {"1:1", "21:4", "2:7"}},
      {"a listed item without a variable", 1, -1, 0, {"1:1", "21:4", "2:2"}},
      {"an item not listed", 0, -1, 0, {"1:1", "21:4", "2:2"}},
      {"a combination", 2, 1, 0, {"21:21", "4:4"}},
      {"no combination", 0, 1, 0, {"21:21"}},
      {"the selected item", 1, 1, 0, {"21:21"}},
  };
  for (const auto& c : cases) {
    // The selection outlives a row, and request 4 would drop an existing one instead of taking a
    // new one, so each row starts without any.
    Bag().CancelSelection();
    if (c.selection >= 0) {
      // An item is selected by highlighting it and sending request 4. The row's own highlight is
      // set afterwards.
      Bag().SetCurrent(c.selection);
      Bag().Update(4, 0.1f);
    }
    Bag().SetCurrent(c.highlight);
    if (c.hotSpot >= 0) {
      Map().SetCurrentName(c.hotSpot);
    } else {
      Map().ClearCurrentName();
    }
    Bag().PopulateInteractMap();
    EXPECT_EQ(Actions(), c.actions) << c.what;
  }
  // "icons" that is no array is reported.
  Bag().CancelSelection();
  // Highlights key with "safe" as the hot spot, whose "icons" is a single string.
  Bag().SetCurrent(2);
  Map().SetCurrentName(1);
  EXPECT_EQ(QyFatalTextOf([&] { Bag().PopulateInteractMap(); }),
            "Assert failure: (numElements != XQNDS_NOT_AN_ARRAY)");
}

TEST_F(ZORInventoryTest, ClicksOnTheStripCommitTheirActionsInTheLogicStep) {
  // The point map passes the strip's clicks on in the inventory mode.
  w.Logic().UsePointInteractMap();
  OpenWithThreeItems();  // lamp map key
  Bag().DeclareItem("pda_hollis");
  // Moves the others up by one: the device is 0, lamp 1, map 2 and key 3.
  Inventories().AddItem("bag", "pda_hollis");                   // at the front
  w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);  // "hero"
  w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_INVENTORY);
  Map().Update(ZOR_PLAYER_MODE_INVENTORY, 0.0f);
  const auto click = [&](std::int32_t item, bool use) {
    // Clears the action of the previous click, so that the returned one can only come from this
    // click. The pending click has to be back at 0 after each processing.
    Map().ResetRecorded();
    Map().SetActionsAvailable(true);
    Bag().SetCurrent(item);
    if (use) {
      Bag().RequestUseClick();
    } else {
      Bag().RequestExamineClick();
    }
    Bag().ProcessPendingClick();
    EXPECT_EQ(Bag().GetPendingClick(), 0);
    return Map().GetCurrentAction();
  };
  EXPECT_EQ(click(1, true), ZOR_BM_ACTION_POP_IN);
  EXPECT_EQ(click(0, true), ZOR_BM_ACTION_EXAMINE);  // the device
  EXPECT_EQ(click(2, false), ZOR_BM_ACTION_EXAMINE);
  // A click and the mouse leaving the strip in one frame: nothing to use.
  EXPECT_EQ(click(-1, true), ZOR_BM_ACTION_NONE);
  EXPECT_EQ(click(-1, false), ZOR_BM_ACTION_NONE);
  // Index 7 lies past the four items.
  EXPECT_EQ(click(7, true), ZOR_BM_ACTION_NONE);
  // With a selection: the same item puts it back, another combines, a
  // right click cancels.
  Bag().SetCurrent(2);
  Bag().Update(4, 0.1f);
  // Processing a click commits an action to the map but leaves the selection alone. Map therefore
  // stays selected for the next click, on key, which gives the combining action although this test
  // declares no combination.
  EXPECT_EQ(click(2, true), ZOR_BM_ACTION_POP_IN);
  EXPECT_EQ(click(3, true), ZOR_BM_ACTION_COMBINE);
  EXPECT_EQ(click(3, false), ZOR_BM_ACTION_NONE);
  EXPECT_EQ(Bag().GetSelection(), nullptr);
}

TEST_F(ZORInventoryTest, ClicksOnTheStripTakeThePointMapsActionPath) {
  w.Logic().UsePointInteractMap();
  ZORPointInteractMap& map = *w.Logic().GetPointInteractMap();
  OpenWithThreeItems();                                         // lamp map key
  w.Core().SetPlayerProcessId(GameLogicWorld::kFirstObjectId);  // "hero"
  w.Logic().SetPlayerLogicMode(ZOR_PLAYER_MODE_INVENTORY);
  map.Update(ZOR_PLAYER_MODE_INVENTORY, 0.0f);
  // Added after the map's update and as its first entry, which SetCurrentName(0) then picks.
  ZORInteractable door;
  door.m_objectName = "door";
  door.m_stateName = "door";
  map.AddInteractable(door, false);
  map.SetActionsAvailable(true);
  map.ResetRecorded();
  map.SetCurrentName(0);  // the door is the hot spot in view
  // Non-zero beforehand, so that the 0 expected below shows the processed click cleared it.
  ZORCursorPick::Instance().SetStoredHitFlags(0x800);
  Bag().SetCurrent(2);
  Bag().RequestExamineClick();
  Bag().ProcessPendingClick();
  // The action is the door's, and the click's flags are taken.
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_EXAMINE);
  ASSERT_NE(map.GetCurrentObjectName(), nullptr);
  EXPECT_STREQ(map.GetCurrentObjectName(), "door");
  EXPECT_EQ(ZORCursorPick::Instance().GetStoredHitFlags(), 0u);
  // A held action waiting on the map: a click of the strip stops it first.
  ZORButtonMapAction grab;
  grab.Set(ZOR_BM_ACTION_GRAB, 0);
  map.DoActionForCurrent(&grab);
  // Makes sure the grab really waits; otherwise the later check that nothing is pending would
  // prove nothing.
  ASSERT_TRUE(map.IsPending());
  // Forgets the earlier examine action, so that the pop-in found at the end belongs to the second
  // click.
  map.ResetRecorded();
  Bag().SetCurrent(1);
  Bag().RequestUseClick();
  Bag().ProcessPendingClick();
  EXPECT_FALSE(map.IsPending());
  EXPECT_EQ(map.GetCurrentAction(), ZOR_BM_ACTION_POP_IN);
}

// The view's slots as the linear-menu control's clicks reach them.
TEST_F(ZORInventoryTest, TheViewsSlotsSetTheItemAndRequestTheClick) {
  MiddleIndex middle(&gui.Root().GetEventManager());
  for (const char* item : {"key", "map", "lamp"}) Inventories().RestoreItem("bag", item);  // key
  middle.middle = 1;
  Inventories().AddItem("bag", "map");  // the only item: at the end
  // The control answers 1, so each item goes in at index 1: map into "key" gives "key map", then
  // lamp gives "key lamp map".
  Inventories().AddItem("bag", "lamp");
  EXPECT_EQ(Items(), "key lamp map");
  ASSERT_TRUE(Bag().TryOpen());
  Gui::EventManager& events = gui.Root().GetEventManager();
  // These signals take the control's part and are connected to the view's own slots, so the
  // messages run through the event manager instead of calling the inventory directly.
  Gui::Signal<Gui::MessageInt> left(&events, "Test", "left");
  Gui::Signal<Gui::MessageInt> right(&events, "Test", "right");
  Gui::Signal<Gui::MessageInt> highlight(&events, "Test", "highlight");
  ASSERT_TRUE(events.ConnectSignal("Test", "left", "INV", "LeftSelect"));
  ASSERT_TRUE(events.ConnectSignal("Test", "right", "INV", "RightSelect"));
  ASSERT_TRUE(events.ConnectSignal("Test", "highlight", "INV", "Highlight"));
  const auto send = [](Gui::Signal<Gui::MessageInt>& signal, std::int32_t value) {
    Gui::MessageInt message(value);
    signal.Send(message);
  };
  send(highlight, 2);
  EXPECT_EQ(Bag().GetCurrent(), 2);
  EXPECT_EQ(ViewText(), u"Map");
  // Ignored, so no click is pending; the highlight stays on map.
  send(left, -1);
  EXPECT_EQ(Bag().GetPendingClick(), 0);
  send(left, 0);
  EXPECT_EQ(Bag().GetCurrent(), 0);
  // A pending click is 2 for use and 1 for examine, as the right click below shows.
  EXPECT_EQ(Bag().GetPendingClick(), 2);
  Bag().Update(4, 0.1f);  // key selected
  send(right, 1);
  EXPECT_EQ(Bag().GetPendingClick(), 1);
  EXPECT_EQ(Bag().GetIcons().GetHighlight(), 1);
  // Right-clicking beside the items drops the key selected above.
  send(right, -1);
  EXPECT_EQ(Bag().GetSelection(), nullptr);
  send(highlight, -1);
  EXPECT_EQ(Bag().GetCurrent(), -1);
  EXPECT_EQ(View().GetMiddleArrayId(), 1);
}

}  // namespace
