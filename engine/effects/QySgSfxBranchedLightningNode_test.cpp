/*
 * Tests how branches are counted, sized, placed, coloured and rebuilt. Each test adjusts the
 * definition, makes a node from it and strikes, then reads the branch array or the vertices drawn.
 * The paths are random, so most checks use bounds or repeated strikes instead of exact points.
 * Values that Setup reads take effect only when the node is built or reset, so the order of
 * definition changes and calls matters.
 */
#include "engine/effects/QySgSfxBranchedLightningNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "engine/core/QyFrameState.h"
#include "engine/effects/QyDefSfxBranchedLightningNode.h"
#include "engine/effects/QyEffectsTestHelpers.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class QySgSfxBranchedLightningNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    QyPrimManager::Find()->BeginWindow();
    auto* made = new QyDefSfxBranchedLightningNode;
    definitionHold.Reset(made);
    definition = made;
  }
  void TearDown() override {
    // The frame delta is static and outlives the fixture, so it is put back to zero for whichever
    // test runs next.
    QyPrimManager::Find()->BeginWindow();
    QyFrameState::SetFrameDelta(0.0f);
  }
  // Not part of SetUp, because PostCreate sizes the branches from the definition and a test must
  // be able to change that first. The end point can follow later, as it is read when striking.
  QySgSfxBranchedLightningNode* Make() {
    definition->CreateInstance(held, 0, "Branched", nullptr);
    auto* node = dynamic_cast<QySgSfxBranchedLightningNode*>(held.Get());
    if (node) {
      node->PostCreate();
      node->m_uiNodeSpace = 0;
      node->m_EndPoint = QyVector3(0, -30, 0);
    }
    return node;
  }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr definitionHold;
  QyDefSfxBranchedLightningNode* definition = nullptr;
  QyNodePtr held;
};

TEST_F(QySgSfxBranchedLightningNodeTest, DefaultsGrowThirtyNineBranchesOnThreeLevels) {
  // 27 and 54 divide exactly by 3, 9 and 27, giving 9, 3, 1 and 18, 6, 2, so the floats can be
  // compared for equality.
  definition->m_fThickness = 27.0f;
  definition->m_fJitter = 54.0f;
  QySgSfxBranchedLightningNode* node = Make();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(definition->m_uiNumBranchNodes, 39u);
  ASSERT_EQ(node->GetBranches().size(), 39u);
  struct Level {
    std::uint32_t first, last, points;
    float divisor;
  };
  // A bolt of n subdivisions has 3^n + 1 points. The main bolt has three and so 28 points; the
  // levels below get 2, 1 and 1, hence 10, 4 and 4.
  for (const Level level : {Level{0, 3, 10, 3}, Level{3, 12, 4, 9}, Level{12, 39, 4, 27}}) {
    for (std::uint32_t j = level.first; j < level.last; ++j) {
      const QySfxLightningBolt& branch = node->GetBranches()[j];
      EXPECT_EQ(branch.GetPointCount(), level.points) << j;
      EXPECT_EQ(branch.GetThickness(), 27.0f / level.divisor) << j;
      EXPECT_EQ(branch.GetJitter(), 54.0f / level.divisor) << j;
    }
  }
  node->Trigger();
  // Every first-level branch starts on the main bolt.
  for (std::uint32_t j = 0; j < 3; ++j) {
    const QyVector3 start = node->GetBranches()[j].Points().front();
    EXPECT_NEAR(start.x, 0.0f, 1e-4f);
    // The lowest possible place is 1/6 - 0.05 = 0.117 of the way down, so no branch can start at
    // the very top.
    EXPECT_LT(start.y, 0.0f);
  }
  node->Update();
  // Two vertices per point: 28 for the main bolt, 3 x 10 for the first level and (9 + 27) x 4 for
  // the other two make 202 points, or 404 vertices, all in one batch.
  node->Render();
  EXPECT_EQ(QyPrimManager::Find()->GetOpenBatch(0).GetChunk()->GetVerticesUsed(),
            2u * (28u + 3u * 10u + 36u * 4u))
      << "the main bolt and every branch";
}

TEST_F(QySgSfxBranchedLightningNodeTest, BranchPlacesAlongTheParent) {
  definition->m_fJitter = 0.0f;
  definition->m_uiBranchesPerBeam = 1;
  definition->m_uiBranchLevels = 1;
  QySgSfxBranchedLightningNode* node = Make();
  ASSERT_NE(node, nullptr);
  node->Strike();
  ASSERT_EQ(node->GetBranches().size(), 1u);
  // t = 0.5 +- 0.05 along a straight bolt from 0 to -30 (28 points).
  const float y = node->GetBranches()[0].Points().front().y;
  // The place lies between 0.45 and 0.549, which is y from -13.5 to -16.47; the bounds of 0.44 and
  // 0.56 leave a little room for rounding.
  EXPECT_GE(y, -30.0f * 0.56f);
  EXPECT_LE(y, -30.0f * 0.44f);

  // Twelve per beam: the last one's t reaches past 1 and is taken as 1, so
  // it starts at the main bolt's last point, not at the origin.
  definition->m_uiBranchesPerBeam = 12;
  node->Reset();
  node->Strike();
  ASSERT_EQ(node->GetBranches().size(), 12u);
  EXPECT_LT(PointDistance(node->GetBranches()[11].Points().front(), node->GetBolt().Points().back()), 1e-3f);
}

TEST_F(QySgSfxBranchedLightningNodeTest, FadedTipsAndGroundStrikes) {
  // One level only, so that every branch is a first-level one and may later strike the ground.
  definition->m_uiBranchLevels = 1;
  definition->m_uiFadeBranches = 1;
  definition->m_StartColour = QyfRGBA(1, 0, 0, 1);
  definition->m_EndColour = QyfRGBA(0, 0, 1, 1);
  QySgSfxBranchedLightningNode* node = Make();
  ASSERT_NE(node, nullptr);
  node->Strike();
  for (const QySfxLightningBolt& branch : node->GetBranches()) {
    const std::uint32_t tip = branch.Colours().back();
    EXPECT_LT(tip >> 24, 0x20u) << "alpha towards 0";
    // The start colour is red and the end colour blue, so more red than blue at the tip shows that
    // mirroring is on without the test setting it.
    EXPECT_GT((tip >> 16) & 0xFFu, tip & 0xFFu) << "mirrored: towards the start colour";
  }
  // Ground strikes with equal start and end points end exactly there.
  definition->m_uiGroundStrike = 1;
  node->m_StartPoint = QyVector3(4, 5, 6);
  node->m_EndPoint = QyVector3(4, 5, 6);
  node->m_uiNodeSpace = 0;
  std::uint32_t grounded = 0;
  // A ground strike is a one in three draw, so 20 strikes of three branches give 60 chances for at
  // least one.
  for (int strike = 0; strike < 20; ++strike) {
    node->Strike();
    for (const QySfxLightningBolt& branch : node->GetBranches()) {
      if (PointDistance(branch.Points().back(), QyVector3(4, 5, 6)) == 0.0f) ++grounded;
    }
  }
  EXPECT_GT(grounded, 0u);
}

TEST_F(QySgSfxBranchedLightningNodeTest, AGrownDefinitionRebuildsOnceAndTheTotalIsCapped) {
  QySgSfxBranchedLightningNode* node = Make();
  ASSERT_NE(node, nullptr);
  definition->m_uiBranchesPerBeam = 4;
  // The node was built for 39 branches. The strike fills levels of 4 and 16, then runs out at
  // index 39 inside the third level and rebuilds for 84.
  node->Strike();
  EXPECT_EQ(node->GetRebuildCount(), 1u);
  EXPECT_EQ(node->GetBranches().size(), 4u + 16u + 64u);
  // The array now fits the definition, so a second strike must not rebuild again.
  node->Strike();
  EXPECT_EQ(node->GetRebuildCount(), 1u);

  struct Case {
    std::uint32_t perBeam, levels, used, total;
  };
  // Levels are used only while the total stays within 1024. Two per beam gives 2 + 4 + ... + 512 =
  // 1022 on nine levels, and a tenth would add 1024 more; 1000 per beam leaves no room for a
  // second level, and 1025 none for the first.
  for (const Case c : {Case{2, 20, 9, 1022}, Case{1000, 3, 1, 1000}, Case{1025, 1, 0, 0}, Case{0, 3, 0, 0},
                       Case{1, 0xFFFFFFFFu, 1024, 1024}}) {
    definition->m_uiBranchesPerBeam = c.perBeam;
    definition->m_uiBranchLevels = c.levels;
    EXPECT_EQ(definition->UsedLevels(), c.used) << c.perBeam;
    EXPECT_EQ(definition->RecountBranches(), c.total) << c.perBeam;
  }
  definition->m_uiBranchesPerBeam = 2;
  definition->m_uiBranchLevels = 1;
  definition->m_uiIterations = 9;
  // Reset runs Setup as well, so the new sizes can be read without a strike: 3^7 + 1 = 2188 points
  // for the bolt and 3^6 + 1 = 730 for a branch.
  node->Reset();
  EXPECT_EQ(node->GetBolt().GetPointCount(), 2188u) << "taken as 7";
  EXPECT_EQ(node->GetBranches()[0].GetPointCount(), 730u) << "7 - 1 levels";
}

TEST_F(QySgSfxBranchedLightningNodeTest, StoredDefinitionsDecodeAndShortBlocksAreRefused) {
  // 452 bytes is the smallest accepted block; with 451 the fields stay at their defaults, three
  // branches per beam and a distance of 0.
  for (const std::uint32_t size : {452u, 451u}) {
    StoredBlockWriter writer;
    writer.U32(size - 4, 0);
    writer.U32(QyDefSfxBranchedLightningNode::STORED_BRANCHES_PER_BEAM, 2);
    writer.U32(QyDefSfxBranchedLightningNode::STORED_MIN_GROUND_DIST, std::bit_cast<std::uint32_t>(0.5f));
    auto* stored = new QyDefSfxBranchedLightningNode;
    ASSERT_TRUE(stored->LoadStoredBlock(writer.Finish()));
    QyNodePtr hold(stored);
    ASSERT_TRUE(stored->FixupPointers());
    const bool whole = size == 452u;
    EXPECT_EQ(stored->LoadStoredFields(), whole);
    EXPECT_EQ(stored->m_uiBranchesPerBeam, whole ? 2u : 3u);
    EXPECT_EQ(stored->m_fMinBranchGroundStrikeDist, whole ? 0.5f : 0.0f);
  }
}

}  // namespace
