/*
 * Checks the initial values, the reference counting and the light-count limit of the parameter
 * blocks, using plain QyNodeBase objects as referenced nodes.
 */
#include "engine/render/QyRenderParams.h"

#include <gtest/gtest.h>

#include "engine/core/QyNodeBase.h"

namespace {

TEST(QyRenderParamsTest, InitGivesTheInitialValuesAndNoReferences) {
  QyRenderParams params;
  params.m_pMaterial.Reset(new QyNodeBase);
  // Claims three valid lights, which Init must set back to 0.
  params.m_uiLightCounts = 0x30000;
  params.Init();
  EXPECT_EQ(params.m_iId, -1);
  EXPECT_EQ(params.m_fFogNear, -1.0f);
  EXPECT_EQ(params.m_fFogFar, -1.0f);
  EXPECT_EQ(params.m_fReserved, 1.0f);
  EXPECT_EQ(params.m_vAmbientColour.w, 1.0f);
  EXPECT_EQ(params.m_ColourMul.x, 1.0f);
  EXPECT_FALSE(params.m_pMaterial);
  EXPECT_EQ(params.m_uiLightCounts, 0u);
}

TEST(QyRenderParamsTest, ReferencesAreCopiedAndReleased) {
  QyNodePtr material(new QyNodeBase);
  QyNodePtr after(new QyNodeBase);
  QyRenderParams from;
  from.m_pMaterial = material;
  from.m_pAfterDraw = after;
  // Read after `from` took its reference, so the one added later comes from CopyReferences alone.
  const int count = material->GetRefCount();
  QyRenderParams to;
  to.CopyReferences(from);
  EXPECT_EQ(material->GetRefCount(), count + 1);
  EXPECT_EQ(to.m_pAfterDraw, after);
  to.ReleaseReferences();
  EXPECT_EQ(material->GetRefCount(), count);
  EXPECT_FALSE(to.m_pAfterDraw);
}

TEST(QyRenderParamsTest, ValidLightCountIsAtMostThree) {
  QyRenderParams params;
  // Bits 16-19 alone give the count: 0x31234 yields 3 whatever its low half holds, and 0xF0000
  // yields 15, cut to 3.
  const std::uint32_t words[][2] = {{0x00000, 0}, {0x20000, 2}, {0x31234, 3}, {0x40000, 3}, {0xF0000, 3}};
  for (const auto& word : words) {
    params.m_uiLightCounts = word[0];
    EXPECT_EQ(params.GetValidLightCount(), word[1]) << std::hex << word[0];
  }
}

TEST(QyRenderParamsTest, DefinitionParametersInitReleasesTheReference) {
  QyNodePtr held(new QyNodeBase);
  // Taken before the block shares the node; an equal count after Init means the block's reference
  // is gone.
  const int count = held->GetRefCount();
  QyDefRenderParams params;
  params.m_pReference = held;
  params.m_afValues[2] = 5.0f;
  params.Init();
  EXPECT_EQ(held->GetRefCount(), count);
  EXPECT_EQ(params.m_iId, -1);
  EXPECT_EQ(params.m_afValues[2], -1.0f);
}

}  // namespace
