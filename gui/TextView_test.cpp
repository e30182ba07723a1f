/*
 * Tests the text view's scrolling, dragging and links by setting inputs, moving a simulated mouse
 * and running frames. The fixture's world supplies the font, the input values and the recorded
 * sounds, and Make returns a view that has already had one frame. Expected offsets follow from the
 * view's height of 200 and a line height of 21 at text size 20, or 25 at size 24. Slots change the
 * offset at once, while wheel and drag steps show only after the next frame.
 */
#include "gui/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/CapturedControl.h"
#include "gui/EventManager.h"
#include "gui/TextObject.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

// `count` lines of one word each.
std::u16string Lines(int count) {
  std::u16string text;
  // The break goes before each line but the first, so the text does not end in one and the height
  // is exactly `count` lines.
  for (int i = 0; i < count; ++i) text += i == 0 ? u"Line" : u"\nLine";
  return text;
}

class TextViewTest : public ::testing::Test {
 protected:
  TextViewTest() { world.AddFont("font"); }
  // The captured control outlives a test, so it is reset here to keep a view of one test from
  // reaching the next.
  ~TextViewTest() override { Gui::CapturedControl::Reset(); }

  // A view at (10, 20), 300 x 200, with `text` at size `size`.
  Gui::TextView* Make(const char* name, const std::u16string& text, std::int32_t size = 20) {
    Gui::TextView* view = world.Make<Gui::TextView>(name, 10, 20, 300, 200);
    world.Input<std::int32_t>(view, "Size")->Set(size);
    SetText(view, text);
    // Inputs reach the TextRender only in a frame; without this one the height would not yet fit
    // the text.
    world.Frame(view);
    return view;
  }
  void SetText(Gui::TextView* view, const std::u16string& text) {
    world.Input<Gui::GString<char16_t>>(view, "Text")->Set(Gui::GString<char16_t>(text.c_str()));
  }

  GuiControlWorld world;
};

TEST_F(TextViewTest, AutoScrollRunsThroughAndStartsAgainBelow) {
  Gui::TextView* view = Make("view", Lines(20), 24);  // 20 lines of 25: 500 high
  ASSERT_FLOAT_EQ(view->GetTextRender()->GetTotalHeight(), 500.0f);
  world.Input<std::int32_t>(view, "AutoScroll")->Set(30);
  // A frame of no time shows the starting offset itself, minus the view's height, before any
  // movement is added.
  world.Frame(view, 0.0f);
  EXPECT_FLOAT_EQ(view->GetScroll(), -200.0f);
  // Each frame adds 30 * 0.5 = 15, so 46 of them give -200 + 690 = 490. The next would be 505,
  // past the limit of 500, and wraps.
  for (int i = 0; i < 46; ++i) world.Frame(view, 0.5f);
  EXPECT_FLOAT_EQ(view->GetScroll(), 490.0f);
  world.Frame(view, 0.5f);
  EXPECT_FLOAT_EQ(view->GetScroll(), -200.0f) << "past the end: again from below";
  world.Frame(view, 0.5f);
  SetText(view, Lines(3));
  // AutoScroll is still 30, but zero seconds add nothing, so the 0 set for the new text can be
  // seen.
  world.Frame(view, 0.0f);
  EXPECT_FLOAT_EQ(view->GetScroll(), 0.0f) << "a new text starts at the top";
  world.Send(view, "Reset", Gui::MessageEmpty());
  EXPECT_FLOAT_EQ(view->GetScroll(), -200.0f);
}

TEST_F(TextViewTest, AWheelStepScrollsALine) {
  Gui::TextView* view = Make("view", Lines(20));  // 20 lines of 21: 420 high
  ASSERT_TRUE(world.Send(view, "ScrollBottom", Gui::MessageEmpty()));
  EXPECT_FLOAT_EQ(view->GetScroll(), 220.0f);
  struct Step {
    std::int32_t wheel;
    float scroll;
  } steps[] = {{1, 199}, {0, 199}, {-1, 220}, {-1, 220}, {5, 115}, {10, 0}, {1, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.wheel);
    world.MoveMouse(view, 50, 50, step.wheel);
    world.Frame(view);
    EXPECT_FLOAT_EQ(view->GetScroll(), step.scroll);
  }
}

// Leaving before a frame discards the step, so the offset stays at 220. Leaving after one frame
// keeps the single line already scrolled, 220 - 21 = 199, and later frames add nothing.
TEST_F(TextViewTest, AWheelStepBeforeTheMouseLeavesScrollsOnce) {
  Gui::TextView* view = Make("view", Lines(20));
  world.Send(view, "ScrollBottom", Gui::MessageEmpty());
  world.MoveMouse(view, 50, 50, 1);
  view->OnMouseExit();
  world.Frame(view);
  world.Frame(view);
  world.Frame(view);
  EXPECT_FLOAT_EQ(view->GetScroll(), 220.0f);
  world.MoveMouse(view, 50, 50, 1);
  world.Frame(view);
  view->OnMouseExit();
  world.Frame(view);
  world.Frame(view);
  EXPECT_FLOAT_EQ(view->GetScroll(), 199.0f);
}

// Two lines are 42 high, so the slot sets 42 - 200 = -158 directly; the next frame's clamp brings
// it back to 0.
TEST_F(TextViewTest, ScrollBottomOnAShortTextComesBackToTheTop) {
  Gui::TextView* view = Make("view", Lines(2));
  world.Send(view, "ScrollBottom", Gui::MessageEmpty());
  EXPECT_FLOAT_EQ(view->GetScroll(), 42.0f - 200.0f);
  world.Frame(view);
  EXPECT_FLOAT_EQ(view->GetScroll(), 0.0f);
  world.Send(view, "ScrollTop", Gui::MessageEmpty());
  EXPECT_FLOAT_EQ(view->GetScroll(), 0.0f);
}

TEST_F(TextViewTest, DraggingScrollsByTheMousesMovement) {
  Gui::TextView* view = Make("view", Lines(20));
  world.MoveMouse(view, 250, 150);
  view->OnLeftPressed();
  EXPECT_TRUE(view->IsPressed());
  EXPECT_EQ(Gui::CapturedControl::Get(), view);
  world.MoveMouse(view, 250, 120, 0, 1);  // up by 30
  view->OnLeftHeld();
  world.Frame(view);
  EXPECT_FLOAT_EQ(view->GetScroll(), 30.0f);
  // Moving down by 10 takes the offset from 30 to 20; the three wheel steps would have taken off
  // another 63.
  world.MoveMouse(view, 250, 130, 3, 1);  // the wheel waits while pressed
  view->OnLeftHeld();
  world.Frame(view);
  EXPECT_FLOAT_EQ(view->GetScroll(), 20.0f);
  view->OnLeftReleased();
  EXPECT_FALSE(view->IsPressed());
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
  // A release away from any link plays no press sound.
  EXPECT_TRUE(world.sounds.sounds.empty());
}

TEST_F(TextViewTest, APressOnALinkSendsItOnRelease) {
  Gui::TextView* view = Make("view", u"Go <L a=north>there</L> now");
  RecordingSlot<Gui::MessageText> clicked(&world.gui.GetEventManager(), "clicked");
  ASSERT_TRUE(clicked.Listen("view", "HyperlinkClicked"));
  world.Frame(view);
  const Gui::TextRender& render = *view->GetTextRender();
  // Stays -1 when no segment belongs to a link, so the assertion below stops the test before it is
  // used as an index.
  std::int32_t link = -1;
  for (std::uint32_t i = 0; i < render.GetSegmentCount(); ++i) {
    if (render.GetSegment(i).linkId >= 0) link = static_cast<std::int32_t>(i);
  }
  ASSERT_GE(link, 0);
  const Gui::TextObject& piece = render.GetSegment(static_cast<std::uint32_t>(link));
  // The view's left edge, the piece's offset in it and 4 more to land inside the word; y 30 is 10
  // below the view's top, within the first line.
  const std::int32_t x = 10 + piece.x + 4;
  world.MoveMouse(view, x, 30);
  view->OnLeftPressed();
  EXPECT_FALSE(view->IsPressed()) << "no drag from a link";
  EXPECT_EQ(Gui::CapturedControl::Get(), nullptr);
  view->OnLeftReleased();
  EXPECT_EQ(clicked.count, 1);
  EXPECT_EQ(std::u16string(clicked.last.value.c_str()), u"north");
  EXPECT_EQ(world.sounds.sounds, std::vector<std::string>{"press"});
  // Off the link: nothing is sent.
  world.MoveMouse(view, 250, 150);
  view->OnLeftPressed();
  view->OnLeftReleased();
  EXPECT_EQ(clicked.count, 1);
}

}  // namespace
