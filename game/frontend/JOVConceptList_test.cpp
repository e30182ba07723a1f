/*
 * Drives a four by four list through the same doors the game uses: the "GetData" slot, mouse
 * moves, clicks and frames. The twenty names are more than one page and fewer than two, so a full
 * page, a partly filled page and refused pages all come from one set of data. The tests then
 * compare the cells' textures, places and colours, the number of things drawn and the index sent
 * on a click.
 */
#include "game/frontend/JOVConceptList.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "gui/MessageConceptArt.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

// A list at (10, 20) whose frame picture "frame" is 120 x 110: cell (r, c)
// stands at (10 + 120 c, 20 + 110 r). The pictures "art0" .. "art19" exist.
class JOVConceptListTest : public ::testing::Test {
 protected:
  JOVConceptListTest() {
    world.AddTexture("frame", 120, 110);
    // Twenty names over 16 cells give page 0 sixteen pictures and page 1 the last four, "art16" to
    // "art19".
    for (int i = 0; i < 20; ++i) {
      names.Append(Gui::GString<char>(("art" + std::to_string(i)).c_str()));
      world.AddTexture(names[static_cast<std::uint32_t>(i)].c_str(), 8, 8);
    }
  }
  Gui::JOVConceptList* Make(std::initializer_list<const char*> data = {"frame"}, const char* name = "list") {
    // 480 x 440 is exactly four frames of 120 by four of 110, the default "GridSize".
    Gui::JOVConceptList* list = world.Make<Gui::JOVConceptList>(name, 10, 20, 480, 440, data);
    // The first frame places the cells; before it a mouse test would meet frames that have no
    // position yet.
    world.Frame(list);
    return list;
  }
  // Asks for `page` of `artNames`; the page as the list leaves it.
  std::int32_t GetData(Gui::JOVConceptList* list, std::int32_t page,
                       const Gui::GuiArray<Gui::GString<char>>* artNames) {
    // The list writes its correction into the message, so the page is read back from it after the
    // call. If the slot isn't found, the page comes back as it was asked for.
    Gui::MessageConceptArt message(artNames, page);
    Gui::Slot<Gui::MessageConceptArt>* slot =
        Gui::AsSlot<Gui::MessageConceptArt>(world.gui.GetEventManager().FindSlot(list->GetName(), "GetData"));
    if (slot) slot->Invoke(message);
    return message.page;
  }
  // Counts the cells that hold a texture, which is the same test Render uses to decide whether a
  // cell is drawn.
  static int Filled(const Gui::JOVConceptList* list) {
    int filled = 0;
    for (std::uint32_t i = 0; i < list->GetCellCount(); ++i)
      filled += list->GetCell(i).picture.GetTextureCount() > 0;
    return filled;
  }

  GuiControlWorld world;
  Gui::GuiArray<Gui::GString<char>> names;
};

TEST_F(JOVConceptListTest, PagesOfSixteenAndPagesOutsideTheNamesRefused) {
  Gui::JOVConceptList* list = Make();
  ASSERT_EQ(list->GetCellCount(), 16u);
  EXPECT_EQ(GetData(list, 0, &names), 0);
  EXPECT_EQ(Filled(list), 16);
  EXPECT_EQ(world.Frame(list).size(), 32u) << "a frame and a picture per cell";

  EXPECT_EQ(GetData(list, 1, &names), 1);
  // Page 1 starts at 1 x 16 = 16, leaving names 16 to 19 for the first four cells.
  EXPECT_EQ(list->GetFirstShown(), 16);
  EXPECT_EQ(Filled(list), 4);
  EXPECT_EQ(world.Frame(list).size(), 8u) << "empty cells draw nothing";
  ASSERT_NE(list->GetCell(3).picture.GetCurrentImage(), nullptr);

  // With 16 cells, page 2 would start at 32, past the 20 names, and page -1 at -16. The two
  // extreme pages come to about 34 thousand million either way, which a 32-bit product couldn't
  // hold.
  struct Case {
    std::int32_t page;
  } refused[] = {
      {2}, {-1}, {std::numeric_limits<std::int32_t>::max()}, {std::numeric_limits<std::int32_t>::min()}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(GetData(list, c.page, &names), 1) << "the sender keeps its page";
    EXPECT_EQ(list->GetFirstShown(), 16);
    EXPECT_EQ(Filled(list), 4);
  }
}

TEST_F(JOVConceptListTest, WithoutNamesEveryPageIsTheFirstAndEmpty) {
  Gui::JOVConceptList* list = Make();
  const Gui::GuiArray<Gui::GString<char>> none;
  // No page is valid when the count is 0, so the list answers with its own page, 0 / 16 = 0. An
  // empty array and a null one must behave alike.
  for (std::int32_t page : {0, 1, 5, -3}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(GetData(list, page, &none), 0);
    EXPECT_EQ(GetData(list, page, nullptr), 0);
    EXPECT_EQ(Filled(list), 0);
  }
  EXPECT_TRUE(world.Frame(list).empty());
}

TEST_F(JOVConceptListTest, WithoutAFramePictureThereAreNoCells) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> data;
  } cases[] = {{"noData", {}}, {"missingFrame", {"missing"}}};
  // Each case needs its own control name, because the slot is looked up by that name.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gui::JOVConceptList* list = Make(c.data, c.name);
    EXPECT_EQ(list->GetCellCount(), 0u);
    EXPECT_EQ(GetData(list, 3, &names), 3) << "nothing to correct the page by";
    EXPECT_EQ(list->GetFirstShown(), 0);
    // This point would lie in the first cell if there were one.
    world.MoveMouse(list, 20, 30);
    EXPECT_EQ(list->GetHovered(), -1);
    EXPECT_TRUE(world.Frame(list).empty());
  }
}

TEST_F(JOVConceptListTest, CellsArePlacedByTheFrameAndDimmedUnlessHovered) {
  Gui::JOVConceptList* list = Make();
  GetData(list, 0, &names);
  world.Frame(list);
  const Gui::JOVConceptList::Cell& cell = list->GetCell(5);  // row 1, column 1
  // Cell 5 of four columns: 10 + 120 across and 20 + 110 down, then 11 more each way for the
  // picture.
  EXPECT_EQ(cell.frame.GetX(), 130);
  EXPECT_EQ(cell.frame.GetY(), 130);
  EXPECT_EQ(cell.frame.GetWidth(), 120);
  EXPECT_EQ(cell.frame.GetHeight(), 110);
  EXPECT_EQ(cell.picture.GetX(), 141);
  EXPECT_EQ(cell.picture.GetY(), 141);
  EXPECT_EQ(cell.picture.GetWidth(), 91);
  EXPECT_EQ(cell.picture.GetHeight(), 91);
  // 255 x 0.666 is 169.83, and the fraction is dropped.
  EXPECT_EQ(cell.frame.GetColour().alpha, 169);
  EXPECT_EQ(cell.picture.GetColour().alpha, 169);

  // Well inside cell 5, which spans 130 to 250 across and 130 to 240 down.
  world.MoveMouse(list, 130 + 60, 130 + 50);
  EXPECT_EQ(list->GetHovered(), 5);
  world.Frame(list);
  EXPECT_EQ(cell.frame.GetColour().alpha, 255);
  EXPECT_EQ(cell.picture.GetColour().alpha, 255);
  EXPECT_EQ(list->GetCell(4).picture.GetColour().alpha, 169);

  // The colour's own alpha is dimmed too; a disabled list is drawn at half.
  world.Input<Gui::GuiColour>(list, "Colour")->Set(Gui::GuiColour{255, 255, 255, 100});
  list->SetDisabled(true);
  world.Frame(list);
  // 100 x 0.666 is 66.6, so 66. Being disabled goes into the rectangle's separate alpha and leaves
  // this byte alone.
  EXPECT_EQ(list->GetCell(4).frame.GetColour().alpha, 66);
  EXPECT_FLOAT_EQ(list->GetCell(4).frame.GetAlpha(), 0.5f);

  // A later "GridSize" places the cells made at first again.
  list->SetPosition(0, 0);
  // A grid of 0 x 0 shows that placing still divides by the four columns kept from Init, not by
  // the new value.
  world.Input<Gui::Vector2>(list, "GridSize")->Set(Gui::Vector2{0.0f, 0.0f});
  world.Frame(list);
  EXPECT_EQ(list->GetCellCount(), 16u);
  EXPECT_EQ(cell.frame.GetX(), 120);
  EXPECT_EQ(cell.picture.GetY(), 110 + 11);
}

TEST_F(JOVConceptListTest, AClickSendsThePicturesIndex) {
  Gui::JOVConceptList* list = Make();
  RecordingSlot<Gui::MessageInt> selected(&world.gui.GetEventManager(), "selected");
  ASSERT_TRUE(selected.Listen("list", "OnSelect"));
  GetData(list, 1, &names);
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 0) << "nothing hovered";
  // The pair 130 and 131 pins the shared edge: x = 130 still belongs to cell 0. The fourth point
  // is column 3, row 3, so 3 x 4 + 3 = 15; the last two lie left of the grid and below its end at
  // 460.
  struct Case {
    std::int32_t x;
    std::int32_t y;
    std::int32_t hovered;
  } cases[] = {{10, 20, 0}, {130, 20, 0}, {131, 20, 1}, {10 + 360 + 5, 20 + 330 + 5, 15},
               {5, 20, -1}, {10, 500, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hovered);
    world.MoveMouse(list, c.x, c.y);
    EXPECT_EQ(list->GetHovered(), c.hovered);
  }
  world.MoveMouse(list, 10 + 120 + 5, 20 + 5);
  list->OnLeftReleased();
  // The first shown index 16 plus cell 1.
  EXPECT_EQ(selected.last.value, 17);
  world.MoveMouse(list, 10 + 360 + 5, 20 + 330 + 5);  // an empty cell
  list->OnLeftReleased();
  // 16 + 15 = 31 is past the 20 names: the index is sent as it is, whether or not the cell has a
  // picture.
  EXPECT_EQ(selected.last.value, 31);
  list->OnMouseExit();
  EXPECT_EQ(list->GetHovered(), -1);
  // Two clicks on cells, two messages; the first click and the mouse leaving sent none.
  EXPECT_EQ(selected.count, 2);
}

}  // namespace
