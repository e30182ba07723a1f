#include "engine/overlay/QyRosTextRenderer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

// A 1000 x 1000 back buffer under the 1000 x 1000 virtual screen: glyph
// cells of 16 x 16 units.
class QyRosTextRendererTest : public ::testing::Test {
 protected:
  QyRosTextRendererTest() {
    windows.SetBackBufferSize(1000, 1000);
    text.SetMaterials(material2D.Get(), material3D.Get());
  }

  static float Advance(unsigned char c) { return 16.0f - static_cast<float>(QyRosFont::Get().GetSpacing(c)); }

  // What was queued with a material: the vertices and indices of its runs
  // in the open batches (indices counted from the first run's first
  // vertex), or nothing.
  struct Queued {
    std::uint32_t type = 0;
    std::uint32_t layer = 0;
    std::vector<QyPrimVertex> vertices;
    std::vector<std::uint32_t> indices;
  };
  std::optional<Queued> Batch(const QyNodePtr& material) {
    std::optional<Queued> found;
    std::uint32_t first = 0;
    for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
      const QyPrimBatch& batch = prims.GetOpenBatch(b);
      QyPrimChunk& chunk = *batch.GetChunk();
      for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
        const QyPrimitiveRun& run = batch.GetRun(r);
        if (run.m_pMaterial.Get() != material.Get() || run.m_usPrimitiveCount == 0) continue;
        if (!found) {
          found.emplace();
          found->type = run.m_usType;
          found->layer = batch.GetLayer();
          first = run.m_usMinIndex;
        }
        for (std::uint32_t v = run.m_usMinIndex; v < run.m_usMinIndex + run.m_usVertexCount; ++v) {
          const float* position = chunk.Positions() + v * 4;
          const float* uv = chunk.TexCoords(0) + v * 2;
          found->vertices.push_back(
              {position[0], position[1], position[2], chunk.Colours()[v], uv[0], uv[1]});
        }
        for (std::uint32_t i = 0; i < run.m_usPrimitiveCount + 2u; ++i)
          found->indices.push_back(chunk.Indices()[run.m_usStartIndex + i] - first);
      }
    }
    return found;
  }
  std::uint32_t Glyphs2D() {
    const std::optional<Queued> batch = Batch(material2D);
    return batch ? static_cast<std::uint32_t>(batch->vertices.size() / 4) : 0;
  }

  QyWindowManager windows;
  QyPrimManager prims;
  RecordingDebugManager debug;
  QyNodePtr material2D{new QyDefMaterialNode};
  QyNodePtr material3D{new QyDefMaterialNode};
  QyRosTextRenderer text;
};

TEST_F(QyRosTextRendererTest, MetricsFollowBackBufferAndCurrentWindow) {
  windows.SetBackBufferSize(2000, 500);
  QyRosTextMetrics metrics = QyRosTextRenderer::ComputeMetrics();
  EXPECT_FLOAT_EQ(metrics.scaleX, 0.5f);
  EXPECT_FLOAT_EQ(metrics.scaleY, 2.0f);
  EXPECT_FLOAT_EQ(metrics.cellWidth, 8.0f);
  EXPECT_FLOAT_EQ(metrics.cellHeight, 32.0f);

  // A window shown at half the screen's width lays out in the whole screen:
  // its glyphs are twice as wide in its own units.
  QyNodePtr window(new QySgWindowNode);
  static_cast<QySgWindowNode*>(window.Get())->SetSize(500.0f, 1000.0f);
  windows.SetCurrentWindow(static_cast<QySgWindowNode*>(window.Get()));
  metrics = QyRosTextRenderer::ComputeMetrics();
  EXPECT_FLOAT_EQ(metrics.scaleX, 1.0f);
  EXPECT_FLOAT_EQ(metrics.scaleY, 2.0f);

  // Sizes of 0 count as the screen's: the metrics stay finite.
  static_cast<QySgWindowNode*>(window.Get())->SetSize(0.0f, 0.0f);
  windows.SetBackBufferSize(0, 0);
  metrics = QyRosTextRenderer::ComputeMetrics();
  EXPECT_FLOAT_EQ(metrics.cellWidth, 16.0f);
  EXPECT_FLOAT_EQ(metrics.cellHeight, 16.0f);
  windows.SetCurrentWindow(nullptr);
}

TEST_F(QyRosTextRendererTest, OneGlyphIsOneTexturedQuad) {
  const float behind = text.DrawText2D(0x80FF8040u, QyVector3(100.0f, 200.0f, 0.25f), 0, "A", -1);
  EXPECT_FLOAT_EQ(behind, 100.0f + Advance('A'));
  std::optional<Queued> batch = Batch(material2D);
  ASSERT_TRUE(batch);
  EXPECT_EQ(batch->type, QY_PRIMITIVE_TRIANGLESTRIP);
  EXPECT_EQ(batch->layer, 10u);
  ASSERT_EQ(batch->vertices.size(), 4u);
  ASSERT_EQ(batch->indices.size(), 4u);

  // 'A' (65) sits in column 1, row 2 of the cells.
  const float u = 0.0625f;
  const float v = 0.125f;
  const QyPrimVertex expected[4] = {
      {100.0f, 200.0f, 0.25f, 0x80FF8040u, u + 0.001f, v + 0.001f},
      {116.0f, 200.0f, 0.25f, 0x80FF8040u, u + 0.0625f - 0.001f, v + 0.001f},
      {116.0f, 216.0f, 0.25f, 0x80FF8040u, u + 0.0625f - 0.001f, v + 0.0625f - 0.001f},
      {100.0f, 216.0f, 0.25f, 0x80FF8040u, u + 0.001f, v + 0.0625f - 0.001f},
  };
  for (int i = 0; i < 4; ++i) {
    const QyPrimVertex& got = batch->vertices[i];
    EXPECT_FLOAT_EQ(got.x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(got.y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(got.z, expected[i].z) << i;
    EXPECT_EQ(got.colour, expected[i].colour) << i;
    EXPECT_FLOAT_EQ(got.u, expected[i].u) << i;
    EXPECT_FLOAT_EQ(got.v, expected[i].v) << i;
  }
  const std::uint32_t indices[4] = {0, 1, 3, 2};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(batch->indices[i], indices[i]);
}

TEST_F(QyRosTextRendererTest, GlyphsFormOneStripAcrossTheBatch) {
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "Ab c", -1);
  std::optional<Queued> batch = Batch(material2D);
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->vertices.size(), 12u);
  ASSERT_EQ(batch->indices.size(), 16u);  // 6 per glyph less 2
  const std::uint32_t indices[16] = {0, 1, 3, 2, 2, 4, 4, 5, 7, 6, 6, 8, 8, 9, 11, 10};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(batch->indices[i], indices[i]) << i;
  // The blank moves half a cell.
  EXPECT_FLOAT_EQ(batch->vertices[8].x, Advance('A') + Advance('b') + 8.0f);

  // A second call continues the same strip, joined by two repeated indices.
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 50.0f, 0.0f), 0, "x", -1);
  batch = Batch(material2D);
  ASSERT_EQ(batch->vertices.size(), 16u);
  ASSERT_EQ(batch->indices.size(), 22u);
  EXPECT_EQ(batch->indices[16], 10u);
  EXPECT_EQ(batch->indices[17], 12u);
  EXPECT_EQ(batch->indices[18], 12u);
  EXPECT_EQ(batch->indices[21], 14u);
}

TEST_F(QyRosTextRendererTest, TextsWithoutGlyphsDrawNothing) {
  for (const char* empty : {"", " ", "  \t \x01\x1f", "\n\n", " \n "}) {
    EXPECT_EQ(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 10.0f, 0.0f), 4, empty, -1), 0.0f) << empty;
  }
  EXPECT_EQ(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 10.0f, 0.0f), 0, nullptr, -1), 0.0f);
  EXPECT_EQ(Glyphs2D(), 0u);
  // '!' (33) is the first code with a glyph.
  EXPECT_GT(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 10.0f, 0.0f), 0, "!", -1), 10.0f);
  EXPECT_EQ(Glyphs2D(), 1u);
}

TEST_F(QyRosTextRendererTest, ControlCodesAdvanceHalfACellAndHighCodesAreGlyphs) {
  const float behind = text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "A\x01\tB\xC8\xFF", -1);
  EXPECT_EQ(Glyphs2D(), 4u);
  const std::vector<QyPrimVertex> vertices = Batch(material2D)->vertices;
  EXPECT_FLOAT_EQ(vertices[4].x, Advance('A') + 16.0f);
  // Codes above 127 have cells (200: column 8, row 10) but no ink here:
  // they advance a whole cell.
  EXPECT_FLOAT_EQ(vertices[8].u, 8.0f * 0.0625f + 0.001f);
  EXPECT_FLOAT_EQ(vertices[8].v, 10.0f * 0.0625f + 0.001f);
  EXPECT_FLOAT_EQ(behind, Advance('A') + 16.0f + Advance('B') + 32.0f);
}

TEST_F(QyRosTextRendererTest, NineAlignmentsMoveTheStartByTheMeasuredBox) {
  // Two lines: width the wider line, height one cell width plus a cell height.
  const char* twoLines = "AB\nA";
  const float w = Advance('A') + Advance('B');
  const float h = 32.0f;
  struct Case {
    std::int32_t alignment;
    float dx;
    float dy;
  };
  const Case cases[] = {
      {0, 0.0f, 0.0f},     {1, 0.0f, -h},   {2, 0.0f, -h / 2}, {3, -w / 2, 0.0f},
      {4, -w / 2, -h / 2}, {5, -w / 2, -h}, {6, -w, 0.0f},     {7, -w, -h / 2},
      {8, -w, -h},         {9, 0.0f, 0.0f}, {-1, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    prims.BeginWindow();
    text.DrawText2D(0xFFFFFFFFu, QyVector3(500.0f, 400.0f, 0.0f), c.alignment, twoLines, -1);
    const std::vector<QyPrimVertex> vertices = Batch(material2D)->vertices;
    EXPECT_FLOAT_EQ(vertices[0].x, 500.0f + c.dx) << c.alignment;
    EXPECT_FLOAT_EQ(vertices[0].y, 400.0f + c.dy) << c.alignment;
    // The second line starts again at the aligned x, 0.99 cells down.
    EXPECT_FLOAT_EQ(vertices[8].x, 500.0f + c.dx) << c.alignment;
    EXPECT_FLOAT_EQ(vertices[8].y, 400.0f + c.dy + 0.99f * 16.0f) << c.alignment;
  }
}

TEST_F(QyRosTextRendererTest, LimitCountsCharactersOtherThanLineFeeds) {
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "ABCDEFG", 5);
  EXPECT_EQ(Glyphs2D(), 5u);
  prims.BeginWindow();
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "AB\nCDEF", 3);
  EXPECT_EQ(Glyphs2D(), 3u);
  prims.BeginWindow();
  // The limit also bounds the measured width: alignment 6 ends the five
  // characters taken at the point.
  text.DrawText2D(0xFFFFFFFFu, QyVector3(600.0f, 0.0f, 0.0f), 6, "ABCDEFG", 5);
  const float five = Advance('A') + Advance('B') + Advance('C') + Advance('D') + Advance('E');
  EXPECT_FLOAT_EQ(Batch(material2D)->vertices[0].x, 600.0f - five);
  prims.BeginWindow();
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "ABC", 0);
  EXPECT_EQ(Glyphs2D(), 0u);
}

TEST_F(QyRosTextRendererTest, TextWiderThanTheScreenStopsAtTheRightEdge) {
  const std::string wide(200, 'W');
  const float advance = Advance('W');
  std::uint32_t fit = 0;
  while (static_cast<float>(fit) * advance <= 1000.0f) ++fit;  // the glyph that passes the edge is drawn
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, wide.c_str(), -1);
  EXPECT_EQ(Glyphs2D(), fit);

  // A start beyond the right or bottom edge draws nothing.
  prims.BeginWindow();
  EXPECT_EQ(text.DrawText2D(0xFFFFFFFFu, QyVector3(1000.5f, 0.0f, 0.0f), 6, "ABC", -1), 0.0f);
  EXPECT_EQ(text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 1000.5f, 0.0f), 1, "ABC", -1), 0.0f);
  EXPECT_EQ(Glyphs2D(), 0u);
}

TEST_F(QyRosTextRendererTest, DrawingNeverEmitsMoreGlyphsThanMeasured) {
  // Measuring stops once the first line is wider than the screen and never
  // sees the rest; centred at x = 300 the line starts far left of the
  // screen, where drawing alone would go on well past the glyphs counted.
  const std::string text1 = std::string(200, 'W') + "\n" + std::string(200, 'M');
  const float advance = Advance('W');
  std::uint32_t measured = 0;
  while (static_cast<float>(measured) * advance <= 1000.0f) ++measured;
  for (std::int32_t alignment : {3, 4, 5, 6, 7, 8}) {
    prims.BeginWindow();
    text.DrawText2D(0xFFFFFFFFu, QyVector3(300.0f, 100.0f, 0.0f), alignment, text1.c_str(), -1);
    std::optional<Queued> batch = Batch(material2D);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->vertices.size(), 4 * measured) << alignment;
    EXPECT_EQ(batch->indices.size(), 6 * measured - 2) << alignment;
  }
}

TEST_F(QyRosTextRendererTest, EachCallClearsTheDebugWorldMatrix) {
  debug.SetWorldMatrix(QyMatrix44());
  text.DrawText2D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 0, "", -1);
  EXPECT_FALSE(debug.IsWorldMatrixSet());
}

TEST_F(QyRosTextRendererTest, WorldTextIsProjectedThroughTheCamera) {
  QyCameraManager cameras;
  QyNodePtr camera(new QySgCameraNode);
  auto* cam = static_cast<QySgCameraNode*>(camera.Get());
  // Without any camera nothing is drawn.
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 5.0f), 0, "A");
  EXPECT_FALSE(Batch(material3D));

  // An identity view-projection: the depth is the point's z.
  cameras.SetActiveCamera(cam);
  text.DrawText3D(0xFFFFFFFFu, QyVector3(1.0f, 2.0f, 5.0f), 0, "A\nA");
  std::optional<Queued> batch = Batch(material3D);
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->vertices.size(), 8u);
  EXPECT_FLOAT_EQ(batch->vertices[0].x, 500.0f + 500.0f * (1.0f / 5.0f));
  EXPECT_FLOAT_EQ(batch->vertices[0].y, 500.0f - 500.0f * (2.0f / 5.0f));
  EXPECT_FLOAT_EQ(batch->vertices[0].z, 0.005f);
  // World text steps a whole cell per line.
  EXPECT_FLOAT_EQ(batch->vertices[4].y - batch->vertices[0].y, 16.0f);

  // Behind the camera, nearer than the near plane or on it: nothing; just
  // beyond it, drawn.
  prims.BeginWindow();
  const float nearZ = cam->GetNearPlane();
  ASSERT_FLOAT_EQ(nearZ, 0.01f);
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, -1.0f), 0, "A");
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, nearZ * 0.5f), 0, "A");
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, nearZ), 0, "A");
  EXPECT_FALSE(Batch(material3D));
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, nearZ * 2.0f), 0, "A");
  EXPECT_EQ(Batch(material3D)->vertices.size(), 4u);
  prims.BeginWindow();

  // The debug world matrix places the point first, and is cleared after.
  QyMatrix44 world;
  world.m[3][2] = 4.0f;
  debug.SetWorldMatrix(world);
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 0.0f), 4, "A");
  batch = Batch(material3D);
  ASSERT_EQ(batch->vertices.size(), 4u);
  EXPECT_FLOAT_EQ(batch->vertices[0].z, 0.004f);
  EXPECT_FALSE(debug.IsWorldMatrixSet());

  // Without an active camera the debug camera serves.
  cameras.SetActiveCamera(nullptr);
  cameras.SetDebugCamera(cam);
  text.DrawText3D(0xFFFFFFFFu, QyVector3(0.0f, 0.0f, 2.0f), 0, "A");
  EXPECT_EQ(Batch(material3D)->vertices.size(), 8u);
  cameras.SetDebugCamera(nullptr);
}

TEST_F(QyRosTextRendererTest, WithoutMaterialTheTextIsMeasuredButNotQueued) {
  text.SetMaterials(nullptr, nullptr);
  EXPECT_FLOAT_EQ(text.DrawText2D(0xFFFFFFFFu, QyVector3(10.0f, 0.0f, 0.0f), 0, "A", -1),
                  10.0f + Advance('A'));
  EXPECT_EQ(prims.GetOpenBatchCount(), 0u);
}

}  // namespace
