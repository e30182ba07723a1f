/*
 * Follows a rectangle from its setters to the engine's primitive queue. The first tests need no
 * engine: they check where the vertices land, which edges are refused, what raises and clears the
 * dirty state, and how colours and copies behave. The `XQRectangle2DDrawTest` cases run with a
 * headless engine, as a batch needs its material manager; they inspect the batch itself, then what
 * `Draw` leaves in the queue.
 */
#include "xq/graphics2d/XQRectangle2D.h"

#include <gtest/gtest.h>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyResTexture.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQRendererQy.h"
#include "xq/graphics/XQTextureQy.h"

namespace {

struct Corner {
  float x;
  float y;
};

// Vertices 2 (top-left) and 1 (bottom-right).
void ExpectSpan(const XQRectangle2D& rectangle, Corner topLeft, Corner bottomRight) {
  // Checks all four vertices from two corners: 3 and 0 share one coordinate with each, so a
  // swapped pair of vertices fails here.
  const XQVertex2D* v = rectangle.GetVertexBuffer().GetVertices();
  EXPECT_FLOAT_EQ(v[2].x, topLeft.x);
  EXPECT_FLOAT_EQ(v[2].y, topLeft.y);
  EXPECT_FLOAT_EQ(v[3].x, bottomRight.x);
  EXPECT_FLOAT_EQ(v[3].y, topLeft.y);
  EXPECT_FLOAT_EQ(v[1].x, bottomRight.x);
  EXPECT_FLOAT_EQ(v[1].y, bottomRight.y);
  EXPECT_FLOAT_EQ(v[0].x, topLeft.x);
  EXPECT_FLOAT_EQ(v[0].y, bottomRight.y);
}

TEST(XQRectangle2DTest, EdgesAndCentresPlaceTheVerticesOnPixelCentres) {
  XQRectangle2D screen(0.0f, 640.0f, 0.0f, 480.0f);
  ExpectSpan(screen, {-0.5f, -0.5f}, {639.5f, 479.5f});
  EXPECT_EQ(screen.GetWidth(), 640.0f);
  EXPECT_EQ(screen.GetExtentX(), 640.0f);
  EXPECT_EQ(screen.GetExtentY(), 480.0f);
  EXPECT_FALSE(screen.IsCentred());
  // The constructor places the vertices itself, so the new rectangle is already clean.
  EXPECT_FALSE(screen.IsDirty());

  XQRectangle2D centred(true);
  centred.SetSize(10.0f, 10.0f);
  centred.SetPosition(100.0f, 100.0f);
  centred.UpdateVertices();
  // 100 - 5 - 0.5 = 94.5, and 94.5 + 10 = 104.5.
  ExpectSpan(centred, {94.5f, 94.5f}, {104.5f, 104.5f});

  // Scaled: the scaled size spans, around the same centre.
  centred.SetScale(2.0f, 0.5f);
  centred.UpdateVertices();
  EXPECT_EQ(centred.GetScaledWidth(), 20.0f);
  // The size is now 20 x 5: x runs from 100 - 10 - 0.5 = 89.5 to 109.5, y from 100 - 2.5 - 0.5 =
  // 97 to 102.
  ExpectSpan(centred, {89.5f, 97.0f}, {109.5f, 102.0f});

  // Texture coordinates by corner.
  const XQVertex2D* v = screen.GetVertexBuffer().GetVertices();
  // With coordinates between 0 and 1, a sum of 0 means (0, 0) and the sum of 2 further down means
  // (1, 1).
  EXPECT_EQ(v[2].u + v[2].v, 0.0f);
  EXPECT_EQ(v[3].u, 1.0f);
  EXPECT_EQ(v[3].v, 0.0f);
  EXPECT_EQ(v[0].u, 0.0f);
  EXPECT_EQ(v[0].v, 1.0f);
  EXPECT_EQ(v[1].u + v[1].v, 2.0f);
}

TEST(XQRectangle2DTest, EdgesInTheWrongOrderAreReported) {
  // Equal edges are refused as well as swapped ones, since the comparison is strict.
  EXPECT_EQ(QyFatalTextOf([] { XQRectangle2D r(5.0f, 5.0f, 0.0f, 1.0f); }), "Assert failure: (left < right)");
  EXPECT_EQ(QyFatalTextOf([] { XQRectangle2D r(0.0f, 1.0f, 2.0f, 1.0f); }), "Assert failure: (top < bottom)");
  EXPECT_EQ(QyFatalTextOf([] {
              XQRectangle2D r(true);
              r.Render(nullptr);
            }),
            "Assert failure: (toRenderer)");
}

TEST(XQRectangle2DTest, ASizeChangeMarksItDirtyAndPlacingCleansIt) {
  XQRectangle2D r(0.0f, 10.0f, 0.0f, 10.0f);
  // The size it already has, so no flag may go up.
  r.SetSize(10.0f, 10.0f);
  EXPECT_FALSE(r.IsDirty());
  r.SetHeight(11.0f);
  EXPECT_TRUE(r.IsDirty());
  r.UpdateVertices();
  EXPECT_FALSE(r.IsDirty());
  EXPECT_FLOAT_EQ(r.GetExtentY(), 11.0f);
  r.SetWidth(4.0f);
  EXPECT_TRUE(r.IsDirty());
  // Clears the flags without placing anything: the vertices still span the old width of 10.
  r.ClearDirty();
  EXPECT_FALSE(r.IsDirty());
}

TEST(XQRectangle2DTest, ColourAlphaAndCopies) {
  XQRectangle2D r(true);
  r.SetColour(XQColour(0x10, 0x20, 0x30, 0x40));
  // Must replace the 0x40 from the line above and leave red, green and blue alone.
  r.SetAlpha(0xFF);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r.GetVertexBuffer().GetVertices()[i].colour, 0xFF102030u);

  // Made uncentred on purpose, so that the centring seen below must come from `r`.
  XQRectangle2D copy(false);
  copy.CopyFromRectangle(r);
  EXPECT_TRUE(copy.IsCentred());
  EXPECT_EQ(copy.GetVertexBuffer().GetVertices()[3].colour, 0xFF102030u);
}

class XQRectangle2DDrawTest : public ::testing::Test {
 protected:
  // The fixture is made anew for each test, so the engine is up before the test body runs and goes
  // down after it.
  HeadlessEngine engine;
};

TEST_F(XQRectangle2DDrawTest, TheBatchHalvesColoursAndBlendsWithoutDepth) {
  XQRectangle2D r(10.0f, 20.0f, 30.0f, 50.0f);
  // A depth other than 0, to show that the batch doesn't carry it over.
  r.SetZ(0.7f);
  r.SetColour(XQColour(0xFF, 0x81, 0x02, 0xFF));
  r.UpdateVertices();
  XQRectangle2D::DrawBatch batch;
  ASSERT_TRUE(r.BuildDrawBatch(batch));
  EXPECT_EQ(batch.positions[2].x, 9.5f);
  EXPECT_EQ(batch.positions[1].y, 49.5f);
  EXPECT_EQ(batch.positions[1].z, 0.0f);
  // Packed as 0xFFFF8102 before halving. The odd 0x81 becomes 0x40, and its lowest bit must not
  // spill into blue, which goes from 0x02 to 0x01.
  EXPECT_EQ(batch.colours[0], 0x7F7F4001u);
  EXPECT_EQ(batch.uvs[1][0], 1.0f);
  const std::uint16_t indices[6] = {2, 3, 1, 1, 0, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(batch.indices[i], indices[i]);

  // An untextured rectangle's material has no stages.
  auto* material = static_cast<QyDefMaterialNode*>(batch.material.Get());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetStageCount(), 0u);
  // The whole word is compared, so a change to a default bit outside the rectangle's mask shows up
  // here too.
  EXPECT_EQ(material->GetRenderStateWord(), 0x841009u);
  EXPECT_EQ(material->GetStateField(QY_STATE_ALPHABLEND), 1u);
  EXPECT_EQ(material->GetStateField(QY_STATE_DEPTH), 0u);
  EXPECT_EQ(material->GetStateField(QY_STATE_BLENDFUNC), 2u);
}

TEST_F(XQRectangle2DDrawTest, ATexturedRectangleBindsItsResourceInStageZero) {
  // Held here for the whole test, so the comparison at the end is against a live resource.
  QyNodePtr resource(new QyResTexture);
  XQTextureQy texture(resource.Get());
  XQRectangle2D r(false);
  r.SetTexture(&texture);
  XQRectangle2D::DrawBatch batch;
  ASSERT_TRUE(r.BuildDrawBatch(batch));
  auto* material = static_cast<QyDefMaterialNode*>(batch.material.Get());
  ASSERT_EQ(material->GetStageCount(), 1u);
  EXPECT_EQ(material->GetTexture(0), resource.Get());
}

TEST_F(XQRectangle2DDrawTest, DrawingPlacesADirtyRectangleAndSkipsAnInvisibleOne) {
  XQRectangle2D r(0.0f, 10.0f, 0.0f, 10.0f);
  r.SetVisible(false);
  // Moved while invisible: the draw below must leave the flag up, and the later visible draw must
  // take up the move.
  r.Move(5.0f, 0.0f);
  r.Draw();
  EXPECT_TRUE(r.IsDirty());
  r.SetVisible(true);
  XQRendererQy renderer;
  // Goes through the base class, whose own `Render` does nothing, so the rectangle gets clean only
  // if the override is reached.
  XQObject2D* asObject = &r;
  asObject->Render(&renderer);
  EXPECT_FALSE(r.IsDirty());
  // 0 + 5 - 0.5.
  EXPECT_EQ(r.GetVertexBuffer().GetVertices()[2].x, 4.5f);
}

TEST_F(XQRectangle2DDrawTest, DrawingQueuesTwoTexturedTrianglesInLayerNine) {
  QyPrimManager* prims = QyPrimManager::Find();
  ASSERT_NE(prims, nullptr);
  // Comes before the draw, so that the one open batch counted below is this rectangle's.
  prims->BeginWindow();
  XQRectangle2D r(10.0f, 20.0f, 30.0f, 50.0f);
  r.SetColour(XQColour(0xFF, 0x80, 0x40, 0xFE));
  r.Draw();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  const QyPrimBatch& batch = prims->GetOpenBatch(0);
  EXPECT_EQ(batch.GetLayer(), XQRectangle2D::DrawBatch::LAYER);
  ASSERT_EQ(batch.GetRunCount(), 1u);
  const QyPrimitiveRun& run = batch.GetRun(0);
  EXPECT_EQ(run.m_usType, QY_PRIM_TRIANGLELIST);
  EXPECT_EQ(run.m_usPrimitiveCount, 2u);
  EXPECT_EQ(run.m_usVertexCount, 4u);
  // An untextured rectangle is drawn with a temporary material without
  // stages.
  const auto* material = dynamic_cast<const QyDefMaterialNode*>(run.m_pMaterial.Get());
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->GetStageCount(), 0u);
  QyPrimChunk& chunk = *batch.GetChunk();
  ASSERT_EQ(chunk.GetTexCoordSets(), 1u);
  // The run's vertices begin at `m_usMinIndex` within the chunk, so the rectangle's own vertex
  // numbers are added to it.
  const std::uint32_t top = run.m_usMinIndex + 2;  // the top-left corner
  // Positions take four floats a vertex and texture coordinates two, hence the factors in the
  // subscripts.
  EXPECT_EQ(chunk.Positions()[top * 4], 9.5f);
  EXPECT_EQ(chunk.Positions()[top * 4 + 1], 29.5f);
  // 0xFEFF8040 with each channel halved.
  EXPECT_EQ(chunk.Colours()[top], 0x7F7F4020u);
  EXPECT_EQ(chunk.TexCoords(0)[(run.m_usMinIndex + 1) * 2], 1.0f) << "bottom-right u";
  const std::uint16_t order[6] = {2, 3, 1, 1, 0, 2};
  // Taking off the run's first vertex gives back the rectangle's own index order, wherever in the
  // chunk the run was put.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(chunk.Indices()[run.m_usStartIndex + i] - run.m_usMinIndex, order[i]) << i;
  prims->BeginWindow();
}

}  // namespace
