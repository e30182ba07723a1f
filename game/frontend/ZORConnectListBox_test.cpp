/*
 * Drives the list box through its public surface only: rows arrive as "HandleMessage" messages,
 * the mouse moves through the test world, and clicks are direct calls to OnLeftReleased. The
 * results are read from the getters, from the draws a frame returns and from a slot listening on
 * "Select". A frame has to run between a change of rows or inputs and a check of positions or a
 * mouse move, because the layout is what the last update computed. The cases share one fixture
 * whose helper fills the list and runs that first frame, so their expected numbers all start from
 * a control at (10, 20) of 300 x 200.
 */
#include "game/frontend/ZORConnectListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "gui/DataManager.h"
#include "gui/RenderBuffer.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

// Builds one list message. The defaults are empty strings, so Entry(1) is a bare clear and
// Entry(2, text) is a row with neither a second text nor a picture.
Gui::MessageListBoxEntry Entry(std::int32_t command, const char16_t* text = u"", const char16_t* shown = u"",
                               const char* picture = "", const char* selectedPicture = "") {
  Gui::MessageListBoxEntry message;
  // The command travels in the message's number; the texts and pictures matter only to command 2.
  message.value = command;
  message.text0.Assign(text);
  message.text1.Assign(shown);
  message.string0.Assign(picture);
  message.string1.Assign(selectedPicture);
  return message;
}

// The top-left corner of what was drawn with a texture other than
// `excluded` (the glyphs, when `excluded` is the pictures' texture).
struct Corner {
  // Starting at the largest float lets the first position replace it. When nothing qualifies, the
  // corner keeps that value and a comparison with a real coordinate fails.
  float x = std::numeric_limits<float>::max();
  float y = std::numeric_limits<float>::max();
};
Corner TopLeftOf(const std::vector<GuiDrawWorld::Draw>& drawn, const QyNodeBase* excluded) {
  Corner corner;
  for (const auto& draw : drawn) {
    // Draws without a texture, such as the highlight bar, are skipped as well, so with a null
    // `excluded` every textured draw counts.
    if (!draw.texture || draw.texture == excluded) continue;
    for (const auto& p : draw.positions) {
      corner.x = std::min(corner.x, p.x);
      corner.y = std::min(corner.y, p.y);
    }
  }
  return corner;
}

// Holds the world with one font and the two 16 x 16 pictures. The pictures' own size differs from
// the 32 x 32 they are laid out at, so a layout that took its size from the texture would show.
class ZORConnectListBoxTest : public ::testing::Test {
 protected:
  ZORConnectListBoxTest() {
    world.AddFont("font");
    world.AddTexture("icon", 16, 16);
    world.AddTexture("iconLit", 16, 16);
  }
  // A list at (10, 20), 300 x 200, with `rows` rows "Abc" valued "vN",
  // each with the "icon" / "iconLit" pictures.
  Gui::ZORConnectListBox* Make(const char* name, int rows) {
    Gui::ZORConnectListBox* list = world.Make<Gui::ZORConnectListBox>(name, 10, 20, 300, 200, {}, {"font"});
    for (int i = 0; i < rows; ++i) {
      const std::string value = "v" + std::to_string(i);
      const std::u16string wide(value.begin(), value.end());
      world.Send(list, "HandleMessage", Entry(2, wide.c_str(), u"Abc", "icon", "iconLit"));
    }
    // Lays the rows out once, so a test may move the mouse straight away.
    world.Frame(list);
    return list;
  }
  // The node that recorded draws carry for the named texture, for comparing with Draw::texture. It
  // is null when the name leads to no SingleTexture.
  const QyNodeBase* Texture(const char* name) {
    auto* image = dynamic_cast<Gui::SingleTexture*>(world.gui.GetDataManager().FindTexture(name));
    return image ? world.draws.DefinitionOf(image->GetTexture()) : nullptr;
  }
  GuiControlWorld world;
};

// With no rows the centring gives (200 - 0) / 2 = 100, so the content top is y 120. The mouse is
// put exactly there, where a first row would begin, and still must select nothing.
TEST_F(ZORConnectListBoxTest, AnEmptyListDrawsAndSendsNothing) {
  Gui::ZORConnectListBox* list = Make("list", 0);
  RecordingSlot<Gui::MessageText> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "Select"));
  world.MoveMouse(list, 50, 120);
  EXPECT_EQ(list->GetSelected(), -1);
  EXPECT_TRUE(world.Frame(list).empty());
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 0);
  EXPECT_EQ(list->GetContentTop(), 20 + 100) << "no rows centre on the middle";
}

// Follows one layout from the default sizes to a taller picture. With the defaults, three rows of
// 32 take 96 of the 200 pixels, which leaves 104 and puts 52 above the first row.
TEST_F(ZORConnectListBoxTest, ThreeRowsAreCentredAndLaidOutByOneRowHeight) {
  Gui::ZORConnectListBox* list = Make("list", 3);
  EXPECT_EQ(list->GetRowHeight(), 32);
  EXPECT_EQ(list->GetContentTop(), 20 + 52) << "(200 - 3 x 32) / 2";
  for (std::uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const Gui::RenderRect& picture = *list->GetRow(i).picture;
    EXPECT_EQ(picture.GetX(), 10 + 10) << "the control's x + BorderX";
    EXPECT_EQ(picture.GetY(), 72 + 32 * static_cast<std::int32_t>(i));
    EXPECT_EQ(picture.GetWidth(), 32);
    EXPECT_EQ(picture.GetHeight(), 32);
    EXPECT_EQ(picture.GetTextureIndex(), 0);
    EXPECT_EQ(list->GetRow(i).entry.lineOffset, static_cast<std::int32_t>(i));
    EXPECT_EQ(list->GetRow(i).entry.pixelHeight, 32);
  }
  // The text stands beside the picture, centred in its row.
  const auto drawn = world.Frame(list);
  const Corner text = TopLeftOf(drawn, Texture("icon"));
  // The picture's left edge at 20, its width of 32 and a gap of 2 put the text at x 54.
  EXPECT_FLOAT_EQ(text.x, 20.0f + 32.0f + 2.0f);
  EXPECT_FLOAT_EQ(text.y, 72.0f);

  // A bigger picture makes the row taller and the text is lowered by half
  // the difference.
  world.Input<Gui::Vector2>(list, "ImageSize")->Set(Gui::Vector2{40.0f, 48.0f});
  // Without "CenterV" the rows start at the control's own top, y 20. The row height is now max(32,
  // 48) = 48, so row 1 starts at y 68 and the text of row 0 is lowered by (48 - 32) / 2 = 8.
  world.Input<bool>(list, "CenterV")->Set(false);
  // The new inputs reach the row height and the content top only through this frame.
  const auto tall = world.Frame(list);
  EXPECT_EQ(list->GetRowHeight(), 48);
  EXPECT_EQ(list->GetContentTop(), 20);
  EXPECT_EQ(list->GetRow(1).picture->GetY(), 20 + 48);
  const Corner lowered = TopLeftOf(tall, Texture("icon"));
  EXPECT_FLOAT_EQ(lowered.x, 20.0f + 40.0f + 2.0f);
  EXPECT_FLOAT_EQ(lowered.y, 20.0f + 8.0f);
}

// Each row owns its first pixel line but not the one after its last: y 103 gives (103 - 72) / 32 =
// 0 and y 104 gives 1, while y 168 gives 3, which is no row. The case of y 71 matters because -1 /
// 32 is 0 in C++, so a division alone would select row 0 above the list.
TEST_F(ZORConnectListBoxTest, TheMouseSelectsTheRowUnderIt) {
  Gui::ZORConnectListBox* list = Make("list", 3);  // rows from y 72 to 168
  struct Case {
    std::int32_t y;
    std::int32_t selected;
  } cases[] = {{71, -1}, {72, 0}, {103, 0}, {104, 1}, {167, 2}, {168, -1}, {1000, -1}, {-1000, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    world.MoveMouse(list, 50, c.y);
    EXPECT_EQ(list->GetSelected(), c.selected);
  }
  // Selects row 1, as (110 - 72) / 32 is 1, so that the exit has a selection to clear.
  world.MoveMouse(list, 50, 110);
  list->OnMouseExit();
  EXPECT_EQ(list->GetSelected(), -1);
  // Selected again, otherwise the check after command 1 would pass on the -1 left by the exit.
  world.MoveMouse(list, 50, 110);
  world.Send(list, "HandleMessage", Entry(1));
  EXPECT_EQ(list->GetSelected(), -1) << "command 1 clears the selection";
  EXPECT_EQ(list->GetRowCount(), 0u);
}

// Selects the middle row, so that there is a plain row on either side of it, then checks the bar,
// the picture frames, the glyph colours and what a click sends.
TEST_F(ZORConnectListBoxTest, TheSelectedRowIsHighlightedAndAClickSendsItsText) {
  Gui::ZORConnectListBox* list = Make("list", 3);
  // A colour other than white, without which the selected and the plain glyphs could not be told
  // apart.
  world.Input<Gui::GuiColour>(list, "Colour")->Set(Gui::GuiColour{10, 20, 30, 255});
  RecordingSlot<Gui::MessageText> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "Select"));
  world.MoveMouse(list, 50, 110);
  const auto drawn = world.Frame(list);

  const Gui::RenderRect& highlight = list->GetHighlight();
  EXPECT_EQ(highlight.GetX(), 10);
  EXPECT_EQ(highlight.GetY(), 72 + 32);
  EXPECT_EQ(highlight.GetWidth(), 300);
  EXPECT_EQ(highlight.GetHeight(), 32);
  EXPECT_EQ(highlight.GetColour(), (Gui::GuiColour{255, 255, 255, 50}));
  ASSERT_FALSE(drawn.empty());
  // The bar has no texture and must come first, or it would cover the row's picture and text.
  EXPECT_EQ(drawn[0].texture, nullptr) << "the highlight bar first";
  EXPECT_EQ(list->GetRow(1).picture->GetTextureIndex(), 1) << "the highlighted frame";
  EXPECT_EQ(list->GetRow(0).picture->GetTextureIndex(), 0);

  // Glyph colours: white on the selected row, the control's colour elsewhere.
  const std::uint32_t white = Gui::RenderBuffer::PackColour(Gui::GuiColour{}, 1.0f);
  const std::uint32_t plain = Gui::RenderBuffer::PackColour(Gui::GuiColour{10, 20, 30, 255}, 1.0f);
  // Three rows of "Abc" make nine glyph draws, of which three belong to the selected row and six
  // to the others.
  int whiteGlyphs = 0;
  int plainGlyphs = 0;
  for (const auto& draw : drawn) {
    // Leaves out the bar and both picture frames, whose colours would otherwise be counted as
    // glyphs.
    if (!draw.texture || draw.texture == Texture("icon") || draw.texture == Texture("iconLit")) continue;
    ASSERT_FALSE(draw.colours.empty());
    whiteGlyphs += draw.colours[0] == white;
    plainGlyphs += draw.colours[0] == plain;
  }
  EXPECT_EQ(whiteGlyphs, 3) << "\"Abc\" once";
  EXPECT_EQ(plainGlyphs, 6);

  // The click carries no position: it acts on the selection that the last mouse move left. All
  // three rows show "Abc", so only the value "v1" tells which row was sent.
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 1);
  EXPECT_EQ(std::u16string(selected.last.value.c_str()), u"v1") << "the row's text, not what it shows";
}

// Adds its rows by hand, as the fixture's helper gives each row a second text and both pictures.
TEST_F(ZORConnectListBoxTest, RowsWithoutPicturesOrSecondTextsOrOtherCommands) {
  Gui::ZORConnectListBox* list = world.Make<Gui::ZORConnectListBox>("list", 10, 20, 300, 200, {}, {"font"});
  world.Send(list, "HandleMessage", Entry(2, u"Abc"));
  world.Send(list, "HandleMessage", Entry(2, u"Def", u"", "icon"));
  world.Send(list, "HandleMessage", Entry(3, u"Ghi"));
  world.Send(list, "HandleMessage", Entry(0, u"Ghi"));
  ASSERT_EQ(list->GetRowCount(), 2u) << "commands other than 1 and 2 do nothing";
  EXPECT_EQ(list->GetRow(0).picture, nullptr);
  EXPECT_EQ(list->GetRow(0).entry.render.GetText(), u"Abc") << "no second text: the row shows its text";
  ASSERT_NE(list->GetRow(1).picture, nullptr);
  // An empty highlighted picture adds no second frame, so the row has frame 0 only.
  EXPECT_EQ(list->GetRow(1).picture->GetTextureCount(), 1u);

  // Starts over with a single row without a picture, so that the draws are nothing but its three
  // glyphs.
  world.Send(list, "HandleMessage", Entry(1));
  world.Send(list, "HandleMessage", Entry(2, u"Abc"));
  const auto drawn = world.Frame(list);
  ASSERT_EQ(drawn.size(), 3u) << "three glyphs, no picture";
  const Corner text = TopLeftOf(drawn, nullptr);
  EXPECT_FLOAT_EQ(text.x, 20.0f + 32.0f + 2.0f) << "the picture's room is kept";
  // One row of 32 is centred at (200 - 32) / 2 = 84 below the control's top, so this is the first
  // line of that row.
  world.MoveMouse(list, 50, 20 + 84);
  world.Frame(list);
  // Being selected must not replace the text of a row that has no highlighted picture.
  EXPECT_EQ(list->GetRow(0).entry.render.GetText(), u"Abc");
  RecordingSlot<Gui::MessageText> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "Select"));
  list->OnLeftReleased();
  EXPECT_EQ(std::u16string(selected.last.value.c_str()), u"Abc");
}

// A height of zero cannot be divided by and a negative one would turn the rows upside down, so
// neither may select a row, even though the list has three.
TEST_F(ZORConnectListBoxTest, ARowHeightBelowOneSelectsNothing) {
  Gui::ZORConnectListBox* list = Make("list", 3);
  struct Case {
    std::int32_t textSize;
    // The row height is the larger of the two sizes, so both are below one in each case. A height
    // of 0.5 counts as 0 in whole pixels, and -1e30 lies far outside std::int32_t, where a plain
    // cast is undefined.
    float imageHeight;
  } cases[] = {{0, 0.0f}, {-5, 0.5f}, {-32, -32.0f}, {std::numeric_limits<std::int32_t>::min(), -1e30f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.textSize);
    world.Input<std::int32_t>(list, "TextSize")->Set(c.textSize);
    world.Input<Gui::Vector2>(list, "ImageSize")->Set(Gui::Vector2{32.0f, c.imageHeight});
    world.Frame(list);
    EXPECT_LT(list->GetRowHeight(), 1);
    // At the usual height of 32, y 72 and y 120 would hit rows 0 and 1; the outer values lie far
    // above and below the control.
    for (std::int32_t y : {-100000, 0, 72, 120, 100000}) {
      world.MoveMouse(list, 50, y);
      EXPECT_EQ(list->GetSelected(), -1);
    }
    // A click with -1 selected must not reach into the rows. The test asks only that the call
    // returns.
    list->OnLeftReleased();
  }
}

}  // namespace
