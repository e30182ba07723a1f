#include "game/frontend/ZORSaveLoadList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/AnimatedTexture.h"
#include "gui/DataManager.h"
#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"

namespace {

class ZORSaveLoadListTest : public ::testing::Test {
 protected:
  ZORSaveLoadListTest() {
    world.AddTexture("row", 400, 120);
    world.AddTexture("delete", 24, 20);
    world.AddTexture("deleteLit", 24, 20);
    world.AddTexture("empty", 64, 48);
  }
  ZORSaveLoadList* Make(const char* name, std::initializer_list<const char*> data) {
    return world.Make<ZORSaveLoadList>(name, 0, 0, 400, 600, data);
  }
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
  GuiControlWorld world;
};

TEST_F(ZORSaveLoadListTest, RowsTakeTheListsSizeAndDeleteButtons) {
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
  EXPECT_EQ(list->GetRows()[0]->deleteButton.GetWidth(), 0);
  EXPECT_EQ(list->GetRows()[0]->deleteButton.GetTextureCount(), 0u);
}

TEST_F(ZORSaveLoadListTest, ThumbnailsOwnedBorrowedOrBlack) {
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
  EXPECT_EQ(Keys(list), (std::vector<double>{9, 3, 0}));
  Add(list, 4, 5.0);
  EXPECT_EQ(Keys(list), (std::vector<double>{0, 9, 5, 3}));
  MessageSaveLoad other(7);
  world.Send(list, "HandleMessage", other);
  EXPECT_EQ(list->GetRows().GetCount(), 4u) << "other commands are ignored";
}

}  // namespace
