// The PDA script functions: requests, screens, the phone, the dialog, the
// list, the notes entry and the hand model.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/interface/ZORPDA.h"
#include "game/interface/ZORPDADialogGeneral.h"
#include "game/interface/ZORPDAList.h"
#include "game/interface/ZORPDANotesEntry.h"
#include "game/interface/ZORPDANotesReader.h"
#include "game/interface/ZORPDAPhone.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "gui/Messages.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/RowParams.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQAliasManager.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQStateVariables.h"

namespace {

using Param = RowParam;
using Params = RowParams;

// What the player's click on the PDA's screens sends.
Gui::MessageText Click(const char16_t* text) {
  return Gui::MessageText(text);
}

// The player "hero" (10) and a clerk (11); eight contacts with text
// indices, one with none; the global "quit_menu".
class ZORPDAFunctionsTest : public ::testing::Test {
 protected:
  ZORPDAFunctionsTest() {
    // The flag is static and outlives a test, so it is set to its starting value before and after
    // each one; otherwise the order of the tests would matter.
    ZORPDA::ms_isListUnfilled = true;
    w.Core().GetAliasManager()->SetAlias(ZOR_NAME_PLAYER, "hero");
  }
  ~ZORPDAFunctionsTest() override { ZORPDA::ms_isListUnfilled = true; }
  ZORPDA& Pda() { return *w.Logic().GetPDA(); }
  // Calls a script function as the script machine would: the stacks are emptied of what an earlier
  // call left, the parameters are pushed in order, and the function is named by 0x4000 plus its
  // row, so row 170 is 0x40AA. The result is 1 when the function is done and 0 while it is
  // pending, that is, when it returned 2.
  int CallOn(std::uint32_t id, std::int32_t row, const Params& params = {}) {
    ZORLogicObject& lob = w.Object(id);
    XQProcess& process = *lob.GetOwnerProcess();
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(0x4000 + row, static_cast<std::int32_t>(params.size()), false);
    return lob.CallScriptFunction();
  }
  // The clerk is the caller by default, so an answer about the player must come from the name
  // passed as parameter and not from who calls.
  int Call(std::int32_t row, const Params& params = {}) { return CallOn(11, row, params); }
  std::int32_t Query(std::int32_t row, const Params& params = {}) {
    // 77 is neither 0 nor 1, so a function that forgets to set its result fails the comparison.
    // Queries must also be done in one call.
    w.Object(11).GetOwnerProcess()->SetFunctionResult(77);
    EXPECT_EQ(Call(row, params), 1) << row;
    return w.Object(11).GetOwnerProcess()->GetFunctionResult();
  }

  static std::string Contacts() {
    std::string indices;
    // Gives c1 to c8 the text indices 1 to 8, one more contact than the phone holds.
    for (int i = 1; i <= 8; ++i)
      indices += "\tI:\tc" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    // "mute" with -1 stands for a contact without a text, while "lost" has a valid index, 9, for
    // which the tests supply no text.
    return GameObjectBlock("icon_text", indices + "\tI:\tmute = -1\r\n") +
           GameObjectBlock("global", "\tB:\tquit_menu = FALSE\r\n") +
           GameObjectBlock("notepad_text_diary", "\tI:\ttitle = 3\r\n\tI:\tbody = 4\r\n\tI:\tlost = 9\r\n");
  }

  // Declared before the world, so it is in place while the world is built and is destroyed after
  // it.
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("hero", "") + GameObjectBlock("clerk", "") + Contacts(),
                   {{"hero", 0}, {"clerk", 0}}};
};

TEST_F(ZORPDAFunctionsTest, RequestsAreTakenByThePlayerAloneExceptTheMainMenusAndTheClose) {
  const struct {
    std::int32_t row;
    std::int32_t request;
  } takes[] = {{170, ZORPDA::kRequestPhone}, {175, ZORPDA::kRequestNotes}, {176, ZORPDA::kRequestConnect}};
  // Only index 1 gets a text, which is enough for the single contact c1.
  InterfaceTexts texts(w.Core(), u"1 One\n");
  ASSERT_EQ(Call(171, {RowText("c1")}), 1);
  for (const auto& t : takes) {
    SCOPED_TRACE(t.row);
    Pda().m_request = t.request;
    EXPECT_EQ(Query(t.row, {RowText("clerk")}), 0);
    EXPECT_EQ(Pda().m_request, t.request) << "another object leaves the request";
    EXPECT_EQ(Pda().GetPhone().GetEntries().size(), 1u) << "and the phone's book";
    // While the phone's request is pending the notes function is tried, and for the other two the
    // phone's. Each must answer 0 and leave the request for the right call below.
    EXPECT_EQ(Query(t.row == 170 ? 175 : 170, {RowText("HERO")}), 0) << "another request";
    // Upper case on purpose: the player's name is compared without regard to case.
    EXPECT_EQ(Query(t.row, {RowText("HERO")}), 1);
    EXPECT_EQ(Pda().m_request, 0);
    // Only the phone's take empties the phone.
    EXPECT_EQ(Pda().GetPhone().GetEntries().empty(), t.row == 170);
    // Puts c1 back after the phone's take has emptied the book. In the other turns c1 is still
    // held and the call adds nothing, so each turn starts with one contact.
    ASSERT_EQ(Call(171, {RowText("c1")}), 1);
  }

  // The main menu's request, whoever asks.
  Pda().m_request = ZORPDA::kRequestMainMenu;
  // Set together with the request to show that the main menu's take clears both.
  Pda().m_isCloseRequested = true;
  EXPECT_EQ(Query(285), 1);
  EXPECT_EQ(Pda().m_request, 0);
  EXPECT_FALSE(Pda().m_isCloseRequested);
  EXPECT_EQ(Query(285), 0);

  // The close request is taken whoever asks; 1 only for the player object
  // of the application (none here).
  EXPECT_EQ(Call(186), 1);
  Pda().UpdateFade(0.0f);  // the close is taken at the next fade step
  EXPECT_TRUE(Pda().m_isCloseRequested);
  // Even the player's own name gets 0 here, because the test compares with the application's
  // player object; the close is used up all the same.
  EXPECT_EQ(Query(194, {RowText("hero")}), 0);
  EXPECT_FALSE(Pda().m_isCloseRequested);

  // A phone call ends with the PDA closing and the main-menu request.
  Gui::MessageText pick = Click(u"c3");
  Pda().GetPhone().OnPhone(pick);
  // The picked name matches in another case, and asking does not consume it.
  EXPECT_EQ(Query(172, {RowText("C3")}), 1);
  // A refused call leaves the pick, so the player can still take it on the next line.
  EXPECT_EQ(Query(173, {RowText("clerk")}), 0);
  EXPECT_EQ(Query(173, {RowText("hero")}), 1);
  EXPECT_EQ(Pda().m_request, ZORPDA::kRequestMainMenu);
  EXPECT_TRUE(Pda().IsCloseAfterCallPending());
  // The close waits for the end of the call and is not yet a close request.
  EXPECT_FALSE(Pda().m_isCloseRequested);
  EXPECT_EQ(Query(173, {RowText("hero")}), 0);
  EXPECT_EQ(Query(172, {RowText("c3")}), 0) << "the pick is consumed";
}

TEST_F(ZORPDAFunctionsTest, ThePhoneHoldsSevenContactsEachOnce) {
  InterfaceTexts texts(w.Core(), u"1 One\n2 Two\n3 Three\n4 Four\n5 Five\n6 Six\n7 Seven\n8 Eight\n");
  // An index of -1 trips the assertion, and the throwing reporter ends the call before the contact
  // is added, so the seven below still fit.
  EXPECT_EQ(QyFatalTextOf([&] { Call(171, {RowText("mute")}); }), "Assert failure: (textID >= 0)");
  for (const char* name : {"c1", "c2", "c3", "c4", "c5", "c6", "c7"})
    EXPECT_EQ(Call(171, {RowText(name)}), 1);
  EXPECT_EQ(Call(171, {RowText("C2")}), 1);  // held already: not added, not reported
  EXPECT_EQ(Pda().GetPhone().GetEntries().size(), 7u);
  // The eighth distinct contact is reported by name, and the book stays at seven.
  EXPECT_EQ(QyFatalTextOf([&] { Call(171, {RowText("c8")}); }), "Phone Menu now full, trying to add 'c8'");
  EXPECT_EQ(Pda().GetPhone().GetEntries().size(), 7u);
}

TEST_F(ZORPDAFunctionsTest, AListRunRightAfterBeginQuitsTheMenuAndAFilledOneWaitsForAChoice) {
  EXPECT_EQ(Query(315), 1) << "unfilled from the start";
  EXPECT_EQ(Call(184), 1);
  // Done on the first call although nothing was chosen, because the list is still unfilled.
  EXPECT_EQ(Call(182, {RowText("title")}), 1);
  EXPECT_TRUE(XQLogicObject::GetStateVars()->GetBoolean("global", "quit_menu"));
  // The quitting path must leave the step at 0, or the next wait of this object would start in the
  // middle.
  EXPECT_EQ(w.Object(11).m_reentrantCallState[0], 0);
  EXPECT_EQ(Query(253), 1);

  EXPECT_EQ(Call(178), 1);  // opened: entries show the list
  EXPECT_EQ(Call(181, {RowText("tea")}), 1);
  EXPECT_EQ(Call(181, {RowText("coffee")}), 1);
  EXPECT_TRUE(Pda().GetList().IsActive());
  EXPECT_EQ(Pda().GetList().GetEntryCount(), 2);
  EXPECT_EQ(Query(315), 0);
  EXPECT_EQ(Query(253), 0);
  // Now that there are entries the first call shows the list and stays pending; the call two lines
  // on finds no choice yet and waits again.
  EXPECT_EQ(Call(182, {RowText("drinks")}), 0);
  EXPECT_EQ(Pda().GetList().GetTitle(), Gui::GString<char16_t>(u"drinks"));
  EXPECT_EQ(Call(182, {RowText("drinks")}), 0);
  Gui::MessageText choice = Click(u"coffee");
  // Stands for the player's choice and ends the wait, so the next call is done.
  Pda().GetList().OnSelect(choice);
  EXPECT_EQ(Call(182, {RowText("drinks")}), 1);
  EXPECT_EQ(Query(183, {RowText("coffee")}), 1);
  EXPECT_EQ(Query(183, {RowText("tea")}), 0);
  // The function itself stores only 0 and 1, so a 2 is planted to reach the report of a bad step.
  w.Object(11).m_reentrantCallState[0] = 2;
  EXPECT_EQ(QyFatalTextOf([&] { Call(182, {RowText("drinks")}); }), "Assert failure: (false)");
}

TEST_F(ZORPDAFunctionsTest, AnAskingDialogWaitsForItsButtonThenClosesAndItsAnswerStays) {
  const ZORPDADialogGeneral& dialog = Pda().GetDialog();
  Pda().GetDialog().OnYes();  // answered before the question: a new form forgets it
  EXPECT_EQ(Call(187, {RowText("q"), RowText("ok")}), 0);
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(dialog.GetText(), Gui::GString<char16_t>(u"q"));
  EXPECT_EQ(dialog.GetYesText(), Gui::GString<char16_t>(u"ok"));
  EXPECT_EQ(Call(187, {RowText("q"), RowText("ok")}), 0);
  // The single button of the OK form counts as a yes, as the query of row 190 shows after the form
  // has closed.
  Pda().GetDialog().OnOk();
  EXPECT_EQ(Call(187, {RowText("q"), RowText("ok")}), 1);
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(Query(190), 1);
  EXPECT_EQ(Query(191), 0);

  EXPECT_EQ(Call(180, {RowText("q"), RowText("a"), RowText("b")}), 0);
  EXPECT_EQ(dialog.GetNoText(), Gui::GString<char16_t>(u"b"));
  EXPECT_EQ(Query(190), 0) << "a new form has no answer";
  EXPECT_EQ(Call(180, {RowText("q"), RowText("a"), RowText("b")}), 0);
  Pda().GetDialog().OnNo();
  // The wait ends on a no just as on a yes; only the queries tell the two apart.
  EXPECT_EQ(Call(180, {RowText("q"), RowText("a"), RowText("b")}), 1);
  EXPECT_EQ(Query(191), 1);

  EXPECT_EQ(Call(179, {RowText("searching")}), 1);
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_EQ(dialog.GetText(), Gui::GString<char16_t>(u"searching"));
  EXPECT_EQ(Pda().m_searchRamp, 1.0f);
  EXPECT_EQ(Call(188, {RowText("note")}), 1);
  EXPECT_EQ(dialog.GetText(), Gui::GString<char16_t>(u"note"));
  EXPECT_EQ(Call(189), 1);
  EXPECT_FALSE(dialog.IsShown());
}

TEST_F(ZORPDAFunctionsTest, ScreensVideosAndTheHand) {
  // The opening function ignores its parameter; one is passed to show that it does no harm.
  EXPECT_EQ(Call(261, {{XQExprCell::Int(0), TY_INT}}), 1);
  EXPECT_TRUE(Pda().IsOpen());
  EXPECT_TRUE(w.Logic().IsPlayerInputDisabled());
  EXPECT_TRUE(Pda().m_isMainMenuShown);
  // Opening the phone takes the main menu off the screen.
  EXPECT_EQ(Call(260), 1);
  EXPECT_FALSE(Pda().m_isMainMenuShown);
  EXPECT_TRUE(Pda().GetPhone().IsShown());
  EXPECT_EQ(Call(233, {RowText("intro")}), 1);
  EXPECT_TRUE(Pda().m_isVideoShown);
  EXPECT_EQ(Pda().m_videoName, "intro");
  EXPECT_EQ(Pda().m_videoCommand, 0);
  // The report comes before the video is touched, and the reporter's exception ends the call
  // there.
  EXPECT_EQ(QyFatalTextOf([&] { Call(233, {RowText("../intro")}); }),
            "a_pda_play_video( '../intro' ): the name must be a relative path inside the data folders.");
  // Going to the main menu hides both the video and the phone opened above, and raises the main
  // menu's request.
  EXPECT_EQ(Call(316), 1);
  EXPECT_EQ(Pda().m_request, ZORPDA::kRequestMainMenu);
  EXPECT_TRUE(Pda().m_isMainMenuShown);
  EXPECT_FALSE(Pda().m_isVideoShown);
  EXPECT_FALSE(Pda().GetPhone().IsShown());
  // The notes request replaces the main menu's, as the PDA holds one request at a time.
  EXPECT_EQ(Call(288), 1);
  EXPECT_EQ(Pda().m_request, ZORPDA::kRequestNotes);
  EXPECT_FALSE(Pda().m_isMainMenuShown);
  EXPECT_EQ(Call(234), 1);
  // The stop is recorded as command 2 even though the main menu has already hidden the video.
  EXPECT_EQ(Pda().m_videoCommand, 2);
  EXPECT_EQ(Query(225), 1);

  // No player object: attaching does nothing.
  EXPECT_EQ(Call(286, {{XQExprCell::Int(2630), TY_INT}}), 1);
  // The bone is not even looked up, since the chain from application to player to model breaks at
  // the player.
  EXPECT_EQ(Pda().GetHandBone(), -1);
  EXPECT_EQ(Call(287), 1);
  EXPECT_EQ(Pda().GetHandBone(), -1);

  // The notes entry's input: the link the player clicks.
  Gui::MessageText earlier = Click(u"old");
  Pda().GetNotes().GetEntry().OnLinkClick(earlier);
  EXPECT_EQ(Call(196), 0);
  EXPECT_EQ(Call(196), 0) << "a click before the wait is forgotten";
  Gui::MessageText link = Click(u"map");
  Pda().GetNotes().GetEntry().OnLinkClick(link);
  EXPECT_EQ(Call(196), 1);
  EXPECT_EQ(Query(197, {RowText("map")}), 1);
  EXPECT_EQ(Call(198), 1);
  // After the clearing call the same link no longer matches.
  EXPECT_EQ(Query(197, {RowText("map")}), 0);
}

TEST_F(ZORPDAFunctionsTest, NotesPagesTakeTheirTextsByIndexAndAMissingTextShowsEmpty) {
  // Indices 3 and 4 belong to the diary's title and body; 9, the index of "lost", is left out on
  // purpose.
  InterfaceTexts texts(w.Core(), u"3 Diary\n4 Dear diary\n");
  EXPECT_EQ(Call(218, {RowText("diary"), RowText("title"), RowText("body")}), 1);
  EXPECT_EQ(Call(219, {RowText("diary"), RowText("title"), RowText("lost"), RowText("map_image")}), 1);
  const ZORPDANotesEntry& entry = Pda().GetNotes().GetEntry();
  // Both functions add to the same entry, and the page pushed last is the one whose title and text
  // are read.
  EXPECT_EQ(entry.GetPageCount(), 2u);
  EXPECT_EQ(entry.GetTitle(), Gui::GString<char16_t>(u"Diary"));
  EXPECT_EQ(entry.GetText(), Gui::GString<char16_t>(u"")) << "index 9 has no text";
  EXPECT_EQ(Call(218, {RowText("diary"), RowText("lost"), RowText("body")}), 1);
  EXPECT_EQ(entry.GetTitle(), Gui::GString<char16_t>(u"")) << "nor as a title";
  EXPECT_EQ(entry.GetText(), Gui::GString<char16_t>(u"Dear diary"));
  // A key missing from the notepad object is a fatal error, whereas a key whose index has no text
  // merely shows empty.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(218, {RowText("diary"), RowText("title"), RowText("none")});
            }),
            "Entry 'notepad_text_diary.none' does not appear in notepad data");

  // The current notepad's page (none here: empty) under the title; the
  // dialog closes. Without a notepad the external text adds no page.
  Pda().GetDialog().ShowMessage(u"q");
  EXPECT_EQ(Call(199, {RowText("notes_title")}), 1);
  EXPECT_EQ(entry.GetPageCount(), 0u);
  EXPECT_EQ(entry.GetTitle(), Gui::GString<char16_t>(u"notes_title"));
  EXPECT_EQ(entry.GetText(), Gui::GString<char16_t>(u""));
  EXPECT_FALSE(Pda().GetDialog().IsShown());
  Pda().GetDialog().ShowMessage(u"q");
  EXPECT_EQ(Call(200, {RowText("notes_title"), RowText("extra")}), 1);
  EXPECT_EQ(entry.GetPageCount(), 0u);
  EXPECT_FALSE(Pda().GetDialog().IsShown());
}

}  // namespace
