/*
 * Checks the PDA dialog together with a list menu, GUI layers and the event manager. The fixture
 * builds a GUI with the named layers, then the list, then the dialog, and hands the list to the
 * dialog so that covering can be seen from both sides. The tests call a form's show method, press
 * buttons through signals, and read back layers, texts and the answer. Two tests outside the
 * fixture build the dialog with layers missing and with no GUI at all.
 */
#include "game/interface/ZORPDADialogGeneral.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/interface/ZORPDAList.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The last layer belongs to the list, whose constructor reports a failure when it is absent;
// Shown() leaves it out because it is not the dialog's own.
const std::vector<std::string> kDialogLayers = {"PDAL_Dialogs", "PDAL_D_Search", "PDAL_D_OK", "PDAL_D_YesNo",
                                                "PDAL_Connect_List"};

class ZORPDADialogGeneralTest : public ::testing::Test {
 protected:
  ZORPDADialogGeneralTest() { dialog.SetList(&list); }

  // The names of the dialog's layers that show.
  std::string Shown() {
    std::string shown;
    // The fixed order lets a test compare one string, such as "PDAL_Dialogs PDAL_D_OK", whatever
    // order the dialog showed its layers in.
    for (const char* name : {"PDAL_Dialogs", "PDAL_D_Search", "PDAL_D_OK", "PDAL_D_YesNo"}) {
      if (gui.Layer(name)->IsVisible()) shown += (shown.empty() ? "" : " ") + std::string(name);
    }
    return shown;
  }
  // A button of the dialog is pressed.
  void Press(const char* button) {
    // The press goes through the event manager: a short-lived signal is connected by name to the
    // slot and sends one empty message. A failed ASSERT_TRUE returns from this helper alone; the
    // calling test goes on.
    Gui::EventManager& events = gui.Root().GetEventManager();
    Gui::Signal<Gui::MessageEmpty> click(&events, "Test", "click");
    ASSERT_TRUE(events.ConnectSignal("Test", "click", "pda_dialog", button));
    Gui::MessageEmpty message;
    click.Send(message);
  }
  static std::u16string Of(const Gui::GString<char16_t>& text) { return text.c_str(); }

  // Members are built in this order and destroyed in reverse: list and dialog need the GUI's root,
  // and the dialog, which was given the list's address, goes before the list.
  ScopedThrowingFatalReporter reporter;
  InterfaceGui gui{kDialogLayers};
  ZORPDAList list{&gui.Root()};
  ZORPDADialogGeneral dialog{&gui.Root()};
};

TEST_F(ZORPDADialogGeneralTest, EachFormShowsItsLayerAndTextsInPlaceOfThePreviousForm) {
  // The rows run on one dialog without a reset, so their order matters: button texts carry over.
  // The "ok" row replaces the yes text with "OK" and leaves "No" from the row before; the message
  // and second search rows still read "OK" and "No".
  const struct {
    const char* form;
    std::function<void(ZORPDADialogGeneral&)> show;
    const char* shown;
    std::u16string text;
    std::u16string yes;
    std::u16string no;
  } cases[] = {
      {"search", [](ZORPDADialogGeneral& d) { d.ShowSearch(u"Searching"); }, "PDAL_Dialogs PDAL_D_Search",
       u"Searching", u"", u""},
      {"yes/no", [](ZORPDADialogGeneral& d) { d.ShowYesNo(u"Call?", u"Yes", u"No"); },
       "PDAL_Dialogs PDAL_D_YesNo", u"Call?", u"Yes", u"No"},
      {"ok", [](ZORPDADialogGeneral& d) { d.ShowOk(u"Done", u"OK"); }, "PDAL_Dialogs PDAL_D_OK", u"Done",
       u"OK", u"No"},
      {"message", [](ZORPDADialogGeneral& d) { d.ShowMessage(nullptr); }, "PDAL_Dialogs", u"", u"OK", u"No"},
      {"search again", [](ZORPDADialogGeneral& d) { d.ShowSearch(u"Again"); }, "PDAL_Dialogs PDAL_D_Search",
       u"Again", u"OK", u"No"},
  };
  EXPECT_EQ(Shown(), "");
  for (const auto& c : cases) {
    c.show(dialog);
    EXPECT_EQ(Shown(), c.shown) << c.form;
    EXPECT_TRUE(dialog.IsShown()) << c.form;
    EXPECT_EQ(Of(dialog.GetText()), c.text) << c.form;
    EXPECT_EQ(Of(dialog.GetYesText()), c.yes) << c.form;
    EXPECT_EQ(Of(dialog.GetNoText()), c.no) << c.form;
  }
  dialog.Hide();
  EXPECT_EQ(Shown(), "");
  EXPECT_FALSE(dialog.IsShown());
  EXPECT_EQ(dialog.GetForm(), nullptr);
}

TEST_F(ZORPDADialogGeneralTest, TheButtonsAnswerAndAnyNewFormResetsTheAnswer) {
  dialog.ShowYesNo(u"Call?", u"Yes", u"No");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerNone);
  Press("no");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerNo);
  // Hiding keeps the answer; the next show call resets it, here that of a plain message.
  dialog.Hide();
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerNo) << "the scripts read it after closing";
  dialog.ShowMessage(u"Wait");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerNone);
  dialog.ShowYesNo(u"Call?", u"Yes", u"No");
  Press("yes");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerYes);
  dialog.ShowOk(u"Done", u"OK");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerNone);
  // The OK button answers with kAnswerYes, so the value alone does not tell which of the two forms
  // was confirmed.
  Press("ok");
  EXPECT_EQ(dialog.GetAnswer(), ZORPDADialogGeneral::kAnswerYes);
}

TEST_F(ZORPDADialogGeneralTest, TheDialogHidesTheListItCoversAndGivesItBackOnlyWithRows) {
  Gui::Layer* listLayer = gui.Layer("PDAL_Connect_List");
  // A first activation does not show the layer; the row added next does, so both calls are needed
  // before the check.
  list.Activate();
  list.AddEntry(u"Bank");
  ASSERT_TRUE(listLayer->IsVisible());
  dialog.ShowYesNo(u"Connect?", u"Yes", u"No");
  EXPECT_FALSE(listLayer->IsVisible());
  EXPECT_TRUE(list.IsCovered());
  dialog.Hide();
  EXPECT_TRUE(listLayer->IsVisible());
  EXPECT_FALSE(list.IsCovered());

  // Clear drops the rows but leaves the list in use, so the empty count is what keeps it hidden on
  // uncovering.
  list.Clear();
  dialog.ShowSearch(u"Searching");
  dialog.Hide();
  EXPECT_FALSE(listLayer->IsVisible()) << "an active list without rows stays hidden";
}

TEST(ZORPDADialogGeneralLayerTest, MissingLayersAreReportedInOrderAndTheDialogStillAnswers) {
  // The reporter has to return here, so that the constructor goes on past the first missing layer
  // and reports the others too.
  ScopedReturningReporter returning;
  InterfaceGui gui{{"PDAL_Dialogs"}};
  ZORPDADialogGeneral dialog{&gui.Root()};
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            (std::vector<std::string>{"Assert failure: (m_pSearchLayer)", "Assert failure: (m_pOKLayer)",
                                      "Assert failure: (m_pYesNoLayer)"}));
  dialog.ShowYesNo(u"Call?", u"Yes", u"No");
  EXPECT_TRUE(gui.Layer("PDAL_Dialogs")->IsVisible());
  // The yes/no layer was not found, so no form is current although the base layer shows.
  EXPECT_EQ(dialog.GetForm(), nullptr);
  dialog.Hide();
}

TEST(ZORPDADialogGeneralNoGuiTest, WithoutAGuiTheDialogKeepsItsTextsAndCoversItsList) {
  ScopedThrowingFatalReporter reporter;
  ZORPDAList list{nullptr};
  ZORPDADialogGeneral dialog{nullptr};
  dialog.SetList(&list);
  // There are no layers to look at, so the checks rest on kept state: the dialog's shown flag and
  // text, and the list's covered flag.
  dialog.ShowYesNo(u"Call?", u"Yes", u"No");
  EXPECT_TRUE(dialog.IsShown());
  EXPECT_TRUE(list.IsCovered());
  EXPECT_EQ(std::u16string(dialog.GetText().c_str()), u"Call?");
  dialog.Hide();
  EXPECT_FALSE(list.IsCovered());
}

}  // namespace
