/*
 * Checks the phone book from both ends: what the scripts read back from it and what the list
 * control receives. Most tests use a recording list box in place of the real control, and one
 * wires up the real connect list so that a mouse click travels back as a pick. Two kinds of
 * reporter are used: the throwing one stops a call at its first report, the returning one lets it
 * run on, which shows that nothing is added afterwards.
 */
#include "game/interface/ZORPDAPhone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/frontend/ZORConnectListBox.h"
#include "gui/Layer.h"
#include "gui/Messages.h"
#include "gui/Signal.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/InterfaceGui.h"
#include "tests/support/RecordingListBox.h"
#include "tests/support/ReturningFatalReporter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Strings = std::vector<std::string>;

class ZORPDAPhoneTest : public ::testing::Test {
 protected:
  // The phone member is already built when this body runs, so its signal exists before the control
  // starts listening to it.
  ZORPDAPhoneTest() { EXPECT_TRUE(control.Listen("PDA_PHONE", "SendMessage")); }

  // The phone's list control sends the picked row's first text.
  void Pick(const char16_t* text) {
    Gui::EventManager& events = gui.Root().GetEventManager();
    Gui::Signal<Gui::MessageText> select(&events, "Test", "select");
    ASSERT_TRUE(events.ConnectSignal("Test", "select", "PDA_PHONE", "OnPhone"));
    Gui::MessageText message(text);
    select.Send(message);
  }

  ScopedThrowingFatalReporter reporter;
  // The numbers lead to lines of the text table below. c3 to c8 share text 3, since the book
  // compares names and not display texts; "bad" is present but negative.
  GameLogicWorld w{GameObjectBlock("icon_text",
                                   "\tI:\tmarc = 1\r\n\tI:\tanna = 2\r\n\tI:\tbad = -1\r\n\tI:\tc3 = 3\r\n"
                                   "\tI:\tc4 = 3\r\n\tI:\tc5 = 3\r\n\tI:\tc6 = 3\r\n\tI:\tc7 = 3\r\n"
                                   "\tI:\tc8 = 3\r\n"),
                   {}};
  InterfaceTexts texts{w.Core(), u"1 Marc Dupont\r\n2 Anna\r\n3 Someone\r\n"};
  InterfaceGui gui{{"PDAL_Phone"}};
  RecordingListBox control{&gui.Root().GetEventManager(), "phone"};
  ZORPDAPhone phone{&gui.Root()};
};

TEST_F(ZORPDAPhoneTest, AContactShowsItsNameTextAndPictureOnceInAnyLetterCase) {
  phone.AddEntry("marc");
  // The same name in capitals adds no row, and the first spelling is the one that stays.
  phone.AddEntry("MARC");
  phone.AddEntry("anna");
  EXPECT_EQ(phone.GetEntries(), (Strings{"marc", "anna"}));
  ASSERT_EQ(control.rows.size(), 2u);
  EXPECT_EQ(control.rows[0].text, u"marc");
  EXPECT_EQ(control.rows[0].secondText, u"Marc Dupont");
  EXPECT_EQ(control.rows[0].image, "marc");
  EXPECT_EQ(control.rows[0].secondImage, "");
  EXPECT_EQ(control.rows[1].secondText, u"Anna");
}

TEST_F(ZORPDAPhoneTest, TheEighthNameIsReportedAndTheBookKeepsSeven) {
  // Replaces the fixture's throwing reporter, so that AddEntry returns normally after its report
  // and the book can be examined.
  ScopedReturningReporter returning;
  for (const char* name : {"marc", "anna", "c3", "c4", "c5", "c6", "c7"}) phone.AddEntry(name);
  ASSERT_TRUE(ScopedReturningReporter::Messages().empty());
  phone.AddEntry("c8");
  EXPECT_EQ(ScopedReturningReporter::Messages(), (Strings{"Phone Menu now full, trying to add 'c8'"}));
  EXPECT_EQ(phone.GetEntries().size(), ZORPDAPhone::kMaxEntries);
  EXPECT_EQ(control.rows.size(), ZORPDAPhone::kMaxEntries);
  // A name already in the full book is no new contact.
  phone.AddEntry("C3");
  // Still one message: the search for a known name comes before the size check.
  EXPECT_EQ(ScopedReturningReporter::Messages().size(), 1u);
}

TEST_F(ZORPDAPhoneTest, ClearingStartsTheBookAfresh) {
  for (const char* name : {"marc", "anna", "c3", "c4", "c5", "c6", "c7"}) phone.AddEntry(name);
  phone.ClearEntries();
  EXPECT_TRUE(phone.GetEntries().empty());
  EXPECT_TRUE(control.rows.empty());
  EXPECT_EQ(control.clears, 1);
  // c8 was the name refused as the eighth; after clearing it takes the first place.
  phone.AddEntry("c8");
  phone.AddEntry("marc");
  EXPECT_EQ(phone.GetEntries(), (Strings{"c8", "marc"}));
  EXPECT_EQ(control.Texts(), (std::vector<std::u16string>{u"c8", u"marc"}));
}

TEST_F(ZORPDAPhoneTest, BadNamesAreReportedAndAddNothing) {
  // Null is caught before any lookup, "bad" is found with the value -1, and "nobody" is not found
  // and gets the default of -1, so the last two end in the same message.
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {nullptr, "Assert failure: (itemName)"},
      {"bad", "Assert failure: (textID >= 0)"},
      {"nobody", "Assert failure: (textID >= 0)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QyFatalTextOf([&] { phone.AddEntry(c.name); }), c.message) << (c.name ? c.name : "null");
  }
  ScopedReturningReporter returning;
  // Now the reports return. Three calls must give exactly three messages, so each call has to stop
  // at its first failed check.
  for (const auto& c : cases) phone.AddEntry(c.name);
  EXPECT_EQ(ScopedReturningReporter::Messages().size(), 3u);
  EXPECT_TRUE(phone.GetEntries().empty());
  EXPECT_TRUE(control.rows.empty());
}

TEST_F(ZORPDAPhoneTest, APickIsTheChoiceInAnyLetterCaseUntilConsumedOrReplaced) {
  EXPECT_FALSE(phone.IsPicked());
  // The stored name is empty at this point, so only the missing pick keeps an empty name from
  // matching.
  EXPECT_FALSE(phone.IsPickedName(""));
  Pick(u"Marc");
  EXPECT_TRUE(phone.IsPicked());
  EXPECT_EQ(phone.GetPickedName(), "Marc");
  for (const char* name : {"marc", "MARC", "mArC"}) EXPECT_TRUE(phone.IsPickedName(name)) << name;
  EXPECT_FALSE(phone.IsPickedName("anna"));
  EXPECT_FALSE(phone.IsPickedName(nullptr));

  Pick(u"anna");
  EXPECT_FALSE(phone.IsPickedName("marc"));
  EXPECT_TRUE(phone.IsPickedName("ANNA"));
  // Clearing drops the flag but not the stored name, so "anna" must stop matching through the flag
  // alone.
  phone.ClearPicked();
  EXPECT_FALSE(phone.IsPicked());
  EXPECT_FALSE(phone.IsPickedName("anna"));

  // The picked text reaches the scripts as UTF-8.
  Pick(u"Zo\u00EB");
  // U+00EB becomes the two bytes C3 AB.
  EXPECT_EQ(phone.GetPickedName(), "Zo\xC3\xAB");
}

TEST(ZORPDAPhoneLayerTest, TheLayerIsHiddenAtOnceAndFollowsShowAndHide) {
  ScopedThrowingFatalReporter reporter;
  InterfaceGui gui{{"PDAL_Phone"}};
  Gui::Layer* layer = gui.Layer("PDAL_Phone");
  // Shown first, so that the constructor's hiding can be seen.
  layer->Show();
  ZORPDAPhone phone{&gui.Root()};
  ASSERT_EQ(phone.GetLayer(), layer);
  EXPECT_FALSE(layer->IsVisible());
  phone.Show();
  EXPECT_TRUE(layer->IsVisible());
  EXPECT_TRUE(phone.IsShown());
  phone.Hide();
  EXPECT_FALSE(layer->IsVisible());
  EXPECT_FALSE(phone.IsShown());
}

TEST(ZORPDAPhoneLayerTest, AScreenWithoutThePhoneLayerIsReported) {
  // The constructor must get past its report here, leaving a phone without a layer to test.
  ScopedReturningReporter returning;
  InterfaceGui gui{{"PDAL_Other"}};
  ZORPDAPhone phone{&gui.Root()};
  EXPECT_EQ(ScopedReturningReporter::Messages(), (Strings{"Assert failure: (m_pPhoneLayer)"}));
  // With no layer this only sets the flag, which is what IsShown reads.
  phone.Show();
  EXPECT_TRUE(phone.IsShown());
}

TEST(ZORPDAPhoneNoGuiTest, WithoutAGuiTheBookIsKeptAndNothingShows) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("icon_text", "\tI:\tmarc = 1\r\n"), {}};
  InterfaceTexts texts{w.Core(), u"1 Marc\r\n"};
  // A null GUI skips the layer search altogether; a report would throw and fail the test.
  ZORPDAPhone phone{nullptr};
  phone.Show();
  // The name still needs its number and display text without a GUI, hence the world and the texts
  // above.
  phone.AddEntry("marc");
  EXPECT_EQ(phone.GetEntries(), (Strings{"marc"}));
  EXPECT_EQ(phone.GetLayer(), nullptr);
  phone.ClearEntries();
  EXPECT_TRUE(phone.GetEntries().empty());
}

TEST(ZORPDAPhoneConnectListTest, TheConnectListShowsTheBookAndAClickedRowPicksItsContact) {
  ScopedThrowingFatalReporter reporter;
  GameLogicWorld w{GameObjectBlock("icon_text", "\tI:\tmarc = 1\r\n\tI:\tanna = 2\r\n"), {}};
  InterfaceTexts texts{w.Core(), u"1 Marc Dupont\r\n2 Anna\r\n"};
  GuiControlWorld world;
  world.AddFont("font");
  world.AddTexture("marc", 16, 16);
  world.AddTexture("anna", 16, 16);
  auto* control = world.Make<Gui::ZORConnectListBox>("phone_list", 0, 0, 300, 200, {}, {"font"});
  std::unique_ptr<ZORPDAPhone> phone;
  {
    // Covers the construction only: after this block a report throws again.
    ScopedReturningReporter noLayer;  // this GUI has no screens
    phone = std::make_unique<ZORPDAPhone>(&world.gui);
  }
  Gui::EventManager& events = world.gui.GetEventManager();
  ASSERT_TRUE(events.ConnectSignal("PDA_PHONE", "SendMessage", "phone_list", "HandleMessage"));
  // Closes the circle: the book goes out on "SendMessage" and the picked name comes back through
  // "Select".
  ASSERT_TRUE(events.ConnectSignal("phone_list", "Select", "PDA_PHONE", "OnPhone"));

  phone->AddEntry("marc");
  phone->AddEntry("anna");
  world.Frame(control);
  ASSERT_EQ(control->GetRowCount(), 2u);
  // Two rows of 32 pixels centred in 200: the second spans 100 to 132.
  world.MoveMouse(control, 50, 110);
  // The two rows take 64 pixels, which leaves (200 - 64) / 2 = 68 above them. Row 0 spans 68 to
  // 100, so y = 110 falls in row 1.
  ASSERT_EQ(control->GetSelected(), 1);
  control->OnLeftReleased();
  EXPECT_TRUE(phone->IsPicked());
  // The lower-case contact name comes back, not the display text "Anna".
  EXPECT_EQ(phone->GetPickedName(), "anna");

  phone->ClearEntries();
  EXPECT_EQ(control->GetRowCount(), 0u);
}

}  // namespace
