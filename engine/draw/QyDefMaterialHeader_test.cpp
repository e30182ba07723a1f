/*
 * Builds packages of one material chunk in memory, loads the header from them and applies it to a
 * local material. The Load helper carries each case from chunk to header, and null from it means a
 * refusal. The tests cover the plain copy of fields, the two corrections made while applying, and
 * stage counts that do not fit the block.
 */
#include "engine/draw/QyDefMaterialHeader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "tests/support/DataPackageBuilder.h"
#include "tests/support/MaterialHeaderBuilder.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

/// Loads the header of a one-chunk package; null when it is refused.
std::unique_ptr<QyDefMaterialHeader> Load(const DataPackageBuilder::Chunk& chunk,
                                          std::unique_ptr<QyNodeBase>& block) {
  // The block goes back to the caller through the reference, so it is still alive while the test
  // uses the header.
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  block = LoadRootBlock(image, builder.RootSize());
  if (!block) return nullptr;
  auto header = std::make_unique<QyDefMaterialHeader>();
  if (!header->LoadStored(*block, builder.HeaderOffset(0))) return nullptr;
  return header;
}

TEST(QyDefMaterialHeaderTest, BuildsAMaterialFromItsFieldsAndStages) {
  std::unique_ptr<QyNodeBase> block;
  // Word 0x2006 holds generator index 3 with bit 0 clear and bit 13 carried along, so it must come
  // through unchanged. Stage flags 0x2A split into kind 10 in the low four bits and coordinate
  // mode 2 above them.
  auto header = Load(MaterialChunk(0x2006, QyVector4(1, 1, 1, 1), {{0x11, 0}, {0x2A, -1}}, 2), block);
  ASSERT_NE(header, nullptr);
  QyDefMaterialNode material;
  header->ApplyTo(material);
  EXPECT_EQ(material.GetKey().m_auiWords[0], 0x2006u);
  EXPECT_EQ(material.GetRenderStateWord(), 0x841C69u);
  EXPECT_EQ(material.m_fConstantAlpha, 0.75f);
  EXPECT_EQ(material.m_fSpecularPower, 32.0f);
  // A gloss scale of 0.5 is a stored 2048 in units of 1/4096.
  EXPECT_EQ(material.m_fGlossScale, 0.5f);
  EXPECT_EQ(material.m_auiShadingParameters[0], 0x3F800000u);
  ASSERT_EQ(material.GetStageCount(), 2u);
  EXPECT_EQ(material.GetStage(0).m_uiFlags, 0x11u);
  EXPECT_EQ(material.GetStage(0).m_iChunkIndex, 0);
  EXPECT_EQ(material.GetStage(1).GetKind(), 10u);
  EXPECT_EQ(material.GetStage(1).GetCoordinateMode(), 2u);
  EXPECT_EQ(material.GetStage(1).m_iChunkIndex, -1);
  material.ClearStages();
}

TEST(QyDefMaterialHeaderTest, GeneratorAboveTenLoadsAsThree) {
  std::unique_ptr<QyNodeBase> block;
  // Generator 11 with list bit and a carried bit 12.
  auto header = Load(MaterialChunk((11u << 1) | 1u | 0x1000u, QyVector4(1, 1, 1, 1), {}, 0), block);
  ASSERT_NE(header, nullptr);
  QyDefMaterialNode material;
  header->ApplyTo(material);
  // The stored word is 0x1017. Only the generator bits change, so bit 0 and bit 12 remain and the
  // result is 0x1007.
  EXPECT_EQ(material.GetKey().GetGeneratorIndex(), 3u);
  EXPECT_EQ(material.GetKey().m_auiWords[0], 0x1007u);
}

TEST(QyDefMaterialHeaderTest, MultiplierOtherThanWhiteWithOuterAlphaBecomesWhite) {
  struct Case {
    QyVector4 stored;
    std::uint32_t word0;
    QyVector4 loaded;
  };
  // Word 6 is generator 3 with key bit 0 clear, and 7 is the same generator with the bit set.
  // Alphas 0, 1 and 2 lie outside the open range from 0 to 1 and are kept, while 0.5 lies inside
  // it and makes the whole multiplier white.
  const Case cases[] = {
      {QyVector4(1, 1, 1, 1), 6, QyVector4(1, 1, 1, 1)},
      {QyVector4(1, 1, 1, 0), 6, QyVector4(1, 1, 1, 0)},
      {QyVector4(1, 1, 1, 2), 6, QyVector4(1, 1, 1, 2)},
      {QyVector4(1, 1, 1, 0.5f), 6, QyVector4(1, 1, 1, 1)},
      {QyVector4(0.5f, 1, 1, 1), 6, QyVector4(1, 1, 1, 1)},
      {QyVector4(0.5f, 1, 1, 1), 7, QyVector4(0.5f, 1, 1, 1)},  // custom list keeps it
  };
  for (const Case& c : cases) {
    std::unique_ptr<QyNodeBase> block;
    auto header = Load(MaterialChunk(c.word0, c.stored, {}, 0), block);
    ASSERT_NE(header, nullptr);
    QyDefMaterialNode material;
    header->ApplyTo(material);
    // The cases differ only in x and w, so these two are compared. The stored pair is printed on
    // failure to identify the case.
    EXPECT_EQ(material.m_ColourMul.x, c.loaded.x) << c.stored.x << " " << c.stored.w;
    EXPECT_EQ(material.m_ColourMul.w, c.loaded.w) << c.stored.x << " " << c.stored.w;
    EXPECT_EQ(material.m_ColourAdd.w, 0.0f);
  }
}

// Each case must fail in LoadStored, before a record is read. A thousand records would need 16,000
// bytes where 32 are stored, and the largest count needs 68,719,476,720 bytes, which only 64-bit
// arithmetic can hold.
TEST(QyDefMaterialHeaderTest, StageRecordsPastTheBlockAreRefused) {
  std::unique_ptr<QyNodeBase> block;
  // Two records stored, the count claims a thousand.
  EXPECT_EQ(Load(MaterialChunk(6, QyVector4(1, 1, 1, 1), {{1, 0}, {1, 0}}, 1000), block), nullptr);
  // A count without records.
  EXPECT_EQ(Load(MaterialChunk(6, QyVector4(1, 1, 1, 1), {}, 1), block), nullptr);
  // A count near 2^32 does not wrap the size check.
  EXPECT_EQ(Load(MaterialChunk(6, QyVector4(1, 1, 1, 1), {{1, 0}}, 0xFFFFFFFFu), block), nullptr);
}

}  // namespace
