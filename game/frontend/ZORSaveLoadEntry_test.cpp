/*
 * Checks which thumbnails a save row deletes, using a texture that counts its destructions.
 */
#include "game/frontend/ZORSaveLoadEntry.h"

#include <gtest/gtest.h>

#include "gui/SingleTexture.h"
#include "tests/support/GuiControlWorld.h"

namespace {

// A picture that counts its deletions.
class CountedTexture : public Gui::SingleTexture {
 public:
  explicit CountedTexture(int* deleted) : Gui::SingleTexture("counted", nullptr), m_deleted(deleted) {}
  ~CountedTexture() override { ++*m_deleted; }

 private:
  // Must outlive the texture, whose destructor writes to it.
  int* m_deleted;
};

TEST(ZORSaveLoadEntryTest, ARowDeletesOnlyAThumbnailItOwns) {
  GuiControlWorld world;
  int deleted = 0;
  {
    ZORSaveLoadEntry row(&world.gui);
    EXPECT_TRUE(row.ownsThumbnailTexture);
    EXPECT_EQ(row.thumbnailTexture, nullptr);
    EXPECT_EQ(row.sortKey, 0.0);
    row.thumbnailTexture = new CountedTexture(&deleted);
    row.thumbnail.AddTexture(row.thumbnailTexture);
  }
  EXPECT_EQ(deleted, 1);
  CountedTexture borrowed(&deleted);
  {
    ZORSaveLoadEntry row(&world.gui);
    row.ownsThumbnailTexture = false;
    row.thumbnailTexture = &borrowed;
    row.thumbnail.AddTexture(&borrowed);
  }
  // Still 1 from the first row: the borrowed texture lives on the stack, so deleting it would be
  // an error as well as a second count.
  EXPECT_EQ(deleted, 1);
}

}  // namespace
