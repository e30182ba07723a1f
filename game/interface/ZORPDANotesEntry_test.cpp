/*
 * Checks the notes screen by moving through pages and comparing titles, texts, visible layers and
 * the signals sent. Two recording slots catch the back button's state and the picture name, so a
 * test can see both the last value and, for pictures, how many were sent. The steps within a test
 * depend on each other, as each Back relies on the pages pushed before it. Two tests outside the
 * fixture run the same moves with the layers missing and with no GUI.
 */
#include "game/interface/ZORPDANotesEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Layer.h"
#include "gui/Messages.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingSlot.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

const std::vector<std::string> kNotesLayers = {"PDAL_Nav_Notes", "PDAL_Standard_Notes", "PDAL_Image_Notes"};

class ZORPDANotesEntryTest : public ::testing::Test {
 protected:
  // The entry is already built at this point, but its constructor sends neither signal, so the
  // recorders miss nothing.
  ZORPDANotesEntryTest() {
    EXPECT_TRUE(showBack.Listen("PDANotes", "ShowBack"));
    EXPECT_TRUE(image.Listen("PDANotes", "ChangeImage"));
  }

  // The names of the notes layers that show.
  std::string Shown() {
    std::string shown;
    // The order of kNotesLayers fixes the order of the names, so the navigation layer comes first
    // in the expected strings.
    for (const std::string& name : kNotesLayers) {
      if (gui.Layer(name.c_str())->IsVisible()) shown += (shown.empty() ? "" : " ") + name;
    }
    return shown;
  }
  std::u16string Title() { return entry.GetTitle().c_str(); }
  std::u16string Text() { return entry.GetText().c_str(); }

  ScopedThrowingFatalReporter reporter;
  InterfaceGui gui{kNotesLayers};
  RecordingSlot<Gui::MessageBool> showBack{&gui.Root().GetEventManager(), "back"};
  RecordingSlot<Gui::MessageString> image{&gui.Root().GetEventManager(), "image"};
  // Declared last and so destroyed first: its destructor hides layers that the GUI must still
  // hold.
  ZORPDANotesEntry entry{&gui.Root()};
};

TEST_F(ZORPDANotesEntryTest, TwoPagesThenBackTwiceShowTheFirstPageThenTheRootWithoutTheBackButton) {
  entry.ShowRoot(u"Notes", u"Everything so far");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");
  EXPECT_FALSE(showBack.last.value);

  entry.PushPage(u"Bank", u"Opens at nine", nullptr);
  EXPECT_EQ(Title(), u"Bank");
  EXPECT_EQ(Text(), u"Opens at nine");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");
  EXPECT_TRUE(showBack.last.value);
  // A page without a picture sends no ChangeImage at all, rather than an empty name.
  EXPECT_EQ(image.count, 0);

  entry.PushPage(u"Map", u"", "city_map");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Image_Notes");
  EXPECT_EQ(image.count, 1);
  EXPECT_STREQ(image.last.value.c_str(), "city_map");
  EXPECT_EQ(entry.GetPageCount(), 2u);

  // Going back from a picture page has to swap the layers as well as the texts.
  entry.Back();
  EXPECT_EQ(Title(), u"Bank");
  EXPECT_EQ(Text(), u"Opens at nine");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");
  EXPECT_TRUE(showBack.last.value);

  entry.Back();
  EXPECT_EQ(Title(), u"Notes");
  EXPECT_EQ(Text(), u"Everything so far");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");
  EXPECT_FALSE(showBack.last.value);
  EXPECT_EQ(entry.GetPageCount(), 0u);

  // One Back more than there are pages shows the root again, and the picture count stays at 1.
  entry.Back();
  EXPECT_EQ(Title(), u"Notes");
  EXPECT_EQ(image.count, 1);
}

TEST_F(ZORPDANotesEntryTest, ANewRootDropsThePagesAndMissingTextsShowEmpty) {
  entry.ShowRoot(u"Notes", u"Old");
  // The page has a picture so that the new root must also hide the picture layer, not just drop
  // the page.
  entry.PushPage(u"Bank", u"Opens at nine", "bank");
  entry.ShowRoot(nullptr, nullptr);
  EXPECT_EQ(entry.GetPageCount(), 0u);
  EXPECT_EQ(Title(), u"");
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");

  // A page of nulls is still a page: it brings up the back button, and it takes a Back to leave
  // it.
  entry.PushPage(nullptr, nullptr, nullptr);
  EXPECT_EQ(Title(), u"");
  EXPECT_EQ(Text(), u"");
  EXPECT_EQ(Shown(), "PDAL_Nav_Notes PDAL_Standard_Notes");
  EXPECT_TRUE(showBack.last.value);
  entry.Back();
  EXPECT_FALSE(showBack.last.value);
}

TEST_F(ZORPDANotesEntryTest, HidingHidesTheLayersAndDropsAPendingPress) {
  entry.ShowRoot(u"Notes", u"Text");
  // Set directly in place of a button press; if Hide left it, the reader's next update would bring
  // the closed screen back.
  entry.SetPendingNavigation(ZORPDANotesEntry::kNavigateBack);
  entry.Hide();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(entry.GetPendingNavigation(), ZORPDANotesEntry::kNavigateNone);
}

TEST(ZORPDANotesEntryLayerTest, MissingLayersAreReportedInOrder) {
  ScopedReturningReporter returning;
  // The one layer present is not a notes layer, so the three lookups fail in the order the
  // constructor makes them.
  InterfaceGui gui{{"PDAL_Other"}};
  ZORPDANotesEntry entry{&gui.Root()};
  EXPECT_EQ(ScopedReturningReporter::Messages(),
            (std::vector<std::string>{"Assert failure: (m_pStandardLayer)", "Assert failure: (m_pImageLayer)",
                                      "Assert failure: (m_pNavLayer)"}));
  // The root, a picture page and the way back run with the three layer pointers null.
  entry.ShowRoot(u"Notes", u"Text");
  entry.PushPage(u"Map", u"", "city_map");
  entry.Back();
  EXPECT_EQ(std::u16string(entry.GetTitle().c_str()), u"Notes");
}

TEST(ZORPDANotesEntryNoGuiTest, WithoutAGuiThePagesAreKept) {
  ScopedThrowingFatalReporter reporter;
  ZORPDANotesEntry entry{nullptr};
  entry.ShowRoot(u"Notes", u"Text");
  entry.PushPage(u"Map", u"", "city_map");
  EXPECT_EQ(entry.GetPageCount(), 1u);
  // The root comes back from the entry's own copies, so it does not depend on a GUI.
  entry.Back();
  EXPECT_EQ(std::u16string(entry.GetTitle().c_str()), u"Notes");
}

}  // namespace
