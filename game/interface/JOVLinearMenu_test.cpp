#include "game/interface/JOVLinearMenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/frontend/ZORControlFactory.h"
#include "game/interface/MessageLinear.h"
#include "gui/ControlDef.h"
#include "gui/EventManager.h"
#include "gui/Gui.h"
#include "gui/MouseState.h"
#include "tests/support/GuiLogRecorder.h"
#include "tests/support/RecordingSlot.h"

namespace Gui {
namespace {

// A strip as the screen file makes it, at (100, 50) in a GUI whose
// coordinates are one to one; its icons name no texture there is.
class JOVLinearMenuTest : public ::testing::Test {
 protected:
  void Make(float width) {
    strip.reset();
    const ControlDef definition(&gui, "strip", "JOVLinearMenu", 100, 50, width, 94);
    strip.reset(static_cast<JOVLinearMenu*>(factory.Create(&gui, definition)));
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(highlight.Listen("strip", "OnHighlight"));
    EXPECT_TRUE(left.Listen("strip", "OnLeftSelect"));
    EXPECT_TRUE(right.Listen("strip", "OnRightSelect"));
    EXPECT_TRUE(scrollEnable.Listen("strip", "OnScrollEnable"));
  }
  void Send(std::int32_t kind, const char* name = "") {
    MessageLinear message(kind, name);
    strip->OnMessage(message);
  }
  void Fill(int count) {
    for (int i = 0; i < count; ++i) Send(MessageLinear::KIND_ADD, ("item" + std::to_string(i)).c_str());
  }
  void Step(float seconds) {
    strip->UpdateTree(seconds, nullptr, false);
    strip->Render();
  }
  std::int32_t Middle() {
    MessageInt message(-7);
    strip->GetMiddleArrayId(message);
    return message.value;
  }
  void AllowInteract(bool allowed) {
    MessageBool message(allowed);
    strip->AllowInteract(message);
  }
  void MoveMouse(std::int32_t x, std::int32_t y) {
    gui.GetMouseState().Update(true, x, y, 0, 0);
    strip->OnMouseMove(gui.GetMouseState());
  }
  // Every index the strip answers or draws lies among its entries.
  void ExpectInside() {
    const std::int32_t count = strip->GetEntryCount();
    EXPECT_LE(strip->GetDrawCount(), count);
    if (count == 0) {
      EXPECT_EQ(strip->GetDrawCount(), 0);
      EXPECT_EQ(Middle(), 0);
      return;
    }
    EXPECT_GE(strip->GetFirst(), 0);
    EXPECT_LT(strip->GetFirst(), count);
    EXPECT_GE(strip->GetDrawStart(), 0);
    EXPECT_LT(strip->GetDrawStart(), count);
    EXPECT_GE(Middle(), 0);
    EXPECT_LT(Middle(), count);
  }

  GuiLogRecorder log;
  Gui gui;
  ZORControlFactory factory;
  std::unique_ptr<JOVLinearMenu> strip;
  RecordingSlot<MessageInt> highlight{&gui.GetEventManager(), "highlight"};
  RecordingSlot<MessageInt> left{&gui.GetEventManager(), "left"};
  RecordingSlot<MessageInt> right{&gui.GetEventManager(), "right"};
  RecordingSlot<MessageBool> scrollEnable{&gui.GetEventManager(), "scrollEnable"};
};

TEST_F(JOVLinearMenuTest, TheEntriesThatFitAreCentredAndMoreEnableScrolling) {
  Make(400);
  Fill(4);
  Step(0.0f);
  EXPECT_EQ(strip->GetFit(), 4);
  EXPECT_EQ(strip->GetVisible(), 4);
  EXPECT_EQ(strip->GetMargin(), 12.0f);
  EXPECT_EQ(scrollEnable.count, 1);
  EXPECT_FALSE(scrollEnable.last.value);
  for (std::int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(strip->GetEntry(i).icon.GetX(), 112 + 94 * i);
    EXPECT_EQ(strip->GetEntry(i).icon.GetY(), 50);
    EXPECT_EQ(strip->GetEntry(i).icon.GetWidth(), 94);
    EXPECT_EQ(strip->GetEntry(i).icon.GetCurrentScale(), 0.8f);
  }
  // Unchanged, the strip says nothing more.
  Step(0.0f);
  EXPECT_EQ(scrollEnable.count, 1);
  Fill(1);
  Step(0.0f);
  EXPECT_EQ(scrollEnable.count, 2);
  EXPECT_TRUE(scrollEnable.last.value);
  EXPECT_EQ(strip->GetMargin(), 12.0f);
  EXPECT_EQ(strip->GetDrawCount(), 4);

  // Kind 2 keeps the scroll position, kind 1 goes back to the start; other
  // kinds do nothing.
  strip->Scroll(3);
  Send(MessageLinear::KIND_CLEAR);
  Fill(5);
  EXPECT_EQ(strip->GetFirst(), 3);
  Send(7, "stray");
  EXPECT_EQ(strip->GetEntryCount(), 5);
  Send(MessageLinear::KIND_CLEAR_TO_START);
  EXPECT_EQ(strip->GetEntryCount(), 0);
  EXPECT_EQ(strip->GetFirst(), 0);
  Fill(4);
  Step(0.0f);
  EXPECT_FALSE(scrollEnable.last.value);
}

TEST_F(JOVLinearMenuTest, AScrollButtonScrollsWithWrappingAndAReleaseFinishesTheEntry) {
  Make(400);
  Fill(5);
  Step(0.0f);
  // Earlier entries come in from the left: from first 0 the last comes in.
  strip->Move(-1);
  Step(0.1f);
  EXPECT_EQ(strip->GetScrollDirection(), 1);
  EXPECT_NEAR(strip->GetScrollOffset(), 56.4f, 1e-3f);
  EXPECT_EQ(strip->GetDrawStart(), 4);
  EXPECT_EQ(strip->GetDrawCount(), 5);
  // The entering entry grows with the offset, the leaving one shrinks.
  EXPECT_NEAR(strip->GetEntry(4).icon.GetCurrentScale(), 0.6f * 0.8f, 1e-3f);
  EXPECT_NEAR(strip->GetEntry(3).icon.GetCurrentScale(), 0.4f * 0.8f, 1e-3f);
  // The button was let go: the entry under way finishes and the strip stops.
  Step(0.1f);
  EXPECT_EQ(strip->GetFirst(), 4);
  EXPECT_EQ(strip->GetScrollDirection(), 0);
  EXPECT_EQ(strip->GetScrollOffset(), 0.0f);
  EXPECT_EQ(strip->GetDrawStart(), 4);
  EXPECT_EQ(strip->GetDrawCount(), 4);

  // Held, later entries come in from the right, one every 1/6 s.
  for (int frame = 0; frame < 4; ++frame) {
    strip->Move(1);
    Step(0.1f);
  }
  EXPECT_EQ(strip->GetFirst(), 1);
  EXPECT_EQ(strip->GetScrollDirection(), -1);
  strip->Move(0);
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(strip->GetScrollDirection(), 0);
  ExpectInside();

  // Scroll requests wait while interaction is off, and while everything fits.
  AllowInteract(false);
  strip->Move(-1);
  EXPECT_EQ(strip->GetScrollDirection(), 0);
  AllowInteract(true);
  Send(MessageLinear::KIND_CLEAR_TO_START);
  Fill(3);
  Step(0.0f);
  strip->Move(1);
  EXPECT_EQ(strip->GetScrollDirection(), 0);
}

TEST_F(JOVLinearMenuTest, TheMiddleEntryIsAlwaysAnEntry) {
  const struct {
    float width;
    int entries;
    std::int32_t first;
    std::int32_t middle;
  } cases[] = {
      {470, 6, 3, 5},  // five visible: first advanced by two
      {470, 6, 5, 1},  // wrapping past the end
      {94, 6, 3, 3},   // one visible: the first
      {400, 0, 0, 0},  // none, asked before the first item exists
  };
  for (const auto& c : cases) {
    Make(c.width);
    Fill(c.entries);
    Step(0.0f);
    strip->Scroll(c.first);
    EXPECT_EQ(Middle(), c.middle) << c.width << " wide, first " << c.first;
  }
}

TEST_F(JOVLinearMenuTest, TheMouseHighlightsAndSelectsTheEntryUnderIt) {
  Make(400);
  Fill(5);
  Step(0.0f);
  strip->Scroll(2);
  Step(0.0f);
  // The second slot (112 + 94 .. 112 + 188) shows entry 3.
  MoveMouse(100 + 12 + 94 + 10, 60);
  EXPECT_EQ(strip->GetHighlighted(), 3);
  EXPECT_EQ(highlight.last.value, 3);
  strip->OnLeftReleased();
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.last.value, 3);
  // The highlighted icon grows towards 1.0 at 2 a second.
  gui.Update(0.05f);
  Step(0.05f);
  EXPECT_NEAR(strip->GetEntry(3).icon.GetCurrentScale(), 0.9f, 1e-5f);
  // In the margin: nothing. A left release sends nothing, a right one -1.
  MoveMouse(105, 60);
  EXPECT_EQ(strip->GetHighlighted(), -1);
  EXPECT_EQ(highlight.last.value, -1);
  strip->OnLeftReleased();
  EXPECT_EQ(left.count, 1);
  strip->OnRightReleased();
  EXPECT_EQ(right.count, 1);
  EXPECT_EQ(right.last.value, -1);

  // While interaction is off the mouse does nothing.
  AllowInteract(false);
  MoveMouse(100 + 12 + 10, 60);
  EXPECT_EQ(strip->GetHighlighted(), -1);
  strip->OnRightReleased();
  EXPECT_EQ(right.count, 1);
  // Allowed again with the mouse elsewhere: the highlight is let go.
  gui.GetMouseState().Update(true, 10, 10, 0, 0);
  const int highlights = highlight.count;
  AllowInteract(true);
  EXPECT_EQ(highlight.count, highlights + 1);

  // The selected entry's icon is tinted; one outside the entries tints nothing.
  MessageInt select(1);
  strip->SetSelect(select);
  EXPECT_EQ(strip->GetEntry(1).icon.GetColour(), (GuiColour{255, 255, 255, 100}));
  select.value = 9;
  strip->SetSelect(select);
  EXPECT_EQ(strip->GetEntry(1).icon.GetColour(), (GuiColour{255, 255, 255, 255}));
  for (std::int32_t i = 0; i < strip->GetEntryCount(); ++i)
    EXPECT_EQ(strip->GetEntry(i).icon.GetColour(), (GuiColour{255, 255, 255, 255}));
}

TEST_F(JOVLinearMenuTest, RebuildsAndEmptyingsKeepEveryIndexInsideTheEntries) {
  // A kind-2 rebuild to two entries while interaction is off (an item is
  // examined), with the strip scrolled to 5.
  Make(400);
  Fill(6);
  Step(0.0f);
  strip->Scroll(5);
  AllowInteract(false);
  Send(MessageLinear::KIND_CLEAR);
  Fill(2);
  Step(0.0f);
  ExpectInside();
  EXPECT_EQ(strip->GetDrawCount(), 2);

  // A strip emptied while it scrolls draws nothing and stops.
  AllowInteract(true);
  Send(MessageLinear::KIND_CLEAR);
  Fill(6);
  Step(0.0f);
  strip->Move(-1);
  Step(0.05f);
  ASSERT_EQ(strip->GetScrollDirection(), 1);
  Send(MessageLinear::KIND_CLEAR);
  Step(0.05f);
  EXPECT_EQ(strip->GetScrollDirection(), 0);
  ExpectInside();

  // Emptied to fewer than fit while scrolling: never more drawn than there are.
  Fill(6);
  Step(0.0f);
  strip->Move(1);
  Step(0.05f);
  Send(MessageLinear::KIND_CLEAR);
  Fill(2);
  Step(0.05f);
  ExpectInside();
}

}  // namespace
}  // namespace Gui
