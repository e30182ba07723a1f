/*
 * Checks how a stored animation stream header is loaded and turned into a definition. The tests
 * lay out a package image with DataPackageBuilder, load its root block, and give the block and the
 * header's offset to LoadStored. CreateDefNode follows, and must build a definition from an
 * accepted header and none from a refused one. Tests that go through several cases use a new
 * header for each, so no state from one load reaches the next.
 */
#include "engine/scene/QyDefAnimHeader.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/scene/QyDefAnimStreamNode.h"
#include "tests/support/AnimStreamBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

class QyDefAnimHeaderTest : public ::testing::Test {
 protected:
  bool Load(const DataPackageBuilder::Chunk& chunk, std::vector<std::uint8_t>* damaged = nullptr) {
    DataPackageBuilder builder;
    builder.Add(chunk);
    std::vector<std::uint8_t> image = builder.Build();
    // Only whether the pointer is set matters; nothing is written through it. The slot at header
    // offset 104 is sent to the block's last byte, so even one u16 index would run past the end.
    if (damaged) {
      RetargetFixup(image, builder, builder.HeaderOffset(0) + 104, builder.RootSize() - 1);
    }
    block = LoadRootBlock(image, builder.RootSize());
    return block && header.LoadStored(*block, builder.HeaderOffset(0));
  }

  std::unique_ptr<QyNodeBase> block;
  QyDefAnimHeader header;
};

TEST_F(QyDefAnimHeaderTest, BuildsTheStreamDefinitionFromItsFields) {
  // Flags 0x3 set bit 0 (PlayLooped) and bit 1 (AutoPlay), and the three indices are deliberately
  // unsorted so that a change of their order would show.
  ASSERT_TRUE(Load(AnimHeaderChunk("Walk", 0.5f, 2.0f, 1.5f, 1.25f, {3, 0, 7}, 0x3)));
  header.CreateDefNode();
  auto* definition = dynamic_cast<QyDefAnimStreamNode*>(header.GetDefinition());
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->GetChunkHeader(), &header);
  EXPECT_STREQ(definition->GetName(), "Walk");
  EXPECT_EQ(definition->GetStartTime(), 0.5f);
  EXPECT_EQ(definition->GetEndTime(), 2.0f);
  EXPECT_EQ(definition->GetDuration(), 1.5f);
  EXPECT_EQ(definition->GetLoopTime(), 1.25f);
  EXPECT_EQ(definition->GetStreamTotal(), 3u);
  EXPECT_EQ(definition->GetChannelIndices(), (std::vector<std::uint16_t>{3, 0, 7}));
  EXPECT_TRUE(definition->GetPlayLooped());
  EXPECT_TRUE(definition->GetAutoPlay());
  const QyNodePtr held(definition);
  // The header belongs to the fixture, so the definition's link to it is cut before either goes
  // away.
  definition->SetChunkHeader(nullptr);
}

TEST_F(QyDefAnimHeaderTest, RefusesAChannelIndexArrayOutsideTheBlock) {
  DataPackageBuilder::Chunk unrelated = AnimHeaderChunk("Lost", 0, 1, 1, 0, {1, 2}, 0);
  // The slot keeps its place but loses its fix-up entry, so the array has no offset in the block.
  unrelated.arrays[0].related = false;
  DataPackageBuilder::Chunk huge = AnimHeaderChunk("Huge", 0, 1, 1, 0, {1, 2}, 0);
  // Bytes 24 to 27 of the header's own fields are the stream count (112 - 88 = 24). It becomes
  // 0xFFFFFFFF, which at two bytes per index asks for almost 8 GiB.
  huge.fields[24] = 0xFF, huge.fields[25] = 0xFF, huge.fields[26] = 0xFF, huge.fields[27] = 0xFF;
  for (const DataPackageBuilder::Chunk& chunk : {unrelated, huge}) {
    QyDefAnimHeader fresh;
    DataPackageBuilder builder;
    builder.Add(chunk);
    std::vector<std::uint8_t> image = builder.Build();
    std::unique_ptr<QyNodeBase> root = LoadRootBlock(image, builder.RootSize());
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(fresh.LoadStored(*root, builder.HeaderOffset(0))) << *chunk.name;
    fresh.CreateDefNode();
    EXPECT_EQ(fresh.GetDefinition(), nullptr) << *chunk.name;
  }
  std::vector<std::uint8_t> damaged;
  EXPECT_FALSE(Load(AnimHeaderChunk("Short", 0, 1, 1, 0, {1, 2}, 0), &damaged));
  EXPECT_STREQ(header.GetRefusal(), "the channel index array does not fit the block");
}

TEST_F(QyDefAnimHeaderTest, RefusesTimesThatAreNotFiniteAndNegativeDurations) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float start, end, duration, loop;
    // The expected refusal text; null marks a case that must load, such as the one where all four
    // times are zero.
    const char* refusal;
  } cases[] = {
      {1.0f, -1.0f, -2.0f, 0.0f, "the duration is negative"},
      {0.0f, 1.0f, -0.001f, 0.0f, "the duration is negative"},
      {0.0f, 1.0f, nan, 0.0f, "a time is not a finite number"},
      {nan, 1.0f, 1.0f, 0.0f, "a time is not a finite number"},
      {0.0f, inf, 1.0f, 0.0f, "a time is not a finite number"},
      {0.0f, 1.0f, 1.0f, -inf, "a time is not a finite number"},
      {0.0f, 0.0f, 0.0f, 0.0f, nullptr},
  };
  for (const Case& c : cases) {
    QyDefAnimHeader fresh;
    DataPackageBuilder builder;
    builder.Add(AnimHeaderChunk("Times", c.start, c.end, c.duration, c.loop, {0}, 0));
    std::vector<std::uint8_t> image = builder.Build();
    std::unique_ptr<QyNodeBase> root = LoadRootBlock(image, builder.RootSize());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(fresh.LoadStored(*root, builder.HeaderOffset(0)), c.refusal == nullptr) << c.duration;
    if (c.refusal) {
      EXPECT_STREQ(fresh.GetRefusal(), c.refusal);
      fresh.CreateDefNode();
      EXPECT_EQ(fresh.GetDefinition(), nullptr);
    }
  }
}

}  // namespace
