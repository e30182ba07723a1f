/*
 * Drives the notes reader against real layers and signals: notepad entries hold numbers, the
 * numbers lead to lines of a small text table, and the reader joins those lines into pages.
 * Buttons and link clicks arrive as messages at the slots of "PDANotes", as the GUI would send
 * them. A button press is only stored, so the tests press, call Update and then look at the title.
 * A clicked link is known at once and stays until it is cleared or replaced.
 */
#include "game/interface/ZORPDANotesReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/interface/ZORNotepad.h"
#include "game/interface/ZORNotepadManager.h"
#include "game/interface/ZORPDANotesEntry.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class ZORPDANotesReaderTest : public ::testing::Test {
 protected:
  ZORPDANotesReaderTest() {
    // The members are built before this body runs, so the game logic and its notepad blocks
    // already exist here.
    Notepads().CreateNotepad("nico");
    Notepads().SetCurrentNotepad("nico");
  }

  ZORNotepadManager& Notepads() { return *w.Logic().GetNotepadManager(); }
  std::u16string Title() { return reader.GetEntry().GetTitle().c_str(); }
  std::u16string Text() { return reader.GetEntry().GetText().c_str(); }
  template <typename M>
  void Send(const char* slot, M& message) {
    Gui::EventManager& events = gui.Root().GetEventManager();
    Gui::Signal<M> signal(&events, "Test", "press");
    // ASSERT_TRUE returns from this helper only: a missing slot records a failure, but the calling
    // test goes on.
    ASSERT_TRUE(events.ConnectSignal("Test", "press", "PDANotes", slot));
    signal.Send(message);
  }
  void Press(const char* button) {
    Gui::MessageEmpty message;
    Send(button, message);
  }
  void ClickLink(const char16_t* link) {
    Gui::MessageText message(link);
    Send("PDALinkClick", message);
  }

  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("notepad_text_nico", "\tI:\ta = 1\r\n\tI:\tb = 2\r\n\tI:\tc = 3\r\n") +
                       GameObjectBlock("notepad_text_bank", "\tI:\tx = 3\r\n"),
                   {}};
  InterfaceTexts texts{w.Core(), u"1 Met Anna\r\n2 Bank closed\r\n3 Vault code\r\n"};
  InterfaceGui gui{{"PDAL_Nav_Notes", "PDAL_Standard_Notes", "PDAL_Image_Notes"}};
  // Declared last, so it is built after the GUI and the logic it points to and destroyed before
  // them.
  ZORPDANotesReader reader{&gui.Root(), &w.Logic()};
};

TEST_F(ZORPDANotesReaderTest, TheNotesShowTheCurrentNotepadAndAnExternalNotepadAsAPage) {
  // Entry c stays undiscovered, so its text 3, "Vault code", must be absent from the root page.
  Notepads().DiscoverEntry("nico", "a");
  Notepads().DiscoverEntry("nico", "b");
  reader.ShowNotes(u"Notes");
  EXPECT_EQ(Title(), u"Notes");
  EXPECT_EQ(Text(), u"Met Anna\n\nBank closed");

  Notepads().GetCurrentNotepad()->AddExternalEntry(3, "bank");
  reader.ShowNotepadEntry(u"Bank", "bank");
  EXPECT_EQ(Title(), u"Bank");
  EXPECT_EQ(Text(), u"Vault code");
  // The root page is not counted: one pushed page gives 1.
  EXPECT_EQ(reader.GetEntry().GetPageCount(), 1u);

  reader.ShowNotepadEntry(u"Police", "police");
  reader.ShowNotepadEntry(u"Police", nullptr);
  EXPECT_EQ(Title(), u"Bank") << "no external notepad of that name";
  EXPECT_EQ(reader.GetEntry().GetPageCount(), 1u);
}

TEST_F(ZORPDANotesReaderTest, TheButtonsActAtTheNextUpdate) {
  reader.ShowNotes(u"Notes");
  reader.PushPage(u"One", u"1", nullptr);
  reader.PushPage(u"Two", u"2", "two");
  Press("BackPressed");
  EXPECT_EQ(Title(), u"Two");
  reader.Update();
  EXPECT_EQ(Title(), u"One");
  // The first update used up the press, so this one has nothing to carry out.
  reader.Update();
  EXPECT_EQ(Title(), u"One") << "one press, one step back";

  reader.PushPage(u"Two", u"2", nullptr);
  // Pages One and Two are both open here; a single Notes press drops them together and leaves a
  // count of 0.
  Press("NotesPressed");
  reader.Update();
  EXPECT_EQ(Title(), u"Notes");
  EXPECT_EQ(reader.GetEntry().GetPageCount(), 0u);
  EXPECT_EQ(reader.GetEntry().GetPendingNavigation(), ZORPDANotesEntry::kNavigateNone);

  Press("BackPressed");
  reader.Hide();
  reader.Update();
  EXPECT_FALSE(gui.Layer("PDAL_Nav_Notes")->IsVisible()) << "a press before hiding is forgotten";
}

TEST_F(ZORPDANotesReaderTest, TheLastLinkClickedIsKnownUntilCleared) {
  EXPECT_FALSE(reader.HasLink());
  EXPECT_FALSE(reader.IsLink(""));
  ClickLink(u"bank_door");
  // The later click replaces the earlier one. Links arrive as UTF-16 and are compared as UTF-8, so
  // U+00E9 must match the bytes C3 A9.
  ClickLink(u"caf\u00E9");
  EXPECT_TRUE(reader.HasLink());
  EXPECT_TRUE(reader.IsLink("caf\xC3\xA9"));
  EXPECT_FALSE(reader.IsLink("bank_door"));
  EXPECT_FALSE(reader.IsLink(nullptr));
  reader.ClearLink();
  EXPECT_FALSE(reader.HasLink());
  EXPECT_FALSE(reader.IsLink("caf\xC3\xA9"));
  // An empty link is still a click, so having a link cannot be judged by whether its text is
  // empty.
  ClickLink(u"");
  EXPECT_TRUE(reader.HasLink());
  EXPECT_TRUE(reader.IsLink(""));
}

TEST(ZORPDANotesReaderNoNotepadTest, WithoutANotepadTheNotesAreEmpty) {
  ScopedThrowingFatalReporter reporter;
  InterfaceGui gui{{"PDAL_Nav_Notes", "PDAL_Standard_Notes", "PDAL_Image_Notes"}};
  ZORPDANotesReader reader{&gui.Root(), nullptr};
  reader.ShowNotes(u"Notes");
  reader.ShowNotepadEntry(u"Bank", "bank");
  EXPECT_EQ(std::u16string(reader.GetEntry().GetText().c_str()), u"");
  EXPECT_EQ(reader.GetEntry().GetPageCount(), 0u);
  EXPECT_TRUE(gui.Layer("PDAL_Standard_Notes")->IsVisible());
}

}  // namespace
