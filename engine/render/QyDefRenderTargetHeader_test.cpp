/*
 * Checks the path from package bytes to a finished render target definition. It writes a chunk by
 * hand, loads it through a root block, lets the header create the definition and compares the
 * fields. The view values differ from the defaults (90, 90, 0.01, 1000), so a view field that was
 * not read would show.
 */
#include "engine/render/QyDefRenderTargetHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/QyDefRenderTargetNode.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/SkeletonBuilder.h"

namespace {

TEST(QyDefRenderTargetHeaderTest, BuildsARenderTargetWithItsViewFogAndRenderBlock) {
  DataPackageBuilder::Chunk chunk = DataPackageBuilder::Header(QyMakeTag("QTDH"), "Set|monitor");
  chunk.instanceSize = 240;
  chunk.baseFlags = 0x100;  // added; nothing is cleared
  std::vector<std::uint8_t>& f = chunk.fields;
  // `fields` starts after the 88-byte common part, so header offset 92 is index 4 here.
  const auto at = [](std::uint32_t offset) { return offset - 88; };
  // i % 5 == 0 picks elements 0, 5, 10 and 15, the diagonal, which gives an identity matrix.
  for (int i = 0; i < 16; ++i) PutF32(f, at(92 + 4 * i), i % 5 == 0 ? 1.0f : 0.0f);
  PutF32(f, at(92 + 4 * 14), -3.0f);  // translation z
  PutF32(f, at(160), 60.0f);
  PutF32(f, at(164), 45.0f);
  PutF32(f, at(168), 0.5f);
  PutF32(f, at(172), 250.0f);
  PutU32(f, at(176), 4);
  PutF32(f, at(180), 2.0f);
  PutU32(f, at(196), 0x8);
  PutF32(f, at(208), 3.0f);
  PutF32(f, at(212), 30.0f);
  PutF32(f, at(216), 0.1f);
  PutF32(f, at(220), 0.9f);
  PutF32(f, at(236), 0.5f);  // colour alpha
  DataPackageBuilder builder;
  builder.Add(chunk);
  const std::vector<std::uint8_t> image = builder.Build();
  std::unique_ptr<QyNodeBase> block = LoadRootBlock(image, builder.RootSize());
  ASSERT_NE(block, nullptr);
  QyDefRenderTargetHeader header;
  ASSERT_TRUE(header.LoadStored(*block, builder.HeaderOffset(0)));
  header.CreateDefNode();
  // Holds the definition through a node pointer while it is examined.
  QyNodePtr made(header.GetDefinition());
  auto* target = dynamic_cast<QyDefRenderTargetNode*>(made.Get());
  ASSERT_NE(target, nullptr);
  EXPECT_STREQ(target->GetName(), "Set|monitor");
  // 0x100 comes from the chunk's `baseFlags`; 0x80 and 0x1 do not, and must be there as well.
  EXPECT_EQ(target->GetBaseFlags() & 0x181u, 0x181u);
  EXPECT_EQ(target->GetMatrix().m[3][2], -3.0f);
  EXPECT_EQ(target->GetHorizontalFov(), 60.0f);
  EXPECT_EQ(target->GetVerticalFov(), 45.0f);
  EXPECT_EQ(target->GetNearPlane(), 0.5f);
  EXPECT_EQ(target->GetFarPlane(), 250.0f);
  EXPECT_EQ(target->GetRenderBlock().m_iId, 4);
  EXPECT_EQ(target->GetRenderBlock().m_afValues[0], 2.0f);
  EXPECT_EQ(target->GetRenderBlock().m_uiFlags, 0x8u);
  EXPECT_EQ(target->GetFog().m_fNear, 3.0f);
  EXPECT_EQ(target->GetFog().m_fFar, 30.0f);
  EXPECT_FLOAT_EQ(target->GetFog().m_fMin, 0.1f);
  EXPECT_FLOAT_EQ(target->GetFog().m_fMax, 0.9f);
  EXPECT_EQ(target->GetFog().m_vColour.w, 0.5f);
  target->Detach();
}

}  // namespace
