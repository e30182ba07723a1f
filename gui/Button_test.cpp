/*
 * Runs buttons in a test GUI world and checks what they draw, measure, send and play. A typical
 * test makes a button, sets its inputs by name, calls the mouse handlers directly and then runs
 * frames of a chosen length, because Update is what carries inputs and hover state into the
 * drawing. Signals and sounds are checked without a frame, as the handlers act at once.
 */
#include "gui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/EventManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  ButtonTest() {
    world.AddFont("font");
    world.AddTexture("wide", 64, 32);
    world.AddTexture("small", 10, 10);
    world.AddTexture("lit", 64, 32);
  }
  // Places the button at (10, 20) with the text "Ab"; the two glyphs are what the counts of drawn
  // items below rest on. Without a given size, width and height are 0.
  Gui::Button* Make(const char* name, std::initializer_list<const char*> data, float w = 0, float h = 0) {
    Gui::Button* button = world.Make<Gui::Button>(name, 10, 20, w, h, data);
    world.Input<Gui::GString<char16_t>>(button, "Text")->Set(Gui::GString<char16_t>(u"Ab"));
    return button;
  }
  GuiControlWorld world;
};

TEST_F(ButtonTest, TheBackgroundShowsTexture1WhileHoveredWhenItHasTwo) {
  Gui::Button* none = Make("none", {});
  EXPECT_EQ(none->GetBackground(), nullptr);
  none->OnMouseEnter();  // no background: the hover scale has nothing to act on
  world.Frame(none, 0.5f);
  EXPECT_TRUE(none->IsHovered());

  struct Case {
    const char* name;
    std::initializer_list<const char*> data;
    // The texture index expected while hovered; -1 stands for a background whose only texture was
    // not found, so there is nothing to choose.
    std::int32_t hovered;
  } cases[] = {{"one", {"wide"}, 0}, {"two", {"wide", "lit"}, 1}, {"missing", {"gone"}, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::Button* button = Make(c.name, c.data);
    ASSERT_NE(button->GetBackground(), nullptr);
    world.Frame(button);
    button->OnMouseEnter();
    world.Frame(button);
    EXPECT_EQ(button->GetBackground()->GetTextureIndex(), c.hovered);
    button->OnMouseExit();
    // No frame is needed in between, since leaving sets the index directly.
    EXPECT_EQ(button->GetBackground()->GetTextureIndex(), c.hovered < 0 ? -1 : 0);
  }
}

// The rate of 0.5 per second changes the scale by 0.1 in each 0.2 s frame: 1.1, then 1.2, where it
// holds. After leaving it falls to 1.1, and the last 0.3 s would reach 0.95 but stops at 1.0.
TEST_F(ButtonTest, HoverScaleGrowsAndShrinksAtItsRate) {
  Gui::Button* button = Make("button", {"wide"});
  // Set before the mouse enters, because OnMouseEnter reads the value once and hands it to the
  // background.
  world.Input<Gui::Vector2>(button, "HoverScale")->Set({1.2f, 0.5f});
  world.Frame(button);
  button->OnMouseEnter();
  world.Frame(button, 0.2f);
  EXPECT_NEAR(button->GetBackground()->GetCurrentScale(), 1.1f, 1e-5f);
  world.Frame(button, 0.2f);
  EXPECT_NEAR(button->GetBackground()->GetCurrentScale(), 1.2f, 1e-5f);
  world.Frame(button, 0.2f);
  EXPECT_NEAR(button->GetBackground()->GetCurrentScale(), 1.2f, 1e-5f) << "held at the target";
  button->OnMouseExit();
  world.Frame(button, 0.2f);
  EXPECT_NEAR(button->GetBackground()->GetCurrentScale(), 1.1f, 1e-5f);
  world.Frame(button, 0.3f);
  EXPECT_NEAR(button->GetBackground()->GetCurrentScale(), 1.0f, 1e-5f);
}

// A hover distance of 0 keeps the normal distance, and a set one counts only while hovered, so 2
// and 5 draw 5 with the mouse over the button and 2 without it.
TEST_F(ButtonTest, TheShadowDistanceWhileHovered) {
  struct Case {
    std::int32_t shadow, hoverShadow;
    bool hovered;
    float drawn;
  } cases[] = {{2, 0, true, 2}, {2, 5, true, 5}, {2, 5, false, 2}, {0, 0, true, 0}, {0, 4, true, 4}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shadow) + " " + std::to_string(c.hoverShadow) + " " +
                 std::to_string(c.hovered));
    const std::string name = "b" + std::to_string(n++);
    Gui::Button* button = Make(name.c_str(), {});
    world.Input<std::int32_t>(button, "ShadowDist")->Set(c.shadow);
    world.Input<std::int32_t>(button, "HoverShadowDist")->Set(c.hoverShadow);
    if (c.hovered) button->OnMouseEnter();
    const auto drawn = world.Frame(button);
    // The two glyphs alone give two drawn items; a shadow doubles them to four.
    if (c.drawn == 0) {
      EXPECT_EQ(drawn.size(), 2u) << "no shadow";
      continue;
    }
    ASSERT_EQ(drawn.size(), 4u);
    // The shadow is drawn first, so items 0 and 2 are the same glyph as shadow and as text, and
    // their difference is the shadow's offset.
    EXPECT_FLOAT_EQ(drawn[0].positions[0].x - drawn[2].positions[0].x, c.drawn);
    EXPECT_FLOAT_EQ(drawn[0].positions[0].y - drawn[2].positions[0].y, c.drawn);
  }
}

TEST_F(ButtonTest, AutoSizeTakesTheLargerOfTextAndBackground) {
  // The text "Ab" at size 20 measures 16 x 21; TextOffset (4, 2) makes 20 x 23.
  struct Case {
    const char* name;
    std::initializer_list<const char*> data;
    float width, height;
  } cases[] = {{"wide", {"wide"}, 64, 32}, {"small", {"small"}, 20, 23}, {"missing", {"gone"}, 20, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 200 x 100 given here is replaced by the measured size. The wide texture wins on both
    // axes with 64 x 32, the 10 x 10 one loses to the text's 20 x 23, and a missing one leaves the
    // text alone to decide.
    Gui::Button* button = Make(c.name, c.data, 200, 100);
    world.Input<std::int32_t>(button, "Size")->Set(20);
    world.Input<bool>(button, "AutoSize")->Set(true);
    world.Input<Gui::Vector2>(button, "TextOffset")->Set({4, 2});
    world.Frame(button);
    EXPECT_FLOAT_EQ(button->GetSize().x, c.width);
    EXPECT_FLOAT_EQ(button->GetSize().y, c.height);
    if (c.data.size() == 1 && std::string(c.name) != "missing") {
      // The background stays at its texture's width, so the small one is 10 wide inside a button
      // of 20.
      EXPECT_EQ(button->GetBackground()->GetWidth(), c.name == std::string("wide") ? 64 : 10);
    }
    // A change of the text alone does not resize the button.
    world.Input<Gui::GString<char16_t>>(button, "Text")->Set(Gui::GString<char16_t>(u"Abcdefghijklmnop"));
    // The longer text is drawn, but Update measures the button again only after a change of its
    // size or of AutoSize.
    world.Frame(button);
    EXPECT_FLOAT_EQ(button->GetSize().x, c.width);
  }
}

// The control's 100 x 40 overrides the texture's own 64 x 32, and a later SetSize reaches the
// background with the next frame. The x of 10 is the position given by Make.
TEST_F(ButtonTest, WithoutAutoSizeTheBackgroundTakesTheControlsSize) {
  Gui::Button* button = Make("button", {"wide"}, 100, 40);
  world.Frame(button);
  EXPECT_EQ(button->GetBackground()->GetWidth(), 100);
  EXPECT_EQ(button->GetBackground()->GetHeight(), 40);
  EXPECT_EQ(button->GetBackground()->GetX(), 10);
  button->SetSize(120, 50);
  world.Frame(button);
  EXPECT_EQ(button->GetBackground()->GetWidth(), 120);
}

TEST_F(ButtonTest, EverySignalCarriesTheButtonsName) {
  Gui::Button* button = Make("button", {});
  Gui::EventManager& events = world.gui.GetEventManager();
  struct Case {
    const char* signal;
    // The handlers are virtual, so a call through the member pointer still runs the button's own
    // version.
    void (Gui::Button::*call)();
  } cases[] = {
      {"left_pressed", &Gui::Button::OnLeftPressed},   {"left_down", &Gui::Button::OnLeftHeld},
      {"left_released", &Gui::Button::OnLeftReleased}, {"right_released", &Gui::Button::OnRightReleased},
      {"on_enter", &Gui::Button::OnMouseEnter},        {"on_exit", &Gui::Button::OnMouseExit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal);
    // A fresh slot per case starts its own count, so a count of 1 shows that one call sends
    // exactly one message.
    RecordingSlot<Gui::MessageString> slot(&events, c.signal);
    ASSERT_TRUE(slot.Listen("button", c.signal));
    (button->*c.call)();
    EXPECT_EQ(slot.count, 1);
    EXPECT_STREQ(slot.last.value.c_str(), "button");
  }
}

// The overrides are looked up when a sound is due, so setting them after the first two calls
// changes the next two without a frame. The list also fixes the order: the default sounds first,
// then the named ones, which the recorder marks with "play".
TEST_F(ButtonTest, SoundOverridesReplaceTheDefaultSounds) {
  Gui::Button* button = Make("button", {});
  button->OnHoverStart();
  button->OnPressSound();
  world.Input<Gui::GString<char>>(button, "SHovOverride")->Set(Gui::GString<char>("ding"));
  world.Input<Gui::GString<char>>(button, "SSelOverride")->Set(Gui::GString<char>("clack"));
  button->OnHoverStart();
  button->OnPressSound();
  EXPECT_EQ(world.sounds.sounds, (std::vector<std::string>{"hover", "press", "play ding", "play clack"}));
}

TEST_F(ButtonTest, HoverColourAndTextIncrement) {
  Gui::Button* button = Make("button", {}, 200, 40);
  world.Input<Gui::GuiColour>(button, "HoverColour")->Set({0, 255, 0, 255});
  world.Input<std::int32_t>(button, "HoverTextInc")->Set(6);
  world.Input<std::int32_t>(button, "Size")->Set(20);
  // Taken before the mouse enters, as the colour to compare with later. The at() calls throw when
  // nothing was drawn, which fails the test instead of reading past the end.
  const std::uint32_t plain = world.Frame(button).at(0).colours.at(0);
  button->OnMouseEnter();
  world.Frame(button, 0.01f);
  const auto drawn = world.Frame(button, 1.0f);
  EXPECT_NE(drawn.at(0).colours.at(0), plain);
  // The text size of 20 plus the increment of 6, reached by the end of the one-second frame.
  EXPECT_FLOAT_EQ(button->GetTextRender()->GetDisplaySize(), 26.0f);
  button->OnMouseExit();
  world.Frame(button, 1.0f);
  EXPECT_EQ(world.Frame(button, 1.0f).at(0).colours.at(0), plain);
  // Read after two one-second frames, since the check above runs one of its own; by then the
  // growth is gone.
  EXPECT_FLOAT_EQ(button->GetTextRender()->GetDisplaySize(), 20.0f);
}

}  // namespace
