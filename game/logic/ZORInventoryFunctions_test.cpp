// The inventory, notepad, subtitle and speech-menu script functions: items
// and their flags, declarations, notepad entries, subtitles and lip-sync,
// the functions that wait for the player, and the requests and the enabled
// flag of the inventory.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/interface/ZORInventoryManager.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORSpeechLine.h"
#include "game/interface/ZORSpeechMenu.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/IconTextureLoader.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerDMorph.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"

namespace {

using Params = RowParams;

// Call adds 0x4000 to these numbers, so kSpeechMenuClose (324, or 0x144) is set pending as
// function 0x4144. A wrong number would silently test another function with the same parameters.
enum InventoryRow : std::int32_t {
  kAddItem = 3,
  kRemoveItem = 4,
  kDeclareUseOnSelf = 5,
  kContainsItem = 6,
  kRestoreItem = 7,
  kDeclareCombination = 9,
  kSfxSubtitle = 13,
  kOpenAndWait = 16,
  kSpeechMenuAdd = 17,
  kSpeechMenuRun = 18,
  kSpeechMenuIsChosen = 19,
  kSpeechMenuClearChoice = 20,
  kSayLine = 21,
  kDiscoverEntryWith = 77,
  kDiscoverEntry = 78,
  kRequestOpen = 156,
  kSetEnabled = 161,
  kRequestClose = 164,
  kSpeechMenuClose = 324,
};

// Covers the rows that take names alone. Rows with numbers, such as kSayLine, write out their
// cells with TY_INT or TY_FLOAT, since the type is passed along with each value.
Params StringParams(std::initializer_list<const char*> texts) {
  Params params;
  for (const char* text : texts) params.emplace_back(XQExprCell::String(text), TY_STRING);
  return params;
}

// A lip-sync controller that records the start time of each animation it is
// asked to play.
class RecordingLipSync : public XQAnimationControllerDMorph {
 public:
  RecordingLipSync() : XQAnimationControllerDMorph(nullptr, 2) {}
  using XQAnimationControllerDMorph::PlayAnimation;
  // Nothing is played. A looping request is noted as -1 in place of its delay, so a test that
  // expects {0.0f} fails both for a wrong start time and for a loop.
  std::uint32_t PlayAnimation(XQAnimation* /*animation*/, float delay, float /*blendTime*/,
                              bool looping) override {
    starts.push_back(looping ? -1.0f : delay);
    return 0;
  }
  std::vector<float> starts;
};

// The items "key", "map" and "coin" with their flags in the inventories
// "hollis" and "bag", topics for the speech menu, the speaker "hollis" (a
// character) and "lamp" (not one), and the notepad "hollis".
std::string InventoryWorld() {
  // SetItemFlag builds the same names, for example inventory_bag_key. Two inventories with three
  // items give six flags, which start as FALSE.
  std::string flags;
  for (const char* inventory : {"hollis", "bag"})
    for (const char* item : {"key", "map", "coin"})
      flags += std::string("\tB:\tinventory_") + inventory + "_" + item + " = FALSE\r\n";
  // Given to "hollis" and "lamp" but not to "ctrl", so that a line spoken by the caller itself
  // fails with a message that names the caller.
  const std::string colour =
      "\tI[4]:\tsubtitle_colour\r\n\t\t[0] = 1\r\n\t\t[1] = 2\r\n\t\t[2] = 3\r\n\t\t[3] = 4\r\n";
  // The numbers in these blocks are text indices into the fixture's list: "clue" is 5 and so reads
  // "Clue". Two names may share a text, as "map" and "coin" do with 2.
  return GameObjectBlock("global", flags + "\tB:\tspeech_menu_event_flag = TRUE\r\n") +
         GameObjectBlock("inv_icon_text", "\tI:\tkey = 1\r\n\tI:\tmap = 2\r\n\tI:\tcoin = 2\r\n") +
         GameObjectBlock("icon_text", "\tI:\task = 3\r\n\tI:\texit_menu = 4\r\n\tI:\twho = 3\r\n") +
         GameObjectBlock("notepad_text_hollis", "\tI:\tclue = 5\r\n") +
         GameObjectBlock("notepad_text_ledger", "\tI:\tdebt = 6\r\n") + GameObjectBlock("hollis", colour) +
         GameObjectBlock("lamp", colour);
}

}  // namespace

// Calls the rows from "ctrl" and then looks at the managers behind them. The inventory "hollis" is
// both the current one and the target of the "player" alias, so what a row does for an empty name
// can be seen through Inventory().
class ZORInventoryFunctionsTest : public ::testing::Test {
 protected:
  ZORInventoryFunctionsTest() {
    w.Platform().SetLoader(std::make_unique<IconTextureLoader>());
    ZORInventoryManager& manager = *w.Logic().GetInventoryManager();
    manager.CreateInventory("hollis");
    manager.CreateInventory("bag");
    manager.SetCurrentInventory("hollis");
    w.Core().GetAliasManager()->SetAlias("player", "hollis");
    // This alias exists to show that inventory names are not resolved: adding to "hero" must fail
    // and not end up in "bag".
    w.Core().GetAliasManager()->SetAlias("hero", "bag");
  }
  // A new call of the row (its call state zeroed, as the script machine
  // does); 1 done, 0 pending.
  int Call(std::int32_t row, const Params& params = {}) {
    XQProcess& process = *Ctrl().GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    // The parameter count must match the cells just pushed. The row's inner return value is
    // translated by the call: 1 stays 1 (done), and 2 (wait) comes back as 0.
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), true);
    // The waiting rows keep their step in word 0. a_inventory_open_and_wait leaves it at 1, so
    // without this the next call would skip the opening, find the inventory closed and report done
    // at once.
    for (std::int32_t& word : Ctrl().m_reentrantCallState) word = 0;
    return Ctrl().CallScriptFunction();
  }
  // Continues the waiting call with its state words and parameters as they are, like the script
  // machine on a later turn.
  int Again() { return Ctrl().CallScriptFunction(); }
  std::int32_t Result() { return Ctrl().GetOwnerProcess()->GetFunctionResult(); }
  // The flag is kept apart from the inventory's contents. Tests therefore check both, since the
  // two can differ after a refused add.
  bool Flag(const char* inventory, const char* item) {
    return w.Logic().GetStateVariables()->GetBoolean(
        "global", (std::string("inventory_") + inventory + "_" + item).c_str());
  }
  ZORInventory& Bag() { return *w.Logic().GetInventoryManager()->FindInventory("bag"); }
  ZORLogicObject& Ctrl() { return w.Object(10); }
  ZORSpeechLine& Line() { return *w.Logic().GetSpeechLine(); }
  std::u16string Shown() { return Line().GetTextBuffer(); }
  ZORInventory& Inventory() { return *w.Logic().GetCurrentInventory(); }
  ZORSpeechMenu& Menu() { return *w.Logic().GetSpeechMenu(); }

  // Declared first, so that errors reported while the world is built already throw.
  ScopedThrowingFatalReporter reporter;
  // The numbers follow this order from 10: ctrl 10, hollis 11, lamp 12. The lamp's type 0 lacks
  // the character bit 0x20000, so PlayLipSync passes it over.
  GameLogicWorld w{InventoryWorld(), {{"ctrl", 0}, {"hollis", ZOR_LOBTYPE_ACTOR_SIMPLE}, {"lamp", 0}}};
  // Needs the core of the world and so must stay below it. Text 7 is left empty for the test of a
  // subtitle that shows nothing.
  InterfaceTexts texts{w.Core(),
                       u"1 Key\r\n2 Map\r\n3 Ask\r\n4 Goodbye\r\n5 Clue\r\n6 Debt\r\n7 \r\n"
                       u"8 a bell rings\r\n9 Hello there\r\n"};
};

// The row moves from state 0 to 1 when the inventory opens and is done once it has closed again.
// The call that opens it still returns pending, even if the player were to close it at once.
TEST_F(ZORInventoryFunctionsTest, OpeningWaitsUntilTheInventoryCloses) {
  // Any number other than 0 enables the inventory, so 2 works like 1.
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(2), TY_INT}}), 1);
  EXPECT_TRUE(Inventory().GetEnabled());
  EXPECT_EQ(Call(kOpenAndWait), 0);
  EXPECT_TRUE(Inventory().IsOpen());
  EXPECT_EQ(Again(), 0);
  Inventory().Close();
  EXPECT_EQ(Again(), 1);
  EXPECT_EQ(Ctrl().m_reentrantCallState[0], 1) << "left at 1";

  // A disabled inventory does not open: reported, and the call waits.
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(0), TY_INT}}), 1);
  // TryOpen refuses a disabled inventory, and the row treats this as an error, while the speech
  // menu just waits when it cannot open.
  EXPECT_EQ(QyFatalTextOf([&] { Call(kOpenAndWait); }), "Failed to open Inventory");
  const ScopedReturningReporter returning;
  EXPECT_EQ(Call(kOpenAndWait), 0);
  // The state stays 0 after a refusal, so the following turn would try to open the inventory
  // again.
  EXPECT_EQ(Ctrl().m_reentrantCallState[0], 0);
  // A state of 7 belongs to no step. The row reports it and returns done, so the script goes on
  // instead of waiting forever.
  Ctrl().m_reentrantCallState[0] = 7;
  EXPECT_EQ(Again(), 1);
  EXPECT_EQ(ScopedReturningReporter::Messages().back(), "Assert failure: (false)");
}

// The run row has the same two steps as opening the inventory, but a menu that cannot open yet is
// no error. It tries again on every turn until the inventory is closed.
TEST_F(ZORInventoryFunctionsTest, TheSpeechMenuWaitsForTheInventoryAndRunsUntilClosed) {
  Inventory().SetEnabled(true);
  ASSERT_TRUE(Inventory().TryOpen());
  EXPECT_EQ(Call(kSpeechMenuRun), 0);
  EXPECT_FALSE(Menu().IsOpen()) << "not while the inventory is open";
  EXPECT_EQ(Again(), 0);
  Inventory().Close();
  // This turn opens the menu and is still pending, because the row asks whether the menu has
  // closed only from the next turn on.
  EXPECT_EQ(Again(), 0);
  EXPECT_TRUE(Menu().IsOpen());
  EXPECT_EQ(Again(), 0);
  // This is a new call that replaces the waiting one and zeroes its state, so the test checks the
  // menu itself and not the end of the run row.
  EXPECT_EQ(Call(kSpeechMenuClose), 1);
  EXPECT_FALSE(Menu().IsOpen());
}

// The request rows hand over to the logic and are done at once, with no waiting for the inventory
// to open or close.
TEST_F(ZORInventoryFunctionsTest, RequestsGoToTheLogic) {
  EXPECT_EQ(Call(kRequestOpen), 1);
  Inventory().SetEnabled(true);
  ASSERT_TRUE(Inventory().TryOpen());
  EXPECT_EQ(Call(kRequestClose), 1);
  // The enabled flag can be cleared although the inventory was opened before.
  EXPECT_EQ(Call(kSetEnabled, {{XQExprCell::Int(0), TY_INT}}), 1);
  EXPECT_FALSE(Inventory().GetEnabled());
}

// Adding and removing do two things in turn: they tell the inventory, then write the global flag
// without looking at the outcome. The test first shows both in step and then makes them differ.
TEST_F(ZORInventoryFunctionsTest, ItemsGoToThePlayersInventoryByDefaultAndTheirFlagFollowsTheCall) {
  for (const char* item : {"key", "map", "coin"})
    EXPECT_EQ(Call(kRestoreItem, StringParams({"hollis", item})), 1);
  // An item must be declared in an inventory before it can be added there. "bag" gets "key" alone,
  // which is why adding "coin" to it is refused at the end.
  EXPECT_EQ(Call(kRestoreItem, StringParams({"bag", "key"})), 1);

  // An empty name is the player's inventory, whichever object calls.
  EXPECT_EQ(Call(kAddItem, StringParams({"", "key"})), 1);
  EXPECT_TRUE(Inventory().ContainsItem("key"));
  EXPECT_TRUE(Flag("hollis", "key"));
  EXPECT_EQ(Call(kContainsItem, StringParams({"", "key"})), 1);
  // The return value of Call says that the row is done; the answer about the item is the function
  // result.
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(Call(kContainsItem, StringParams({"hollis", "map"})), 1);
  EXPECT_EQ(Result(), 0);
  // A name is used as given, even an alias's.
  EXPECT_EQ(Call(kAddItem, StringParams({"bag", "key"})), 1);
  EXPECT_TRUE(Bag().ContainsItem("key"));
  EXPECT_TRUE(Flag("bag", "key"));
  // The message names 'hero' itself, so the alias to "bag" was not followed.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kAddItem, StringParams({"hero", "key"}));
            }),
            "Cannot find Inventory 'hero' adding item 'key' (2 in list)");

  // Removing clears the flag even for an item that was not held.
  const std::int32_t on = 1;
  // Sets the flag by hand for an item that was declared but not added, so the removal has
  // something to clear.
  w.Logic().GetStateVariables()->SetValue("global", "inventory_hollis_map", XQ_NDT_BOOLEAN, &on,
                                          XQNDS_NOT_AN_ARRAY, nullptr, true);
  EXPECT_EQ(Call(kRemoveItem, StringParams({"", "map"})), 1);
  EXPECT_FALSE(Flag("hollis", "map"));
  EXPECT_EQ(Call(kRemoveItem, StringParams({"", "key"})), 1);
  EXPECT_FALSE(Inventory().ContainsItem("key"));
  EXPECT_FALSE(Flag("hollis", "key"));

  // An add the inventory refuses still sets the flag.
  const ScopedReturningReporter returning;
  // The report returns here, so the row continues to SetItemFlag. The flag then says TRUE for an
  // item the bag does not hold.
  EXPECT_EQ(Call(kAddItem, StringParams({"bag", "coin"})), 1);
  EXPECT_EQ(ScopedReturningReporter::Messages().back(),
            "Item 'coin' missing from declarations attempting add icon in Inventory 'bag'");
  EXPECT_TRUE(Flag("bag", "coin"));
}

// The declaration rows check every name for emptiness, where adding and removing let an empty
// inventory name stand for the player's.
TEST_F(ZORInventoryFunctionsTest, DeclarationsTakeTheirNamesAsGivenAndNeverEmpty) {
  EXPECT_EQ(Call(kRestoreItem, StringParams({"hollis", "key"})), 1);
  EXPECT_EQ(Call(kRestoreItem, StringParams({"hollis", "coin"})), 1);
  EXPECT_EQ(Call(kDeclareUseOnSelf, StringParams({"hollis", "key"})), 1);
  EXPECT_EQ(Call(kDeclareCombination, StringParams({"hollis", "key", "coin"})), 1);
  // The two restored items are the two declarations. Declaring a use or a combination adds none.
  EXPECT_EQ(Inventory().GetNumDeclarations(), 2);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kRestoreItem, StringParams({"player", "map"}));
            }),
            "Cannot find Inventory 'player' restoring 'map' (2 in list)");

  // Each message names the parameter that failed. Adding with two empty names complains about
  // parameter 1, as parameter 0 may be empty there; an integer in place of a name reads as null
  // and fails the first half of the check.
  const struct {
    std::int32_t row;
    Params params;
    const char* message;
  } cases[] = {
      {kDeclareUseOnSelf, StringParams({"", "key"}), "Assert failure: (strlen( PARAM_STR(0) ) > 0)"},
      {kRestoreItem, StringParams({"hollis", ""}), "Assert failure: (strlen( PARAM_STR(1) ) > 0)"},
      {kDeclareCombination, StringParams({"hollis", "key", ""}),
       "Assert failure: (strlen( PARAM_STR(2) ) > 0)"},
      {kAddItem, StringParams({"", ""}), "Assert failure: (strlen( PARAM_STR(1) ) > 0)"},
      {kContainsItem,
       {{XQExprCell::String(""), TY_STRING}, {XQExprCell::Int(3), TY_INT}},
       "Assert failure: (PARAM_STR(1))"},
      {kDiscoverEntry, StringParams({"", "clue"}), "Assert failure: (strlen( PARAM_STR(0) ) > 0)"},
      {kSpeechMenuAdd, StringParams({""}), "Assert failure: (strlen( PARAM_STR(0) ) > 0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QyFatalTextOf([&] { Call(c.row, c.params); }), c.message) << c.row;
  // Under a debugger that goes on, nothing is done.
  const ScopedReturningReporter returning;
  // When the reporter returns, the failed check ends the row with 1. The script goes on, and the
  // counts below show that no manager was reached.
  for (const auto& c : cases) EXPECT_EQ(Call(c.row, c.params), 1);
  EXPECT_EQ(Inventory().GetNumDeclarations(), 2);
  EXPECT_EQ(Menu().GetIcons().GetCount(), 0);
}

TEST_F(ZORInventoryFunctionsTest, NotepadEntriesAreDiscoveredInTheNamedNotepad) {
  ZORNotepadManager& notepads = *w.Logic().GetNotepadManager();
  notepads.CreateNotepad("hollis");
  EXPECT_EQ(Call(kDiscoverEntry, StringParams({"hollis", "clue"})), 1);
  EXPECT_EQ(notepads.FindNotepad("hollis")->GetNumEntries(), 1);
  // The entry keeps the text index from the block notepad_text_hollis, where "clue" is 5.
  EXPECT_EQ(notepads.FindNotepad("hollis")->GetEntryTextIndex(0), 5);
  // The three-name form passes the data on as the external notepad.
  EXPECT_EQ(Call(kDiscoverEntryWith, StringParams({"hollis", "ledger", "debt"})), 1);
  // The alias "player" is not followed here either; a notepad must be named as it was created.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(kDiscoverEntry, StringParams({"player", "clue"}));
            }),
            "Cannot find Notepad 'player' discovering entry 'clue'");
}

TEST_F(ZORInventoryFunctionsTest, SubtitlesShowUnderEitherSwitchAndEmptyTextsShowNothing) {
  // The first number selects the text "a bell rings", the second is passed on as the line number.
  const Params caption = {{XQExprCell::Int(8), TY_INT}, {XQExprCell::Int(41), TY_INT}};
  // A row with subtitles switched off still counts as done, so scripts run the same with either
  // setting.
  EXPECT_EQ(Call(kSfxSubtitle, caption), 1);
  EXPECT_TRUE(Line().IsIdle()) << "subtitles off";
  const struct {
    bool setting;
    bool forced;
  } switches[] = {{true, false}, {false, true}};
  for (const auto& s : switches) {
    w.Logic().SetSubtitlesEnabled(s.setting);
    w.Logic().SetSubtitlesForced(s.forced);
    Line().Update(0.0f, true);
    Line().Update(0.0f, false);
    EXPECT_EQ(Call(kSfxSubtitle, caption), 1);
    EXPECT_EQ(Shown(), u"<<a bell rings>");
    // The row passes a duration of 0, and the line works out its own: "a bell rings" has two
    // blanks, so 0.6 + 2 * 0.25 = 1.1.
    EXPECT_FLOAT_EQ(Line().GetTimeLeft(), 0.6f + 0.25f * 2) << "a time of 0 from the blanks";
  }
  // A text that translates to nothing leaves the shown line.
  EXPECT_EQ(Call(kSfxSubtitle, {{XQExprCell::Int(7), TY_INT}, {XQExprCell::Int(1), TY_INT}}), 1);
  EXPECT_EQ(Shown(), u"<<a bell rings>");
}

// The subtitle and the lip-sync are separate steps of the row. The first depends on the subtitle
// switches, the second on the speaker being a character.
TEST_F(ZORInventoryFunctionsTest, ASpokenLineStartsTheCharactersLipSyncWithOrWithoutSubtitles) {
  auto* body = dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(w.Object(11).GetTypedObject());
  ASSERT_TRUE(body && body->GetGraphicObject());
  auto* lipSync = new RecordingLipSync;
  // Takes the place of the character's own controller, so PlayDMorphAnimation ends in the
  // recorder. The local pointer is kept to read the recorded starts.
  body->GetGraphicObject()->m_dmorphAnimationController = lipSync;
  const auto say = [&](const char* speaker, float time) {
    return Call(kSayLine, {{XQExprCell::String(speaker), TY_STRING},
                           {XQExprCell::Int(9), TY_INT},
                           {XQExprCell::Float(time), TY_FLOAT}});
  };

  EXPECT_EQ(say("hollis", 2.0f), 1);
  // Subtitles are off, so nothing is said, yet the next check finds one lip-sync started.
  EXPECT_TRUE(Line().IsIdle());
  EXPECT_EQ(lipSync->starts, std::vector<float>{0.0f}) << "once, not looping, at the scene time";

  w.Logic().SetSubtitlesEnabled(true);
  w.Core().GetAliasManager()->SetAlias("speaker", "hollis");
  // Speakers go through ResolveName, so an alias works here, in contrast to the names of
  // inventories and notepads.
  EXPECT_EQ(say("speaker", 2.0f), 1);
  EXPECT_EQ(Shown(), u"Hello there");
  // The line stays 0.25 longer than the 2.0 given by the script.
  EXPECT_FLOAT_EQ(Line().GetTimeLeft(), 2.25f);
  EXPECT_EQ(lipSync->starts.size(), 2u);

  // No character: a subtitle, no lip-sync; an empty speaker is the caller.
  EXPECT_EQ(say("lamp", 0.0f), 1);
  EXPECT_EQ(lipSync->starts.size(), 2u);
  // The empty name turns into null, which resolves to the caller "ctrl". That object has no
  // subtitle_colour, so the error proves whose name was used.
  EXPECT_EQ(QyFatalTextOf([&] { say("", 1.0f); }),
            "Failed to get subtitle colour for object 'ctrl' saying 'Hello there'");
}

TEST_F(ZORInventoryFunctionsTest, TheChosenLineIsAnsweredByName) {
  for (const char* topic : {"exit_menu", "ask", "who"})
    EXPECT_EQ(Call(kSpeechMenuAdd, StringParams({topic})), 1);
  EXPECT_EQ(Menu().GetIcons().GetCount(), 3);
  // "exit_menu" was added first but stands last, at index 2. The topics "ask" and "who" therefore
  // have the indices 0 and 1.
  EXPECT_STREQ(Menu().GetIcons().GetRecord(2)->GetNameCopy(), "exit_menu");
  EXPECT_EQ(Call(kSpeechMenuIsChosen, StringParams({"ask"})), 1);
  EXPECT_EQ(Result(), 0) << "nothing chosen yet";

  ASSERT_TRUE(Menu().TryOpen());
  // Index 1 is "who". Being current is not yet a choice; the update that follows makes it one.
  Menu().SetCurrent(1);
  Menu().Update(2, 0.1f);
  // The name is compared regardless of case.
  EXPECT_EQ(Call(kSpeechMenuIsChosen, StringParams({"WHO"})), 1);
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(Call(kSpeechMenuIsChosen, StringParams({"ask"})), 1);
  EXPECT_EQ(Result(), 0);
  // A topic that is not in the menu answers 0 and is not reported as an error.
  EXPECT_EQ(Call(kSpeechMenuIsChosen, StringParams({"nobody"})), 1);
  EXPECT_EQ(Result(), 0);

  // Clearing the choice forgets the current entry.
  EXPECT_EQ(Call(kSpeechMenuClearChoice), 1);
  // -1 stands for no entry, both for the current line and for the highlighted icon, so the two are
  // cleared together.
  EXPECT_EQ(Menu().GetCurrent(), -1);
  EXPECT_EQ(Menu().GetIcons().GetHighlight(), -1);
}
