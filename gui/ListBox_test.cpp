/*
 * Drives list boxes through a test world that sends messages, moves the mouse and runs frames,
 * then checks row state, draws, the signal and sounds. The usual list has the default gap and text
 * size, so its rows are 24 pixels high and four fit in its 100 pixels. Row height and visible
 * count come from an update or a mouse move, so a frame has to run before scrolling is checked.
 */
#include "gui/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/EventManager.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

Gui::MessageListBoxEntry Entry(std::int32_t command, const char16_t* value = u"",
                               const char16_t* shown = u"") {
  Gui::MessageListBoxEntry message;
  message.value = command;
  message.text0.Assign(value);
  message.text1.Assign(shown);
  return message;
}

class ListBoxTest : public ::testing::Test {
 protected:
  ListBoxTest() {
    world.AddFont("font");
    world.AddTexture("glow", 8, 8);
  }
  // A list at (10, 20), 200 x 100, with `rows` rows "Row" valued "vN".
  Gui::ListBox* Make(const char* name, int rows) {
    Gui::ListBox* list = world.Make<Gui::ListBox>(name, 10, 20, 200, 100, {"glow"});
    for (int i = 0; i < rows; ++i) Add(list, ("v" + std::to_string(i)).c_str(), u"Row");
    // Until this frame the visible count is 0, and scrolling could take m_first up to the row
    // count.
    world.Frame(list);
    return list;
  }
  void Add(Gui::ListBox* list, const char* value, const char16_t* shown) {
    // Widens char by char, which suits the ASCII values used here.
    std::u16string wide(value, value + std::char_traits<char>::length(value));
    world.Send(list, "HandleMessage", Entry(2, wide.c_str(), shown));
  }
  GuiControlWorld world;
};

TEST_F(ListBoxTest, RowsOf24PixelsFourVisible) {
  Gui::ListBox* list = Make("list", 10);
  EXPECT_EQ(list->GetRowHeight(), 24);
  EXPECT_EQ(list->GetVisible(), 4);
  const auto drawn = world.Frame(list);
  EXPECT_EQ(drawn.size(), 4u * 3u) << "four rows of three glyphs";
  // The first row's text starts at 20 + 4 * 0.5 = 22, found as the smallest y among the drawn
  // positions.
  float top = 1e9f;
  for (const auto& draw : drawn)
    for (const auto& p : draw.positions) top = std::min(top, p.y);
  EXPECT_FLOAT_EQ(top, 22.0f) << "half the gap above the first row";
  EXPECT_EQ(list->GetRow(1).lineOffset, 1);
  EXPECT_EQ(list->GetRow(1).pixelHeight, 24);
}

TEST_F(ListBoxTest, ScrollingStopsAtTheEnds) {
  Gui::ListBox* list = Make("list", 10);
  world.Send(list, "ScrollUp", Gui::MessageEmpty());
  EXPECT_EQ(list->GetFirst(), 0);
  // Ten rows with four visible stop at 10 - 4 = 6, so the seventh step has no effect.
  for (int i = 0; i < 7; ++i) world.Send(list, "ScrollDown", Gui::MessageEmpty());
  EXPECT_EQ(list->GetFirst(), 6);
  world.Send(list, "ScrollUp", Gui::MessageEmpty());
  EXPECT_EQ(list->GetFirst(), 5);
}

TEST_F(ListBoxTest, TheHoveredRowCountsUniformRows) {
  Gui::ListBox* list = Make("list", 10);
  // Offsets around row edges. 95 / 24 is row 3; 96 is still inside the 100 pixel box but gives 4,
  // which is not below the visible count.
  struct Case {
    std::int32_t below;
    std::int32_t hovered;
  } cases[] = {{-1, -1}, {0, 0}, {23, 0}, {24, 1}, {47, 1}, {48, 2}, {95, 3}, {96, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.below);
    world.MoveMouse(list, 50, 20 + c.below);
    EXPECT_EQ(list->GetHovered(), c.hovered);
  }
  Gui::ListBox* two = Make("two", 2);
  // 50 / 24 is row 2, which would fit the box, but this list has just rows 0 and 1.
  world.MoveMouse(two, 50, 20 + 50);
  EXPECT_EQ(two->GetHovered(), -1) << "past the rows";
  two->OnMouseExit();
  EXPECT_EQ(two->GetHovered(), -1);
}

TEST_F(ListBoxTest, AWrappedRowIsTwoLinesHighAndHighlighted) {
  Gui::ListBox* list = world.Make<Gui::ListBox>("list", 10, 20, 200, 100, {"glow"});
  Add(list, "first", u"Row");
  Add(list, "long", u"Abcdefghijklmn Abcdefghijklmn");  // two lines in 196 pixels
  Add(list, "third", u"Row");
  // The long text wraps in the 200 - 2 * 2 = 196 pixels between the borders, so it takes 2 * 24 =
  // 48 pixels and the third row starts after 1 + 2 = 3 lines.
  world.Frame(list);
  EXPECT_EQ(list->GetRow(1).pixelHeight, 48);
  EXPECT_EQ(list->GetRow(2).lineOffset, 3);
  world.MoveMouse(list, 50, 20 + 30);  // row 1 by uniform rows
  world.Frame(list);
  EXPECT_EQ(list->GetHighlight().GetY(), 20 + 24);
  EXPECT_EQ(list->GetHighlight().GetHeight(), 48);
  EXPECT_EQ(list->GetHighlight().GetWidth(), 200);
  const auto drawn = world.Frame(list);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn[0].positions.size(), 4u) << "the highlight first";
}

TEST_F(ListBoxTest, AClickSendsTheRowsValue) {
  Gui::ListBox* list = Make("list", 3);
  RecordingSlot<Gui::MessageText> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "Select"));
  // No mouse move has come yet, so the hovered row is still -1 and the click returns before it
  // sends or plays a sound; hence the single "press" below.
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 0) << "nothing hovered";
  world.MoveMouse(list, 50, 20 + 30);
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 1);
  EXPECT_EQ(std::u16string(selected.last.value.c_str()), u"v1");
  EXPECT_EQ(world.sounds.sounds, std::vector<std::string>{"press"});
}

TEST_F(ListBoxTest, ClearingWhileScrolledWaitsForTheNextUpdate) {
  Gui::ListBox* list = Make("list", 10);
  RecordingSlot<Gui::MessageText> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "Select"));
  for (int i = 0; i < 5; ++i) world.Send(list, "ScrollDown", Gui::MessageEmpty());
  world.Send(list, "HandleMessage", Entry(7));
  world.Send(list, "HandleMessage", Entry(0));
  EXPECT_EQ(list->GetRowCount(), 10u) << "other commands are ignored";
  world.Send(list, "HandleMessage", Entry(1));
  EXPECT_EQ(list->GetRowCount(), 0u);
  EXPECT_EQ(list->GetFirst(), 5);
  Add(list, "new", u"Row");
  // Offset 5 hovers screen row 0, but m_first is still 5, and entry 5 is past the one new row. The
  // next update finds a limit of 1 - 4 = -3 and settles on 0.
  world.MoveMouse(list, 50, 25);
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 0) << "row 5 does not exist";
  world.Frame(list);
  EXPECT_EQ(list->GetFirst(), 0);
}

TEST_F(ListBoxTest, RowsThatDoNotFitShowNothing) {
  // Each case shows no row for its own reason: 23 / 24 is 0, 0 + 0 gives no height, and -30 + 20 =
  // -10 is clamped to -1.
  struct Case {
    const char* name;
    std::int32_t gap, size;
    float height;
  } cases[] = {{"short", 4, 20, 23}, {"zero", 0, 0, 100}, {"negative", -30, 20, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::ListBox* list = world.Make<Gui::ListBox>(c.name, 0, 0, 200, c.height);
    world.Input<std::int32_t>(list, "RowGap")->Set(c.gap);
    world.Input<std::int32_t>(list, "TextSize")->Set(c.size);
    Add(list, "a", u"Row");
    world.Frame(list);
    EXPECT_EQ(list->GetVisible(), 0);
    world.MoveMouse(list, 5, 5);
    EXPECT_EQ(list->GetHovered(), -1);
    EXPECT_TRUE(world.Frame(list).empty());
  }
}

TEST_F(ListBoxTest, TheWheelScrollsWhileTheMouseStaysAndOnceBeforeItLeaves) {
  Gui::ListBox* list = Make("list", 10);
  for (int i = 0; i < 6; ++i) world.Send(list, "ScrollDown", Gui::MessageEmpty());
  // From 6, two frames take one step each. Once the exit has cleared the wheel the list holds at
  // 4; a wheel of -10 then asks for 14 and stops at 6.
  world.MoveMouse(list, 50, 30, 1);
  world.Frame(list);
  world.Frame(list);
  EXPECT_EQ(list->GetFirst(), 4) << "a step per frame while the mouse stays";
  list->OnMouseExit();
  world.Frame(list);
  world.Frame(list);
  EXPECT_EQ(list->GetFirst(), 4);
  world.MoveMouse(list, 50, 30, -10);
  world.Frame(list);
  EXPECT_EQ(list->GetFirst(), 6);
}

}  // namespace
