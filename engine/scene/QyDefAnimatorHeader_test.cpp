/*
 * Checks that a stored skeleton becomes an animator definition and that malformed ones are refused
 * without building anything. Most tests start from the five-channel Body and damage it in one of
 * two places: in the chunk before the package is built, or in the finished image by moving a
 * fix-up. Valid images then go through Load and Build, which leave the block, header and
 * definition with the fixture.
 */
#include "engine/scene/QyDefAnimatorHeader.h"

#include <gtest/gtest.h>

#include "engine/scene/QyDefAnimatorNode.h"
#include "engine/scene/QySceneTestHelpers.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

// Overwrites the second half of a channel's 8-byte info record, the parent, in little-endian
// order; arrays[1] is the info array. The cast to unsigned makes negative parents plain bit
// patterns, so -2 is written as FE FF FF FF.
void PutParent(DataPackageBuilder::Chunk& chunk, std::uint32_t channel, std::int32_t parent) {
  for (int i = 0; i < 4; ++i)
    chunk.arrays[1].bytes[channel * 8 + 4 + i] =
        static_cast<std::uint8_t>(static_cast<std::uint32_t>(parent) >> (8 * i));
}

// A valid skeleton in which each parent precedes its child. Its names are chosen for the root
// search: channels 1 and 3 have "hip" after the bar, while channel 4 has it only before the bar.
std::vector<SkeletonChannel> Body() {
  return {{"Root", -1, 0, TranslationMatrix(0, 0, 0)},
          {"Char|Hips", 0, 0, TranslationMatrix(0, 1, 0)},
          {"Char|Spine", 1, 0x10000, TranslationMatrix(0, 2, 0)},
          {"Char|LeftHIP", 2, 0, TranslationMatrix(1, 1, 0)},
          {"Hip|Arm", 2, 0, TranslationMatrix(2, 2, 0)}};
}

// Loads header 0 of the package the builder makes, as the package loader
// does; the header and the block stay with the fixture.
class QyDefAnimatorHeaderTest : public ::testing::Test {
 protected:
  // A given image must come from this same builder, since the root size and header offset are
  // still taken from it. A block that cannot be loaded also gives false.
  bool Load(DataPackageBuilder& builder, std::vector<std::uint8_t>* image = nullptr) {
    std::vector<std::uint8_t> built = image ? *image : builder.Build();
    block = LoadRootBlock(built, builder.RootSize());
    if (!block) return false;
    return header.LoadStored(*block, builder.HeaderOffset(0));
  }
  QyDefAnimatorNode* Build() {
    header.CreateDefNode();
    defHold.Reset(header.GetDefinition());
    return static_cast<QyDefAnimatorNode*>(header.GetDefinition());
  }

  std::unique_ptr<QyNodeBase> block;
  QyDefAnimatorHeader header;
  // Declared after the header, so it lets go of the definition before the header is destroyed.
  QyNodePtr defHold;
};

TEST_F(QyDefAnimatorHeaderTest, BuildsTheSkeletonWithInversesNamesAndTheLastHipAsRoot) {
  DataPackageBuilder builder;
  builder.Add(SkeletonChunk("Skeleton", Body(), {{"Char|Blink", -1, 0x40000, {}}}));
  ASSERT_TRUE(Load(builder));
  EXPECT_EQ(header.GetRefusal(), nullptr);
  QyDefAnimatorNode* definition = Build();
  ASSERT_NE(definition, nullptr);
  EXPECT_STREQ(definition->GetName(), "Skeleton");
  EXPECT_EQ(definition->GetTransformCount(), 5u);
  EXPECT_EQ(definition->GetDeformerCount(), 1u);
  // The deformer follows the five transform channels, so its index is 5.
  EXPECT_EQ(definition->GetChannelName(5), "Char|Blink");
  EXPECT_EQ(definition->GetChannelInfos()[5].m_uiFlags, 0x40000u);
  EXPECT_EQ(definition->GetChannelInfos()[2].m_iParent, 1);
  EXPECT_EQ(definition->GetBindMatrices()[3].m[3][0], 1.0f);
  // Channel 3 is bound at translation (1, 1, 0), held in row 3 of the matrix, so its inverse must
  // hold -1 in the first two places of that row.
  EXPECT_EQ(definition->GetInverseBindMatrices()[3].m[3][0], -1.0f);
  EXPECT_EQ(definition->GetInverseBindMatrices()[3].m[3][1], -1.0f);
  // "Char|Hips" and "Char|LeftHIP" hold "hip" in their short names; "Hip|Arm" does not.
  EXPECT_EQ(definition->GetRootChannel(), 3);
}

TEST_F(QyDefAnimatorHeaderTest, AnEmptySkeletonLoadsWithoutArrays) {
  DataPackageBuilder builder;
  builder.Add(SkeletonChunk("Empty", {}));
  // With both counts zero no array slot is looked at, so a skeleton without arrays is valid.
  ASSERT_TRUE(Load(builder));
  QyDefAnimatorNode* definition = Build();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(definition->GetChannelCount(), 0u);
  EXPECT_EQ(definition->GetRootChannel(), -1);
}

TEST_F(QyDefAnimatorHeaderTest, RefusesMalformedSkeletonsAndBuildsNothing) {
  struct Case {
    const char* what;
    void (*damage)(DataPackageBuilder::Chunk&);
  };
  // Each entry makes one change to a fresh Body. The count of 0x4000001 would shrink to 64 bytes
  // of matrices in 32-bit arithmetic, and 5 + 0xFFFFFFFF channels would shrink to 4. The parent
  // cases cover both sides of the allowed range: channel 2 accepts -1 to 1, channel 0 only -1.
  const Case cases[] = {
      {"more transform channels than the block holds",
       [](DataPackageBuilder::Chunk& c) { SetSkeletonCounts(c, 1000, 0); }},
      {"a count that would wrap a 32-bit size",
       [](DataPackageBuilder::Chunk& c) { SetSkeletonCounts(c, 0x4000001, 0); }},
      {"more deformers than infos",
       [](DataPackageBuilder::Chunk& c) { SetSkeletonCounts(c, 5, 0xFFFFFFFF); }},
      {"bind slot without fix-up", [](DataPackageBuilder::Chunk& c) { c.arrays[0].related = false; }},
      {"info slot without fix-up", [](DataPackageBuilder::Chunk& c) { c.arrays[1].related = false; }},
      {"name slot without fix-up", [](DataPackageBuilder::Chunk& c) { c.arrays[2].related = false; }},
      {"parent at its own index", [](DataPackageBuilder::Chunk& c) { PutParent(c, 2, 2); }},
      {"parent after the channel", [](DataPackageBuilder::Chunk& c) { PutParent(c, 1, 4); }},
      {"parent below -1", [](DataPackageBuilder::Chunk& c) { PutParent(c, 3, -2); }},
      {"channel 0 with a parent", [](DataPackageBuilder::Chunk& c) { PutParent(c, 0, 0); }},
  };
  for (const Case& c : cases) {
    DataPackageBuilder builder;
    DataPackageBuilder::Chunk chunk = SkeletonChunk("Bad", Body());
    c.damage(chunk);
    builder.Add(chunk);
    QyDefAnimatorHeader fresh;
    std::vector<std::uint8_t> image = builder.Build();
    std::unique_ptr<QyNodeBase> root = LoadRootBlock(image, builder.RootSize());
    ASSERT_NE(root, nullptr) << c.what;
    EXPECT_FALSE(fresh.LoadStored(*root, builder.HeaderOffset(0))) << c.what;
    EXPECT_NE(fresh.GetRefusal(), nullptr) << c.what;
    // Called in spite of the refusal, to show that the header remembers it and builds nothing.
    fresh.CreateDefNode();
    EXPECT_EQ(fresh.GetDefinition(), nullptr) << c.what;
  }
}

TEST_F(QyDefAnimatorHeaderTest, RefusesAnArrayThatRunsOutOfTheBlock) {
  DataPackageBuilder builder;
  builder.Add(SkeletonChunk("Short", Body()));
  std::vector<std::uint8_t> image = builder.Build();
  // The bind array's slot points at the block's very end.
  RetargetFixup(image, builder, builder.HeaderOffset(0) + 88, builder.RootSize());
  // The five bind matrices need 5 * 64 = 320 bytes, and none are left at the new target.
  EXPECT_FALSE(Load(builder, &image));
  EXPECT_STREQ(header.GetRefusal(), "the bind matrices do not fit the block");
}

TEST_F(QyDefAnimatorHeaderTest, RefusesAChannelNameThatRunsToTheBlocksEnd) {
  DataPackageBuilder builder;
  builder.Add(SkeletonChunk("Open", Body()));
  std::vector<std::uint8_t> image = builder.Build();
  // The names array, found through the fix-up of its slot; the last
  // channel's name is sent to the block's end, where no terminator follows.
  std::uint32_t names = 0;
  for (std::uint32_t i = 0; i < builder.FixupCount(); ++i) {
    // A fix-up entry takes 12 bytes; the slot's offset is read at +4 and the target it refers to
    // at +8.
    const std::uint32_t at = builder.FixupTableOffset() + i * 12;
    if (DataPackageBuilder::GetU32(image, at + 4) == builder.HeaderOffset(0) + 104)
      names = DataPackageBuilder::GetU32(image, at + 8);
  }
  // Zero means that no entry named the slot at header offset 104, in which case the next step
  // would alter the wrong place.
  ASSERT_NE(names, 0u);
  // Slot 4 lies 4 * 8 = 32 bytes into the names array. It still has a fix-up, so the channel
  // counts as named and its text must be read.
  RetargetFixup(image, builder, names + 4 * 8, builder.RootSize());
  EXPECT_FALSE(Load(builder, &image));
  EXPECT_STREQ(header.GetRefusal(), "a channel name does not end inside the block");
  header.CreateDefNode();
  EXPECT_EQ(header.GetDefinition(), nullptr);
}

}  // namespace
