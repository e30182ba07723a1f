/*
 * Drives a tooltip inside a test GUI world through SetControl, Update and Render, and checks when
 * it appears, where its boxes land and what gets drawn. Time passes only by the seconds handed to
 * Update, so the one-second delay is reached in exact steps. Mouse positions go through the
 * world's own GUI, and expected positions are worked out from the text's corner, with the box one
 * pixel and the frame two pixels outside it.
 */
#include "gui/ToolTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Entry.h"
#include "gui/RenderBuffer.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class ToolTipTest : public ::testing::Test {
 protected:
  ToolTipTest() {
    world.AddFont("font");
    first = Tipped("first", u"Abcdefg");
    second = Tipped("second", u"Xy");
  }
  // The tooltip text is set before any SetControl call, because the tooltip takes the text as it
  // stands when the control is given to it.
  Gui::Control* Tipped(const char* name, const char16_t* text) {
    Gui::Control* control = world.Make<Gui::Entry>(name, 0, 0, 10, 10);
    control->GetTooltipInput()->Set(Gui::GString<char16_t>(text));
    return control;
  }
  // Returns a reference to the GUI's one mouse state, so a later call changes what an earlier
  // result shows.
  const Gui::MouseState& Mouse(std::int32_t x, std::int32_t y) {
    world.gui.GetMouseState().Update(true, x, y, 0, 0);
    return world.gui.GetMouseState();
  }

  // Declared before the tooltip, which is built from the address of this world's GUI and must be
  // destroyed first.
  GuiControlWorld world;
  Gui::ToolTip tip{&world.gui};
  Gui::Control* first = nullptr;
  Gui::Control* second = nullptr;
};

TEST_F(ToolTipTest, ShownFromTheFourthUpdate) {
  // Four steps of 0.25 make exactly 1.0, which already counts as shown; three steps of 0.3 make
  // 0.9 and the fourth passes the limit.
  for (float frame : {0.25f, 0.3f}) {
    SCOPED_TRACE(frame);
    // Giving the same control again changes nothing, so without this reset the second round would
    // go on with the first round's time.
    tip.SetControl(nullptr);
    tip.SetControl(first);
    std::vector<bool> shown;
    for (int i = 0; i < 5; ++i) {
      tip.Update(frame, Mouse(100, 100));
      shown.push_back(tip.IsShown());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, false, true, true}));
  }
}

TEST_F(ToolTipTest, PlacementNearTheMouse) {
  // The text sits 22 above the mouse, so 300 gives 278 and 26 gives 4. At 20 that would be -2, so
  // it goes 30 below instead, to 50. An x of 2 becomes 0, while 4 stays.
  struct Case {
    std::int32_t x, y;
    float textX, textY;
  } cases[] = {{100, 20, 100, 50}, {2, 300, 0, 278}, {4, 300, 4, 278}, {100, 26, 100, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    tip.SetControl(nullptr);
    tip.SetControl(first);
    tip.Update(1.0f, Mouse(c.x, c.y));
    ASSERT_TRUE(tip.IsShown());
    const auto width = static_cast<std::int32_t>(tip.GetText().GetTotalWidth());
    const auto height = static_cast<std::int32_t>(tip.GetText().GetTotalHeight());
    EXPECT_EQ(tip.GetBox().GetX(), static_cast<std::int32_t>(c.textX) - 1);
    EXPECT_EQ(tip.GetBox().GetY(), static_cast<std::int32_t>(c.textY) - 1);
    EXPECT_EQ(tip.GetBox().GetWidth(), width + 2);
    EXPECT_EQ(tip.GetFrame().GetX(), static_cast<std::int32_t>(c.textX) - 2);
    EXPECT_EQ(tip.GetFrame().GetHeight(), height + 4);
  }
}

TEST_F(ToolTipTest, KeptOnTheRightEdge) {
  tip.SetControl(first);
  tip.Update(1.0f, Mouse(1000, 300));
  const float width = tip.GetText().GetTotalWidth();
  EXPECT_FLOAT_EQ(width, 56.0f);  // seven letters of 8
  // The text starts at 1024 - 56 - 4 = 964 and the box one pixel to its left, at 963.
  EXPECT_EQ(tip.GetBox().GetX(), 1024 - 56 - 4 - 1);
  EXPECT_EQ(tip.GetBox().GetColour(), Gui::ToolTip::kBoxColour);
  EXPECT_EQ(tip.GetFrame().GetColour(), Gui::ToolTip::kFrameColour);
}

TEST_F(ToolTipTest, PlacedOnceAndRestartedByAnotherControl) {
  tip.SetControl(first);
  tip.Update(1.0f, Mouse(100, 100));
  tip.SetControl(first);  // the same control: nothing changes
  tip.Update(0.1f, Mouse(300, 300));
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.GetBox().GetX(), 99) << "not moved within the control";
  tip.SetControl(second);
  EXPECT_FALSE(tip.IsShown());
  // Two halves are needed again, as the new control started its own second; the box then takes the
  // present mouse position, 300 - 1.
  tip.Update(0.5f, Mouse(300, 300));
  EXPECT_FALSE(tip.IsShown());
  tip.Update(0.5f, Mouse(300, 300));
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.GetBox().GetX(), 299);
  Gui::Control* silent = world.Make<Gui::Entry>("silent", 0, 0, 10, 10);
  tip.SetControl(silent);
  EXPECT_EQ(tip.GetControl(), nullptr) << "an empty text clears the tooltip";
}

TEST_F(ToolTipTest, TheBoxesAreDrawnInTheirColoursBehindTheText) {
  tip.SetControl(first);
  tip.Update(0.5f, Mouse(100, 300));
  // Cleared right before Render, so that only the tooltip's own draws are counted.
  world.draws.Clear();
  tip.Render();
  EXPECT_TRUE(world.draws.Draws().empty()) << "nothing before the second is up";
  tip.Update(0.5f, Mouse(100, 300));
  world.draws.Clear();
  tip.Render();
  const std::vector<GuiDrawWorld::Draw> draws = world.draws.Draws();
  ASSERT_EQ(draws.size(), 2u + 2u * 7u) << "frame, box, then seven letters and their shadows";
  const float h = tip.GetText().GetTotalHeight();
  EXPECT_FLOAT_EQ(h, 21.0f);
  // With the mouse at (100, 300) the text starts at (100, 278), which puts the frame at (98, 276)
  // and the box at (99, 277).
  const struct {
    Gui::GuiColour colour;
    float left, top, right, bottom;
  } boxes[] = {{Gui::ToolTip::kFrameColour, 98, 276, 98 + 56 + 4, 276 + h + 4},
               {Gui::ToolTip::kBoxColour, 99, 277, 99 + 56 + 2, 277 + h + 2}};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const GuiDrawWorld::Draw& draw = draws[i];
    EXPECT_EQ(draw.texture, nullptr) << "no image: the engine's white";
    ASSERT_EQ(draw.colours.size(), 4u);
    for (const std::uint32_t colour : draw.colours)
      EXPECT_EQ(colour, Gui::RenderBuffer::PackColour(boxes[i].colour, 1.0f));
    // The strip's corners: bottom-left, bottom-right, top-left, top-right,
    // with the half-pixel offset.
    EXPECT_FLOAT_EQ(draw.positions[2].x, boxes[i].left - 0.5f);
    EXPECT_FLOAT_EQ(draw.positions[2].y, boxes[i].top - 0.5f);
    EXPECT_FLOAT_EQ(draw.positions[1].x, boxes[i].right - 0.5f);
    EXPECT_FLOAT_EQ(draw.positions[1].y, boxes[i].bottom - 0.5f);
  }
  // The letters come after both boxes, so they lie on top, and unlike the boxes they carry a
  // texture.
  for (std::size_t i = 2; i < draws.size(); ++i) EXPECT_NE(draws[i].texture, nullptr) << i;
}

}  // namespace
