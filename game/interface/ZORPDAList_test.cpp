/*
 * Checks the list menu from both ends: a recording list box receives the rows, and Choose sends a
 * selection back as the screen's control would. Visibility is read from the GUI's layer while the
 * tests step through activation, rows, covering and hiding, each step building on the state left
 * by the one before. Two tests outside the fixture cover a screen lacking the list's layer and a
 * list with no GUI.
 */
#include "game/interface/ZORPDAList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingListBox.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Texts = std::vector<std::u16string>;

class ZORPDAListTest : public ::testing::Test {
 protected:
  // Connected before a test body runs, so that the control receives the first row.
  ZORPDAListTest() { EXPECT_TRUE(control.Listen("PDAList", "SendMessage")); }

  bool Visible() { return gui.Layer("PDAL_Connect_List")->IsVisible(); }
  // The list control sends the chosen row's text.
  void Choose(const char16_t* text) {
    Gui::EventManager& events = gui.Root().GetEventManager();
    Gui::Signal<Gui::MessageText> select(&events, "Test", "select");
    // The signal is tied to the list's own slot names, so the text reaches OnSelect by way of the
    // event manager.
    ASSERT_TRUE(events.ConnectSignal("Test", "select", "PDAList", "ListBoxSelect"));
    Gui::MessageText message(text);
    select.Send(message);
  }

  ScopedThrowingFatalReporter reporter;
  InterfaceGui gui{{"PDAL_Connect_List"}};
  RecordingListBox control{&gui.Root().GetEventManager(), "list"};
  ZORPDAList list{&gui.Root()};
};

TEST_F(ZORPDAListTest, RowsGoToTheControlWithTheBulletPicturesAndClearingEmptiesIt) {
  list.AddEntry(u"Bank");
  list.AddEntry(u"Police");
  ASSERT_EQ(control.rows.size(), 2u);
  EXPECT_EQ(control.rows[0].text, u"Bank");
  EXPECT_EQ(control.rows[0].secondText, u"Bank");
  EXPECT_EQ(control.rows[0].image, "pda_list_bullet");
  EXPECT_EQ(control.rows[0].secondImage, "pda_list_bullet_highlight");
  EXPECT_EQ(list.GetEntryCount(), 2);
  list.Clear();
  EXPECT_EQ(control.clears, 1);
  EXPECT_TRUE(control.rows.empty());
  EXPECT_EQ(list.GetEntryCount(), 0);
  list.AddEntry(u"Archive");
  EXPECT_EQ(control.Texts(), (Texts{u"Archive"}));
}

TEST_F(ZORPDAListTest, TheLayerShowsOnlyWhileTheListIsInUseWithRows) {
  // The row is counted, but AddEntry shows the layer only for a list in use and uncovered.
  list.AddEntry(u"Bank");
  EXPECT_FALSE(Visible()) << "not in use";
  list.Activate();
  EXPECT_FALSE(Visible()) << "a first activation waits for its rows";
  list.AddEntry(u"Police");
  EXPECT_TRUE(Visible());
  list.Clear();
  EXPECT_FALSE(Visible());
  // The list has no rows here: Clear left it in use, and a repeated Activate shows the layer
  // without looking at the count.
  list.Activate();
  EXPECT_TRUE(Visible()) << "activated again while in use";
  list.Hide();
  EXPECT_FALSE(Visible());
  EXPECT_FALSE(list.IsActive());
  list.AddEntry(u"Bank");
  EXPECT_FALSE(Visible());
}

TEST_F(ZORPDAListTest, CoveringHidesTheListAndUncoveringShowsItOnlyInUseWithRows) {
  list.Activate();
  list.AddEntry(u"Bank");
  ASSERT_TRUE(Visible());
  list.SetCovered(true);
  EXPECT_FALSE(Visible());
  // Counted while covered, so uncovering finds two rows and a list in use.
  list.AddEntry(u"Police");
  EXPECT_FALSE(Visible()) << "a row added under the dialog";
  list.SetCovered(false);
  EXPECT_TRUE(Visible());

  list.Clear();
  list.SetCovered(true);
  // Still in use, but the count is 0, which is enough to keep the layer hidden.
  list.SetCovered(false);
  EXPECT_FALSE(Visible()) << "no rows";
  // This row shows the layer once more; Hide then ends the use, so a count of 1 does not bring it
  // back.
  list.AddEntry(u"Bank");
  list.Hide();
  list.SetCovered(false);
  EXPECT_FALSE(Visible()) << "not in use";
}

TEST_F(ZORPDAListTest, AChoiceEndsTheWaitAndIsTheSelectionUntilTheNextWait) {
  list.SetTitle(u"Connect to");
  EXPECT_EQ(std::u16string(list.GetTitle().c_str()), u"Connect to");
  list.StartWaiting();
  EXPECT_TRUE(list.IsWaiting());
  Choose(u"Police");
  EXPECT_FALSE(list.IsWaiting());
  EXPECT_TRUE(list.IsSelection(u"Police"));
  // The comparison is exact, including case.
  EXPECT_FALSE(list.IsSelection(u"police"));
  list.StartWaiting();
  EXPECT_FALSE(list.IsSelection(u"Police"));
  list.Hide();
  EXPECT_FALSE(list.IsWaiting());
}

TEST(ZORPDAListLayerTest, AScreenWithoutTheListLayerIsReported) {
  ScopedReturningReporter returning;
  InterfaceGui gui{{"PDAL_Other"}};
  ZORPDAList list{&gui.Root()};
  EXPECT_EQ(ScopedReturningReporter::Messages(), (std::vector<std::string>{"Assert failure: (m_pLayer)"}));
  // The layer pointer is null from here on. Both AddEntry and the uncovering ask for the layer to
  // show, and ShowLayer has to skip it.
  list.Activate();
  list.AddEntry(u"Bank");
  list.SetCovered(false);
  EXPECT_EQ(list.GetEntryCount(), 1);
}

TEST(ZORPDAListNoGuiTest, WithoutAGuiTheListCountsAndWaits) {
  ScopedThrowingFatalReporter reporter;
  ZORPDAList list{nullptr};
  list.Activate();
  list.AddEntry(u"Bank");
  list.SetCovered(true);
  list.SetTitle(u"Connect to");
  list.StartWaiting();
  EXPECT_EQ(list.GetEntryCount(), 1);
  EXPECT_TRUE(list.IsWaiting());
  // The title output keeps its value even though it was built with a null value manager.
  EXPECT_EQ(std::u16string(list.GetTitle().c_str()), u"Connect to");
}

}  // namespace
