/*
 * Checks the ripples' placement, growth, colour, culling and batching, then the definition's
 * material lookup and stored form. Random results are checked by seeding the shared generator,
 * running the node, seeding it again with the same value and repeating the draws in the node's
 * order. Drawing is checked without a picture, by reading the batches and vertices left open in
 * the primitive manager. Tests that draw first put the ripples at a known distance ahead of the
 * camera, so the falloff and size rules decide what appears.
 */
#include "engine/particles/QySgRipples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodePtr.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/particles/QyDefRipples.h"
#include "engine/particles/QyParticleDrawing.h"
#include "engine/particles/QyParticleStrategies.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QyWindowManagerBase.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ParticleWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// Holds the definitions a test creates and offers helpers that place, update and render ripples in
// the particle world.
class QySgRipplesTest : public ParticleWorld {
 protected:
  void TearDown() override {
    // Detached while the world still stands; the pointers themselves last until the fixture is
    // destroyed, after the base tear-down.
    for (QyNodePtr& definition : definitions) definition->Detach();
    ParticleWorld::TearDown();
  }

  // A ripples definition of `count` ripples at `local` (held until the end).
  QyDefRipples* Definition(std::uint32_t count, const QyMatrix44& local = QyMatrix44()) {
    auto* definition = new QyDefRipples;
    definitions.emplace_back(definition);
    definition->m_uiNumParticles = count;
    definition->SetMatrix(local);
    return definition;
  }
  QySgRipples* Ripples(QyDefRipples* definition) { return static_cast<QySgRipples*>(Place(definition)); }
  static void Update(QySgRipples& ripples, float delta) {
    // The frame delta is static state shared by all nodes, so it is set right before the update
    // that reads it.
    QyWindowManagerBase::SetFrameDelta(delta);
    ripples.Update();
  }
  // Ripples placed and updated once with no time passing, all moved
  // `distance` ahead of the camera with the given sizes.
  QySgRipples* Seen(QyDefRipples* definition, float distance, const std::vector<float>& sizes) {
    QySgRipples* ripples = Ripples(definition);
    // This update uses up the pending scatter. Left pending, it would overwrite the places written
    // below at the next update and keep Render from drawing.
    Update(*ripples, 0.0f);
    const QyMatrix44 camera = QyParticleCameraMatrix();
    // Row 2 of the camera matrix serves as its viewing direction, so the point lies on the line of
    // sight.
    const QyVector3 at = QyTranslationOf(camera) + QyVector3::Scale(distance, QyMatrixRow(camera, 2));
    for (std::size_t i = 0; i < ripples->GetPositions().size(); ++i) {
      ripples->GetPositionsForWrite()[i] = QyVector4(at.x, at.y, at.z, 0.0f);
      // The sizes repeat in turn: four sizes over 1200 ripples give each size to 300 of them.
      ripples->GetSizesForWrite()[i] = sizes[i % sizes.size()];
    }
    return ripples;
  }
  static QyPrimManager& Render(QySgRipples& ripples) {
    QyPrimManager& prims = *QyPrimManager::Find();
    // Begins a new window so that the batches read afterwards come from this Render alone.
    prims.BeginWindow();
    ripples.Render();
    return prims;
  }

  ScopedThrowingFatalReporter reporter;
  std::vector<QyNodePtr> definitions;
};

// Ripples lie on the 10 x 10 square of the node's XZ plane, moved, turned
// and scaled with it; the first update places them again under the matrix
// the node then has.
TEST_F(QySgRipplesTest, RipplesLieOnTheNodesSquareWithSizesUpToScaleX) {
  QyMatrix44 local = Translation(4.0f, 2.0f, -3.0f);
  local.m[0][0] = 0.0f, local.m[0][2] = -2.0f;  // x turned onto -z and doubled
  local.m[2][0] = 1.0f, local.m[2][2] = 0.0f;   // z onto x
  QyDefRipples* definition = Definition(99);
  definition->m_fScaleX = 0.5f;
  definition->SetMatrix(local);
  QySgRipples* ripples = Ripples(definition);
  ASSERT_EQ(ripples->GetPositions().size(), 99u);
  EXPECT_TRUE(ripples->IsScatterPending());
  // Update scatters again, so the seed is set after creation and just before the scatter that is
  // checked.
  QySRand(3);
  Update(*ripples, 0.0f);
  EXPECT_FALSE(ripples->IsScatterPending());
  QySRand(3);
  for (std::size_t i = 0; i < 99; ++i) {
    // The draws must follow the node's order for each ripple: x, z, then size.
    const float x = (QyParticleRandom() - 0.5f) * 10.0f;
    const float z = (QyParticleRandom() - 0.5f) * 10.0f;
    const float size = QyParticleRandom() * 0.5f;
    const QyVector4& p = ripples->GetPositions()[i];
    // Local x maps to (0, 0, -2) and local z to (1, 0, 0), so the local point (1, 0, 2) ends at (4
    // + 2, 2, -3 - 2) = (6, 2, -5).
    EXPECT_FLOAT_EQ(p.x, 4.0f + z) << i;
    EXPECT_FLOAT_EQ(p.y, 2.0f) << i;
    EXPECT_FLOAT_EQ(p.z, -3.0f - 2.0f * x) << i;
    EXPECT_EQ(ripples->GetSizes()[i], size) << i;
  }
}

// A ripple grows by Speed x the local delta; reaching ScaleX exactly it
// keeps it for that frame, beyond it starts again with a negative wait.
TEST_F(QySgRipplesTest, ARippleKeepsScaleXExactlyAndRestartsBeyondItWaiting) {
  QyDefRipples* definition = Definition(2);
  definition->m_fSpeed = 2.0f;
  QySgRipples* ripples = Ripples(definition);
  Update(*ripples, 0.0f);
  std::vector<float>& sizes = ripples->GetSizesForWrite();
  // Two values for two ripples: the array must keep the length of the positions, which Update
  // indexes alongside it.
  sizes = {0.5f, -0.5f};
  const QyVector4 first = ripples->GetPositions()[0];
  // Growth is 2 x 0.25 = 0.5, taking 0.5 to 1.0 and -0.5 to 0. These values are exact in binary,
  // so plain equality holds.
  Update(*ripples, 0.25f);
  EXPECT_EQ(sizes[0], 1.0f) << "exactly ScaleX: kept";
  EXPECT_EQ(sizes[1], 0.0f) << "still waiting";
  // An unchanged place shows that the ripple was not restarted.
  EXPECT_EQ(ripples->GetPositions()[0].x, first.x);
  // Another 0.25 takes the first ripple to 1.25, past ScaleX, and the second to 0.25, where it
  // starts to show.
  Update(*ripples, 0.125f);
  EXPECT_LE(sizes[0], 0.0f) << "started again";
  EXPECT_GT(sizes[0], -1.0f);
  EXPECT_EQ(sizes[1], 0.25f);
  // A paused node stops growing.
  ripples->SetLocalTimeScale(0.0f);
  // A whole second passes, but a time scale of 0 makes the local delta 0.
  Update(*ripples, 1.0f);
  EXPECT_EQ(sizes[1], 0.25f);
}

// Visible ripples are flat squares at their height, fading as they grow:
// alpha (1 - s / ScaleX) x ColourA x 128 to the nearest integer, saturated.
TEST_F(QySgRipplesTest, VisibleRipplesAreSquaresFadingAsTheyGrow) {
  QyDefRipples* definition = Definition(1);
  // The channels become 64, 128 and 32, which are the bytes 0x40, 0x80 and 0x20 expected below.
  definition->m_ColourRGB = QyfRGBA(0.5f, 1.0f, 0.25f, 1.0f);
  struct Case {
    const char* what;
    float colourA, size;
    std::uint32_t alpha;
  };
  // The size 0.0001 stands for a ripple that has just appeared, as 0 would not be drawn. With
  // ColourA 1.99 the alpha is about 254.7 and rounds to 255; with 2.0 it rounds to 256 and is held
  // at 255.
  const Case cases[] = {
      {"new", 1.0f, 0.0001f, 128},
      {"half grown", 1.0f, 0.5f, 64},
      {"a quarter", 1.0f, 0.75f, 32},
      {"ColourA 2.0 saturates", 2.0f, 0.0001f, 255},
      {"ColourA 1.99 rounds up", 1.99f, 0.0001f, 255},
      {"ColourA 1.5", 1.5f, 0.0001f, 192},
      {"negative ColourA", -1.0f, 0.5f, 0},
  };
  for (const Case& c : cases) {
    definition->m_fColourA = c.colourA;
    EXPECT_EQ(QySgRipples::RippleColour(*definition, c.size), (c.alpha << 24) | 0x408020u) << c.what;
  }
  definition->m_fColourA = 1.0f;
  definition->m_fScaleX = 2.0f;
  // Size 1 of ScaleX 2 is half grown, so the alpha is 64, the leading 0x40 of the vertex colour
  // checked below.
  QySgRipples* ripples = Seen(definition, 2.0f, {1.0f});
  const QyVector4 p = ripples->GetPositions()[0];
  QyPrimManager& prims = Render(*ripples);
  ASSERT_EQ(prims.GetOpenBatchCount(), 1u);
  EXPECT_EQ(prims.GetOpenBatch(0).GetLayer(), 3u);
  EXPECT_EQ(prims.GetOpenBatch(0).GetRun(0).m_pMaterial.Get(), prims.GetDebugMaterial3D());
  QyPrimChunk& chunk = *prims.GetOpenBatch(0).GetChunk();
  ASSERT_EQ(chunk.GetVerticesUsed(), 4u);
  // The signs follow the order in which Render writes its vertices, and also give the texture
  // coordinates: a positive side reads 1, a negative side 0.
  const float corner[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (std::uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(chunk.Positions()[k * 4], p.x + corner[k][0]) << k;
    EXPECT_EQ(chunk.Positions()[k * 4 + 1], p.y) << k;
    EXPECT_EQ(chunk.Positions()[k * 4 + 2], p.z + corner[k][1]) << k;
    EXPECT_EQ(chunk.TexCoords(0)[k * 2], corner[k][0] > 0 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(chunk.TexCoords(0)[k * 2 + 1], corner[k][1] > 0 ? 1.0f : 0.0f) << k;
    EXPECT_EQ(chunk.Colours()[k], 0x40408020u) << k;
  }
}

// Waiting ripples (size 0 or below) and ripples beyond the falloff are not
// drawn; strips hold at most 500.
TEST_F(QySgRipplesTest, OnlyGrownRipplesWithinTheFalloffAreDrawnInStripsOf500) {
  QyDefRipples* definition = Definition(1200);
  definition->m_fFalloffDistance = 3.0f;
  // At distance 2.5 all ripples are within the falloff of 3, so size alone decides: two of each
  // four are above 0, which leaves 600 of 1200.
  QySgRipples* ripples = Seen(definition, 2.5f, {0.5f, 0.5f, -0.25f, 0.0f});
  QyPrimManager& prims = Render(*ripples);
  ASSERT_EQ(ripples->GetVisibleRipples().size(), 600u);
  // Ripples 2 and 3 are waiting, so the third visible index is 4.
  EXPECT_EQ(ripples->GetVisibleRipples()[2], 4u);
  // Two strips, 500 and 100 squares, joined in the primitive manager by two
  // repeated indices.
  ASSERT_EQ(prims.GetOpenBatchCount(), 1u);
  const QyPrimChunk& chunk = *prims.GetOpenBatch(0).GetChunk();
  // A strip of n squares takes 6n - 2 vertices: 2998 for 500 and 598 for 100, together 3596.
  EXPECT_EQ(chunk.GetVerticesUsed(), 6u * 600 - 2 * 2);
  EXPECT_EQ(chunk.GetIndicesUsed(), chunk.GetVerticesUsed() + 2);

  // Now the falloff is shorter than the distance of 2.5, so the same ripples are all left out.
  definition->m_fFalloffDistance = 2.4f;
  EXPECT_EQ(Render(*ripples).GetOpenBatchCount(), 0u);
  EXPECT_TRUE(ripples->GetVisibleRipples().empty());
}

TEST_F(QySgRipplesTest, NothingIsDrawnWhileAScatterIsPendingOrWithoutASize) {
  QyDefRipples* definition = Definition(4);
  QySgRipples* ripples = Seen(definition, 1.0f, {0.5f});
  // Shows that the set-up does draw, so the empty results that follow come from the one thing
  // changed each time.
  EXPECT_EQ(Render(*ripples).GetOpenBatchCount(), 1u);
  definition->m_fScaleX = 0.0f;
  EXPECT_EQ(Render(*ripples).GetOpenBatchCount(), 0u) << "ScaleX 0";
  definition->m_fScaleX = 1.0f;
  QySRand(8);
  EXPECT_EQ(ripples->Reset(), 1);
  EXPECT_TRUE(ripples->IsScatterPending());
  QySRand(8);
  // The first draw after the seed is ripple 0's x. The node stands at the origin unturned, so the
  // world x equals the local one.
  const float x = (QyParticleRandom() - 0.5f) * 10.0f;
  EXPECT_FLOAT_EQ(ripples->GetPositions()[0].x, x) << "Reset places them without seeding";
  EXPECT_EQ(Render(*ripples).GetOpenBatchCount(), 0u) << "the scatter is pending";
  // No ripples: nothing updates or draws.
  ripples->m_fNumPointsMultiplier = 0.0f;
  // The multiplier takes effect when the arrays are sized, so Reset is needed to apply it.
  ripples->Reset();
  // Clears the pending scatter, so that the empty result below is due to the missing ripples.
  Update(*ripples, 1.0f);
  EXPECT_EQ(Render(*ripples).GetOpenBatchCount(), 0u);
  EXPECT_TRUE(ripples->GetPositions().empty());
}

TEST_F(QySgRipplesTest, DebugDrawingOutlinesTheSquareWithItsCentreLines) {
  QySgRipples* ripples = Ripples(Definition(1, Translation(1.0f, 2.0f, 3.0f)));
  RecordingDebugManager debug;
  ripples->DebugRender();
  // Four edges and two centre lines.
  ASSERT_EQ(debug.lines.size(), 6u);
  for (const auto& line : debug.lines) {
    EXPECT_EQ(line.colour.value, QySgRipples::DEBUG_COLOUR);
    // The node stands at height 2, so a y of 0 shows that the lines are passed untransformed, with
    // the matrix left to place them.
    EXPECT_EQ(line.from.y, 0.0f) << "in the node's frame";
    EXPECT_LE(std::fabs(line.from.x), 5.0f);
  }
  EXPECT_TRUE(SameBits(debug.GetWorldMatrix(), QyMatrix44())) << "reset afterwards";
}

class QyDefRipplesTest : public QySgRipplesTest {};

TEST_F(QyDefRipplesTest, TheMaterialComesByNameOrLinkAndFallsBackToTheDebugOne) {
  QyDefRipples* definition = Definition(1);
  // No name and no link give a null material, the case in which Render turns to the debug one.
  EXPECT_FALSE(definition->GetMaterial());
  QySgRipples* ripples = Seen(definition, 1.0f, {0.5f});
  EXPECT_EQ(Render(*ripples).GetOpenBatch(0).GetRun(0).m_pMaterial.Get(),
            QyPrimManager::Find()->GetDebugMaterial3D());

  auto* named = new QyDefMaterialNode;
  named->SetName("puddle");
  // The definition finds a material by name through this manager, so it has to be added before the
  // lookup.
  QyMaterialManagerBase::Find()->AppendDefNode(named);
  definition->m_strMaterialDefUid = "puddle";
  EXPECT_EQ(definition->GetMaterial().Get(), named);
  EXPECT_EQ(Render(*ripples).GetOpenBatch(0).GetRun(0).m_pMaterial.Get(), named);

  QyNodePtr linked(new QyDefMaterialNode);
  linked->SetName("splash");
  definition->LinkNode(linked.Get());
  EXPECT_EQ(definition->GetMaterial(), linked);
  // Linking also copies the node's name into the definition, and that name is what a later Reset
  // looks up.
  EXPECT_STREQ(definition->m_strMaterialDefUid.GetText(), "splash");
  definition->LinkNode(definition);  // not a material: ignored
  definition->LinkNode(nullptr);
  EXPECT_EQ(definition->GetMaterial(), linked);
  // Reset looks the name up again: the manager has no "splash".
  EXPECT_EQ(definition->Reset(), 1);
  EXPECT_FALSE(definition->GetMaterial());
  EXPECT_NE(definition->GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE, 0u);
}

TEST_F(QyDefRipplesTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(QyDefRipples::StaticClassDesc()->GetClassId().m_uiInstanceSize, 308u);
  EXPECT_EQ(QySgRipples::StaticClassDesc()->GetClassId().m_uiInstanceSize, 596u);
  // The colour entry is written 4 bytes into the colour, on its second float: green reads 0.5
  // while red, which is not written, reads 0.
  const std::vector<StoredWord> words = {
      {QyDefRipples::STORED_NUM_PARTICLES, 30},
      {QyDefRipples::STORED_FALLOFF, StoredFloat(6.0f)},
      {QyDefRipples::STORED_SCALE_X, StoredFloat(0.25f)},
      {QyDefRipples::STORED_SPEED, StoredFloat(3.0f)},
      {QyDefRipples::STORED_COLOUR_RGB + 4, StoredFloat(0.5f)},
      {QyDefRipples::STORED_COLOUR_A, StoredFloat(0.75f)},
  };
  const std::vector<StoredText> texts = {{QyDefRipples::STORED_MATERIAL_NAME, "puddle"}};
  auto* definition = new QyDefRipples;
  QyNodePtr hold(definition);
  ASSERT_TRUE(DecodeStoredParticleDef(*definition, StoredParticleDef(308, words, texts)));
  EXPECT_EQ(definition->m_uiNumParticles, 30u);
  EXPECT_EQ(definition->m_fFalloffDistance, 6.0f);
  EXPECT_EQ(definition->m_fScaleX, 0.25f);
  EXPECT_EQ(definition->m_fSpeed, 3.0f);
  EXPECT_EQ(definition->m_ColourRGB.r, 0.0f);
  EXPECT_EQ(definition->m_ColourRGB.g, 0.5f);
  EXPECT_EQ(definition->m_fColourA, 0.75f);
  EXPECT_STREQ(definition->m_strMaterialDefUid.GetText(), "puddle");
  // A block four bytes short is refused.
  auto* cut = new QyDefRipples;
  QyNodePtr holdCut(cut);
  std::vector<std::uint8_t> block = StoredParticleDef(308, words);
  // The words are the same as before and the last four bytes are gone, so the refusal depends on
  // the length.
  block.resize(304);
  EXPECT_FALSE(DecodeStoredParticleDef(*cut, block));
}

}  // namespace
