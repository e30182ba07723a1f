/*
 * Drives a save list through its message slots, mouse calls and frames, and checks the rows that
 * result. Add fills a list through its HandleMessage slot, world.Frame runs a frame so that the
 * visible count and the row places exist, and MoveMouse followed by OnLeftReleased makes a click.
 * Scroll limits and icon hit tests build on what an earlier frame computed, so a frame comes
 * before them. With the 120-pixel backdrop and a height of 600, five rows fit when the gap is 0.
 */
#include "game/frontend/ZORSaveLoadList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/AnimatedTexture.h"
#include "gui/DataManager.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"
#include "tests/support/RecordingSlot.h"

namespace {

class ZORSaveLoadListTest : public ::testing::Test {
 protected:
  ZORSaveLoadListTest() {
    // The backdrop's size becomes the row size, 400 x 120 and not the 300 x 100 used without it.
    world.AddTexture("row", 400, 120);
    world.AddTexture("delete", 24, 20);
    world.AddTexture("deleteLit", 24, 20);
    world.AddTexture("empty", 64, 48);
  }
  ZORSaveLoadList* Make(const char* name, std::initializer_list<const char*> data) {
    return world.Make<ZORSaveLoadList>(name, 0, 0, 400, 600, data);
  }
  // Goes through the slot and not AddRow, so the message's wiring is tested too. Key 0 marks a
  // new-save row for the sort.
  void Add(ZORSaveLoadList* list, std::int32_t id, double key, XQTexture* thumbnail = nullptr) {
    MessageSaveLoad message(thumbnail, u"Title", u"Where", u"When", id, key);
    world.Send(list, "HandleMessage", message);
  }
  static std::vector<double> Keys(const ZORSaveLoadList* list) {
    std::vector<double> keys;
    for (std::uint32_t i = 0; i < list->GetRows().GetCount(); ++i)
      keys.push_back(list->GetRows()[i]->sortKey);
    return keys;
  }
  // A list at (0, 100), 400 x 600 (five 120-pixel rows fit), with `rows`
  // saves of ids 0.. and keys rows..1 (so row i holds id i).
  ZORSaveLoadList* Filled(const char* name, int rows) {
    ZORSaveLoadList* list =
        world.Make<ZORSaveLoadList>(name, 0, 100, 400, 600, {"row", "delete", "deleteLit"});
    // The keys fall from `rows` to 1, so sorting leaves the order of adding and no key is 0.
    for (int i = 0; i < rows; ++i) Add(list, i, static_cast<double>(rows - i));
    // The frame computes the visible count that Scroll uses as its bound.
    world.Frame(list);
    return list;
  }
  GuiControlWorld world;
};

TEST_F(ZORSaveLoadListTest, RowsTakeTheListsSizeAndDeleteButtons) {
  // Id 0 gets a button and -1 none, a missing highlight leaves one picture, and a texture name
  // that isn't registered gives the width 300.
  struct Case {
    const char* name;
    std::initializer_list<const char*> data;
    std::int32_t id;
    std::int32_t buttonWidth;
    std::uint32_t buttonTextures;
    std::int32_t rowWidth;
  } cases[] = {{"saved", {"row", "delete", "deleteLit"}, 4, 24, 2, 400},
               {"newSave", {"row", "delete", "deleteLit"}, -1, 0, 0, 400},
               {"first", {"row", "delete", "deleteLit"}, 0, 24, 2, 400},
               {"noHighlight", {"row", "delete"}, 2, 24, 1, 400},
               {"noRow", {"gone", "delete"}, 2, 24, 1, 300},
               {"none", {}, 2, 0, 0, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZORSaveLoadList* list = Make(c.name, c.data);
    Add(list, c.id, 1.0);
    ASSERT_EQ(list->GetRows().GetCount(), 1u);
    const ZORSaveLoadEntry& row = *list->GetRows()[0];
    EXPECT_EQ(row.id, c.id);
    EXPECT_EQ(row.backdrop.GetWidth(), c.rowWidth);
    EXPECT_EQ(row.deleteButton.GetWidth(), c.buttonWidth);
    EXPECT_EQ(row.deleteButton.GetTextureCount(), c.buttonTextures);
    EXPECT_EQ(row.thumbnail.GetWidth(), 128);
    EXPECT_EQ(row.thumbnail.GetHeight(), 96);
  }
}

TEST_F(ZORSaveLoadListTest, AnAnimatedDeleteTextureGivesNoButton) {
  world.AddTexture("f0", 24, 20);
  world.gui.GetDataManager().InsertTexture(std::make_unique<Gui::AnimatedTexture>("spin"));
  ZORSaveLoadList* list = Make("list", {"row", "spin"});
  Add(list, 0, 1.0);
  // An animation doesn't count as a single texture, so AddRow sets the button's size to 0 and adds
  // no picture.
  EXPECT_EQ(list->GetRows()[0]->deleteButton.GetWidth(), 0);
  EXPECT_EQ(list->GetRows()[0]->deleteButton.GetTextureCount(), 0u);
}

TEST_F(ZORSaveLoadListTest, ThumbnailsOwnedBorrowedOrBlack) {
  // The keys below fall with each row added, 3, 2, 1 and 0.5, so a new row lands last and indexes
  // 0 to 3 follow the order of adding. The row references stay valid because the list stores
  // pointers.
  ZORSaveLoadList* list = Make("list", {"row"});
  world.Input<std::int32_t>(list, "ImageW")->Set(-5);  // kept as given
  XQTexture* picture = world.draws.MakeTexture(128, 96);
  Add(list, 1, 3.0, picture);
  const ZORSaveLoadEntry& owned = *list->GetRows()[0];
  EXPECT_TRUE(owned.ownsThumbnailTexture);
  ASSERT_NE(owned.thumbnailTexture, nullptr);
  EXPECT_EQ(owned.thumbnailTexture->AsSingleTexture()->GetTexture(), picture);
  EXPECT_EQ(owned.thumbnail.GetTextureCount(), 1u);
  EXPECT_EQ(owned.thumbnail.GetWidth(), -5);
  EXPECT_EQ(owned.thumbnail.GetColour(), (Gui::GuiColour{255, 255, 255, 255}));

  Add(list, 2, 2.0);
  const ZORSaveLoadEntry& black = *list->GetRows()[1];
  // No picture and no EmptyImage: the black rectangle has no texture at all.
  EXPECT_EQ(black.thumbnailTexture, nullptr);
  EXPECT_EQ(black.thumbnail.GetTextureCount(), 0u);
  EXPECT_EQ(black.thumbnail.GetColour(), (Gui::GuiColour{0, 0, 0, 255}));

  world.Input<Gui::GString<char>>(list, "EmptyImage")->Set(Gui::GString<char>("empty"));
  Add(list, 3, 1.0);
  const ZORSaveLoadEntry& borrowed = *list->GetRows()[2];
  EXPECT_FALSE(borrowed.ownsThumbnailTexture);
  EXPECT_EQ(borrowed.thumbnailTexture, Gui::GetTexture(world.gui.GetDataManager(), "empty"));
  EXPECT_EQ(borrowed.thumbnail.GetColour(), (Gui::GuiColour{255, 255, 255, 255}));

  world.Input<Gui::GString<char>>(list, "EmptyImage")->Set(Gui::GString<char>("gone"));
  Add(list, 4, 0.5);
  EXPECT_EQ(list->GetRows()[3]->thumbnailTexture, nullptr);
  // A name that finds nothing still takes the borrowed path, not the black one.
  EXPECT_FALSE(list->GetRows()[3]->ownsThumbnailTexture);
  // Clearing deletes the owned picture only (ASan checks the rest).
  world.Send(list, "HandleMessage", MessageSaveLoad(1));
  EXPECT_EQ(list->GetRows().GetCount(), 0u);
  EXPECT_NE(Gui::GetTexture(world.gui.GetDataManager(), "empty"), nullptr);
}

TEST_F(ZORSaveLoadListTest, RowsSortByDescendingKeyAndNewSavesFirstPastThree) {
  ZORSaveLoadList* list = Make("list", {"row"});
  Add(list, 1, 3.0);
  EXPECT_EQ(Keys(list), (std::vector<double>{3}));
  Add(list, 2, 9.0);
  Add(list, -1, 0.0);
  // Three rows: the 0 stays last. The fourth row takes the count past three and lets it rise to
  // the front.
  EXPECT_EQ(Keys(list), (std::vector<double>{9, 3, 0}));
  Add(list, 4, 5.0);
  EXPECT_EQ(Keys(list), (std::vector<double>{0, 9, 5, 3}));
  MessageSaveLoad other(7);
  world.Send(list, "HandleMessage", other);
  EXPECT_EQ(list->GetRows().GetCount(), 4u) << "other commands are ignored";
}

TEST_F(ZORSaveLoadListTest, ANewSaveRowGoesFirstThenTheNewestSaves) {
  ZORSaveLoadList* list = Make("list", {"row"});
  Add(list, -1, 0.0);
  Add(list, 0, 100.0);  // t1
  Add(list, 1, 300.0);  // t3
  Add(list, 2, 200.0);  // t2
  // The 0 was added first and is never passed. The others settle as they come: 300 overtakes 100,
  // then 200 does, leaving 300, 200, 100.
  EXPECT_EQ(Keys(list), (std::vector<double>{0, 300, 200, 100}));
  EXPECT_EQ(list->GetRows()[0]->id, -1);
}

TEST_F(ZORSaveLoadListTest, ScrollingKeepsTheShownRowsWithinTheList) {
  ZORSaveLoadList* few = Filled("few", 3);
  EXPECT_EQ(few->GetVisibleCount(), 5);
  world.Send(few, "ScrollDown", Gui::MessageEmpty());
  // Three rows less five visible is -2, which is raised to 0.
  EXPECT_EQ(few->GetFirstVisible(), 0) << "fewer rows than fit never scroll";

  ZORSaveLoadList* many = Filled("many", 8);
  for (int i = 0; i < 5; ++i) world.Send(many, "ScrollDown", Gui::MessageEmpty());
  // Eight rows less five visible allow a first row of at most 3, so the last two of five steps do
  // nothing.
  EXPECT_EQ(many->GetFirstVisible(), 3);
  for (int i = 0; i < 5; ++i) world.Send(many, "ScrollUp", Gui::MessageEmpty());
  EXPECT_EQ(many->GetFirstVisible(), 0);

  // A wheel step scrolls on every update while the mouse stays, and stops
  // when it leaves.
  for (int i = 0; i < 3; ++i) world.Send(many, "ScrollDown", Gui::MessageEmpty());
  // One wheel step, sent once: the two frames below take the first row from 3 to 2 and then 1.
  world.MoveMouse(many, 10, 150, 1);
  world.Frame(many);
  EXPECT_EQ(many->GetFirstVisible(), 2);
  world.Frame(many);
  EXPECT_EQ(many->GetFirstVisible(), 1);
  many->OnMouseExit();
  world.Frame(many);
  world.Frame(many);
  EXPECT_EQ(many->GetFirstVisible(), 1);
  EXPECT_EQ(many->GetHovered(), -1);

  // Clearing goes back to the top.
  world.Send(many, "HandleMessage", MessageSaveLoad(1));
  EXPECT_EQ(many->GetFirstVisible(), 0);
}

TEST_F(ZORSaveLoadListTest, TheMouseHoversRowsAndClicksSelectOrDelete) {
  ZORSaveLoadList* list =
      world.Make<ZORSaveLoadList>("list", 0, 100, 400, 600, {"row", "delete", "deleteLit"});
  Add(list, -1, 0.0);
  Add(list, 0, 2.0);
  Add(list, 1, 1.0);  // rows: new save, 0, 1
  // The frame places the delete icons, which the hit tests need: each is 24 x 20 at x 376, at the
  // top of its row at y 220 and 340.
  world.Frame(list);
  RecordingSlot<Gui::MessageInt> selected(&world.gui.GetEventManager(), "selected");
  RecordingSlot<Gui::MessageInt> deleted(&world.gui.GetEventManager(), "deleted");
  ASSERT_TRUE(selected.Listen("list", "OnSelectRow"));
  ASSERT_TRUE(deleted.Listen("list", "OnDeleteRow"));

  // With pitch 120 the rows start at 100, 220 and 340. The point at y 461 is 361 below the top,
  // 361 / 120 = 3, and there is no fourth row.
  struct Case {
    const char* name;
    std::int32_t x, y;
    std::int32_t hovered;
    bool deleteHovered;
    int selects, deletes;
    std::int32_t value;
  } cases[] = {
      {"above the list", 10, 99, -1, false, 0, 0, 0},
      {"the first row", 10, 100, 0, false, 1, 0, 0},
      {"the second row's text", 10, 100 + 130, 1, false, 1, 0, 0},
      {"the second row's delete icon", 390, 100 + 125, 1, true, 0, 1, 0},
      {"the third row's delete icon", 380, 100 + 240 + 10, 2, true, 0, 1, 1},
      {"below the last row", 10, 100 + 360 + 1, -1, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset so that each case counts just its own click.
    selected.count = deleted.count = 0;
    world.MoveMouse(list, c.x, c.y);
    world.Frame(list);
    EXPECT_EQ(list->GetHovered(), c.hovered);
    EXPECT_EQ(list->IsDeleteHovered(), c.deleteHovered);
    list->OnLeftReleased();
    EXPECT_EQ(selected.count, c.selects);
    EXPECT_EQ(deleted.count, c.deletes);
    if (c.selects) {
      EXPECT_EQ(selected.last.value, list->GetRows()[static_cast<std::uint32_t>(c.hovered)]->id);
    }
    if (c.deletes) {
      EXPECT_EQ(deleted.last.value, c.value);
    }
  }
  // The new-save row has no delete icon: its corner selects it, as -1.
  ASSERT_EQ(list->GetRows()[0]->id, -1);
  selected.count = deleted.count = 0;
  // Where an icon would be in a saved row. This row's button has width 0, so OnMouseMove skips the
  // hit test and the click selects.
  world.MoveMouse(list, 390, 105);
  EXPECT_EQ(list->GetHovered(), 0);
  EXPECT_FALSE(list->IsDeleteHovered());
  list->OnLeftReleased();
  EXPECT_EQ(selected.count, 1);
  EXPECT_EQ(selected.last.value, -1);
  EXPECT_EQ(deleted.count, 0);
}

TEST_F(ZORSaveLoadListTest, RowsTakeTheirColoursPlacesAndAlpha) {
  ZORSaveLoadList* list = Filled("list", 2);
  const Gui::GuiColour dim{10, 10, 10, 255};
  const Gui::GuiColour sel{200, 200, 0, 255};
  world.Input<Gui::GuiColour>(list, "DimColour")->Set(dim);
  world.Input<Gui::GuiColour>(list, "SelColour")->Set(sel);
  world.Input<Gui::Vector2>(list, "ThumbOffset")->Set(Gui::Vector2{5, 7});
  world.Input<Gui::Vector2>(list, "DeleteOffset")->Set(Gui::Vector2{3, 4});
  world.Input<std::int32_t>(list, "Gap")->Set(10);
  // The row already uses the new gap, 135 / 130 = 1, while the icon is still where Filled's frame
  // put it: x from 376 to 400, y from 220 to 240, which holds 390, 235.
  world.MoveMouse(list, 390, 100 + 130 + 5);  // the second row's delete icon
  world.Frame(list);
  const ZORSaveLoadEntry& first = *list->GetRows()[0];
  const ZORSaveLoadEntry& second = *list->GetRows()[1];
  EXPECT_EQ(first.backdrop.GetY(), 100);
  EXPECT_EQ(second.backdrop.GetY(), 230) << "rows are the picture's height plus the gap apart";
  EXPECT_EQ(second.thumbnail.GetX(), 5);
  EXPECT_EQ(second.thumbnail.GetY(), 237);
  EXPECT_EQ(second.deleteButton.GetX(), 400 - 24 - 3);
  // The frame has now applied the offset 3, 4 and the new pitch: 230 + 4 = 234.
  EXPECT_EQ(second.deleteButton.GetY(), 234);
  EXPECT_EQ(first.backdrop.GetColour(), dim);
  EXPECT_EQ(first.deleteButton.GetTextureIndex(), 0);
  EXPECT_EQ(second.backdrop.GetColour(), sel);
  EXPECT_EQ(second.thumbnail.GetColour(), sel);
  EXPECT_EQ(second.deleteButton.GetColour(), sel);
  EXPECT_EQ(second.deleteButton.GetTextureIndex(), 1);
  EXPECT_FLOAT_EQ(first.backdrop.GetAlpha(), 1.0f);

  list->SetAlpha(0.8f);
  list->SetDisabled(true);
  world.Frame(list);
  // 0.8 is halved while the list is disabled.
  for (const Gui::RenderRect* rect : {&first.backdrop, &first.thumbnail, &second.deleteButton})
    EXPECT_FLOAT_EQ(rect->GetAlpha(), 0.4f);
}

TEST_F(ZORSaveLoadListTest, APitchBelowOneShowsAndHoversNoRow) {
  ZORSaveLoadList* list = Filled("list", 3);
  // Row height 120 less 120 gives pitch 0, which would otherwise be a divisor; -500 below gives
  // -380.
  world.Input<std::int32_t>(list, "Gap")->Set(-120);
  world.Frame(list);
  EXPECT_EQ(list->GetVisibleCount(), 0);
  world.MoveMouse(list, 10, 150);
  EXPECT_EQ(list->GetHovered(), -1);
  EXPECT_TRUE(world.Frame(list).empty());
  world.Input<std::int32_t>(list, "Gap")->Set(-500);
  world.Frame(list);
  world.MoveMouse(list, 10, 150);
  EXPECT_EQ(list->GetHovered(), -1);
}

}  // namespace
