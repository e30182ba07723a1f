#include "gui/ToolTip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/Entry.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class ToolTipTest : public ::testing::Test {
 protected:
  ToolTipTest() {
    world.AddFont("font");
    first = Tipped("first", u"Abcdefg");
    second = Tipped("second", u"Xy");
  }
  Gui::Control* Tipped(const char* name, const char16_t* text) {
    Gui::Control* control = world.Make<Gui::Entry>(name, 0, 0, 10, 10);
    control->GetTooltipInput()->Set(Gui::GString<char16_t>(text));
    return control;
  }
  const Gui::MouseState& Mouse(std::int32_t x, std::int32_t y) {
    world.gui.GetMouseState().Update(true, x, y, 0, 0);
    return world.gui.GetMouseState();
  }

  GuiControlWorld world;
  Gui::ToolTip tip{&world.gui};
  Gui::Control* first = nullptr;
  Gui::Control* second = nullptr;
};

TEST_F(ToolTipTest, ShownFromTheFourthUpdate) {
  for (float frame : {0.25f, 0.3f}) {
    SCOPED_TRACE(frame);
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
  tip.Update(0.5f, Mouse(300, 300));
  EXPECT_FALSE(tip.IsShown());
  tip.Update(0.5f, Mouse(300, 300));
  EXPECT_TRUE(tip.IsShown());
  EXPECT_EQ(tip.GetBox().GetX(), 299);
  Gui::Control* silent = world.Make<Gui::Entry>("silent", 0, 0, 10, 10);
  tip.SetControl(silent);
  EXPECT_EQ(tip.GetControl(), nullptr) << "an empty text clears the tooltip";
}

}  // namespace
