#include "game/frontend/ZORFrontEndDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "gui/GString.h"
#include "gui/Gui.h"
#include "gui/Messages.h"
#include "gui/ValueIn.h"
#include "tests/support/RecordingSlot.h"

namespace {

class ZORFrontEndDialogTest : public ::testing::Test {
 protected:
  static Gui::GString<char16_t> Wide(const char16_t* text) { return Gui::GString<char16_t>(text); }
  std::u16string Shown() { return std::u16string(text.Get().c_str()); }

  Gui::Gui gui;
  ZORFrontEndDialog dialog{&gui};
  // What a screen file's dialog page connects: its opening command to
  // "FE_Dialog"."ShowDialog" and its text box to "FE_Dialog"."Text".
  RecordingSlot<Gui::MessageEmpty> opened{&gui.GetEventManager(), "opened"};
  Gui::ValueIn<Gui::GString<char16_t>> text{&gui.GetValueManager(), "Test", "text", Gui::GString<char16_t>()};
};

// Showing opens the dialog page and puts the text in its box; each message
// replaces the last and opens the page again. The text starts empty and
// the front end's start and menu changes leave it.
TEST_F(ZORFrontEndDialogTest, ShowOpensTheDialogWithItsText) {
  ASSERT_TRUE(opened.Listen("FE_Dialog", "ShowDialog"));
  gui.GetValueManager().ConnectInput(&text, "FE_Dialog", "Text");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(dialog.GetText().Length(), 0u);

  dialog.Show(Wide(u"Could not save the game."));
  EXPECT_EQ(opened.count, 1);
  EXPECT_TRUE(text.IsChanged()) << "the box is told";
  EXPECT_EQ(Shown(), u"Could not save the game.");

  dialog.Show(Wide(u"Das Spiel konnte nicht geladen werden."));
  EXPECT_EQ(opened.count, 2);
  EXPECT_EQ(Shown(), u"Das Spiel konnte nicht geladen werden.");
  EXPECT_EQ(std::u16string(dialog.GetText().c_str()), u"Das Spiel konnte nicht geladen werden.");

  dialog.Start();
  dialog.OnMenuChange();
  EXPECT_EQ(opened.count, 2);
  EXPECT_FALSE(text.IsChanged());
  EXPECT_EQ(Shown(), u"Das Spiel konnte nicht geladen werden.");
}

}  // namespace
