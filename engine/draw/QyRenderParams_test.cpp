/*
 * Checks how render parameter blocks start, copy and let go of what they hold. Ownership is
 * measured through the reference counts of plain nodes, taken just before the step under test so
 * that a difference of one belongs to that step alone. Light copies are followed by giving record
 * i the range 10 + i and marking records that must stay untouched with 99.
 */
#include "engine/draw/QyRenderParams.h"

#include <gtest/gtest.h>

#include "engine/core/QyNodeBase.h"

namespace {

TEST(QyRenderParamsTest, InitGivesTheInitialValuesAndNoReferences) {
  QyRenderParams params;
  // The block is given a reference and a light count first, so Init has something to undo.
  params.m_pMaterial.Reset(new QyNodeBase);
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
  // Taken while `from` already holds its share, so the + 1 below is the share of `to` alone.
  const int count = material->GetRefCount();
  QyRenderParams to;
  to.CopyReferences(from);
  EXPECT_EQ(material->GetRefCount(), count + 1);
  EXPECT_EQ(to.m_pAfterDraw, after);
  to.ReleaseReferences();
  EXPECT_EQ(material->GetRefCount(), count);
  EXPECT_FALSE(to.m_pAfterDraw);
}

TEST(QyRenderParamsTest, AssignmentCopiesOnlyTheLightRecordsInUse) {
  QyNodePtr material(new QyNodeBase);
  QyNodePtr other(new QyNodeBase);
  QyRenderParams from;
  from.Init();
  from.m_pMaterial = material;
  from.m_fFogFar = 40.0f;
  from.m_ColourAdd = QyVector4(0.5f, 0.0f, 0.0f, 0.0f);
  // Bits 16-19 hold 2, so records 0 and 1 are in use and the 99 in record 2 must survive.
  from.m_uiLightCounts = 0x20000;
  for (std::uint32_t i = 0; i < QyRenderParams::LIGHT_RECORDS; ++i)
    from.m_aLights[i].m_fRange = 10.0f + static_cast<float>(i);
  QyRenderParams to;
  to.m_pMaterial = other;
  to.m_aLights[2].m_fRange = 99.0f;
  const int count = material->GetRefCount();
  const int otherCount = other->GetRefCount();
  to = from;
  EXPECT_EQ(to.m_aLights[0].m_fRange, 10.0f);
  EXPECT_EQ(to.m_aLights[1].m_fRange, 11.0f);
  EXPECT_EQ(to.m_aLights[2].m_fRange, 99.0f) << "a record not in use is left as it was";
  EXPECT_EQ(to.m_fFogFar, 40.0f);
  EXPECT_EQ(to.m_ColourAdd.x, 0.5f);
  EXPECT_EQ(material->GetRefCount(), count + 1);
  // The count was read while `to` still held this node, so the assignment must drop exactly that
  // share.
  EXPECT_EQ(other->GetRefCount(), otherCount - 1);
  // Assigned to itself, the block keeps its references.
  QyRenderParams& alias = to;
  to = alias;
  EXPECT_EQ(material->GetRefCount(), count + 1);
  // A light-count word beyond the ten records copies ten.
  from.m_uiLightCounts = 0xF0000;
  to = from;
  EXPECT_EQ(to.m_aLights[9].m_fRange, 19.0f);
}

TEST(QyRenderParamsTest, ARecordedDrawKeepsTheRecordsADrawReads) {
  // A node's block with five records in use, copied into a draw's block
  // (pointing at three records) and back into another node's block.
  QyNodePtr material(new QyNodeBase);
  QyRenderParams node;
  node.Init();
  node.m_pMaterial = material;
  node.m_uiLightCounts = 0x50000;
  for (std::uint32_t i = 0; i < QyRenderParams::LIGHT_RECORDS; ++i)
    node.m_aLights[i].m_fRange = 10.0f + static_cast<float>(i);
  const int count = material->GetRefCount();
  {
    // Ends with its scope, so its share of the material is gone before the count is compared
    // below.
    QySectionRenderParams unplaced;
    unplaced = node;
    EXPECT_EQ(unplaced.GetValidLightCount(), 0u) << "no records to point at: no valid lights";
  }
  QyShadowLightRecord records[QySectionRenderParams::LIGHT_RECORDS];
  QySectionRenderParams section;
  section.m_aLights = records;
  section = node;
  EXPECT_EQ(section.m_aLights, records) << "an assignment keeps the records pointed at";
  EXPECT_EQ(material->GetRefCount(), count + 1);
  EXPECT_EQ(section.GetValidLightCount(), 3u);
  for (std::uint32_t i = 0; i < QySectionRenderParams::LIGHT_RECORDS; ++i)
    EXPECT_EQ(section.m_aLights[i].m_fRange, 10.0f + static_cast<float>(i));
  QyRenderParams back;
  back.m_aLights[3].m_fRange = 99.0f;
  // The count word still says five here, but the copy takes min(5, 10, 3) = 3 records, so record 3
  // keeps its marker.
  back = section;
  EXPECT_EQ(back.m_aLights[2].m_fRange, 12.0f);
  EXPECT_EQ(back.m_aLights[3].m_fRange, 99.0f) << "only the records the draw's block holds come back";
  EXPECT_EQ(material->GetRefCount(), count + 2);
  // The draw's block is the node's without its records, with a pointer.
  EXPECT_EQ(sizeof(QyRenderParams) - sizeof(QySectionRenderParams),
            sizeof(QyRenderParams::m_aLights) - sizeof(void*));
}

TEST(QyRenderParamsTest, ValidLightCountIsAtMostThree) {
  QyRenderParams params;
  // Pairs of count word and expected result; 0x31234 shows that the low 16 bits do not reach the
  // result.
  const std::uint32_t words[][2] = {{0x00000, 0}, {0x20000, 2}, {0x31234, 3}, {0x40000, 3}, {0xF0000, 3}};
  for (const auto& word : words) {
    params.m_uiLightCounts = word[0];
    EXPECT_EQ(params.GetValidLightCount(), word[1]) << std::hex << word[0];
  }
}

TEST(QyRenderParamsTest, DefinitionParametersInitReleasesTheReference) {
  QyNodePtr held(new QyNodeBase);
  const int count = held->GetRefCount();
  QyDefRenderParams params;
  params.m_pReference = held;
  params.m_afValues[2] = 5.0f;
  // Init must let go of the share that `params` took, bringing the count back to its first value.
  params.Init();
  EXPECT_EQ(held->GetRefCount(), count);
  EXPECT_EQ(params.m_iId, -1);
  EXPECT_EQ(params.m_afValues[2], -1.0f);
}

}  // namespace
