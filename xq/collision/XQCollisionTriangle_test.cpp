/*
 * Takes a triangle through a whole save and load: the field table writes it into a chunk, the
 * chunk goes into a save game, and an image of that save is read back into a second triangle.
 * Object pointers travel as save codes, so the collidee needs a registered code before the write.
 * The second test feeds hand-built chunks of the wrong size and checks that the target stays
 * untouched.
 */
#include "xq/collision/XQCollisionTriangle.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FakeLogic.h"
#include "tests/support/RecordingSaveCodes.h"
#include "tests/support/SaveImageBuilder.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

class XQCollisionTriangleTest : public ::testing::Test {
 protected:
  XQCollisionTriangleTest() : m_codes(RegisteredTestSaveCodes()) {}

  FakeLogic m_logic{1};
  RecordingSaveCodes& m_codes;
};

TEST_F(XQCollisionTriangleTest, SavedFormKeepsTheTriangleButNotTheHitOrThePointer) {
  EXPECT_EQ(XQUserData::GetSaveItems().TotalBytes(), 4u);
  // Normal 12, index 4, three vertices 36, user-data flags 4 and collidee code 4 make 60 bytes.
  EXPECT_EQ(XQCollisionTriangle::GetSaveItems().TotalBytes(), 60u);

  XQObject collidee;
  // The collidee is saved as this code and looked up by it on loading, which is how the loaded
  // pointer can equal the original address.
  m_codes.SetCode(&collidee, 5);
  XQCollisionTriangle triangle;
  triangle.m_distance = 2.5f;
  triangle.m_point = XQVector3(1.0f, 1.0f, 1.0f);
  triangle.m_normal = XQVector3(0.0f, 1.0f, 0.0f);
  triangle.m_index = 42;
  triangle.m_vertices[0] = XQVector3(1.0f, 2.0f, 3.0f);
  triangle.m_vertices[1] = XQVector3(4.0f, 5.0f, 6.0f);
  triangle.m_vertices[2] = XQVector3(7.0f, 8.0f, 9.0f);
  triangle.m_userData.m_flags = 0x1040;
  triangle.m_userData.m_pointer = &triangle;
  triangle.m_collideeObject = &collidee;

  XQSaveGame save(20);
  XQSaveGameChunkWriter writer("TRIANGLE", 0);
  XQCollisionTriangle::GetSaveItems().WriteToChunk(&triangle, XQSaveItemsWriteContext{&save, &writer});
  const std::uint32_t number = save.AddChunk(writer);
  const XQSaveGameImage image(save);
  ASSERT_EQ(image.FindChunkByNumber(number)->GetDataSize(), 60u);

  XQCollisionTriangle loaded;
  // The target starts with values a new triangle would not have. A null pointer afterwards proves
  // that the load callback ran, and a distance still at -1 proves that loading left it alone.
  loaded.m_userData.m_pointer = &loaded;
  loaded.m_distance = -1.0f;
  EXPECT_EQ(XQCollisionTriangle::GetSaveItems().ReadFromChunk(
                &loaded, XQSaveItemsReadContext{&image, image.FindChunkByNumber(number), 0}),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_normal, triangle.m_normal);
  EXPECT_EQ(loaded.m_index, 42);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.m_vertices[i], triangle.m_vertices[i]);
  EXPECT_EQ(loaded.m_userData.m_flags, 0x1040);
  EXPECT_EQ(loaded.m_userData.m_pointer, nullptr);
  EXPECT_EQ(loaded.m_collideeObject, &collidee);
  EXPECT_EQ(loaded.m_distance, -1.0f);                     // not restored
  EXPECT_EQ(loaded.m_point, XQVector3(0.0f, 0.0f, 0.0f));  // not restored
}

TEST_F(XQCollisionTriangleTest, AChunkOfAnotherSizeIsRefusedWith7) {
  // One four-byte field too few, one too many, and no data at all around the expected 60.
  for (const std::size_t size : {56u, 64u, 0u}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> bytes =
        SaveImageBuilder().Add("TRIANGLE", std::vector<std::uint8_t>(size, 0x11)).Build();
    const XQSaveGameImage image(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    XQCollisionTriangle loaded;
    // The chunk is filled with 0x11 bytes, so an index still at 3 shows that the size is checked
    // before any field is written.
    loaded.m_index = 3;
    EXPECT_EQ(XQCollisionTriangle::GetSaveItems().ReadFromChunk(
                  &loaded, XQSaveItemsReadContext{&image, image.FindChunkByNumber(1), 0}),
              XQSaveItems::kLoadSizeMismatch);
    EXPECT_EQ(loaded.m_index, 3);
  }
}

}  // namespace
