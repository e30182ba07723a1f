/*
 * Checks the debug drawing by queueing shapes and reading back what reached the primitive
 * manager's open batches. A test calls the debug manager, `Draws()` flattens the batches into
 * plain records in queue order, and the expectations index those records by position. Nothing is
 * rendered, so geometry, colours, layers and render-state words are compared as data. Reading does
 * not empty the queue, so a test that draws several cases calls `prims.BeginWindow()` between them
 * to start from no batches.
 */
#include "engine/render/QyDebugManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyDrawDebugLine.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QySgLightNode.h"

namespace {

/// A debug manager over a primitive manager and a material manager of its
/// own; what each operation queued is read back as draws, one per batch.
class QyDebugManagerTest : public ::testing::Test {
 protected:
  // One run of a batch, with its vertices copied out and its indices counted from its own first
  // vertex.
  struct Draw {
    std::uint32_t type = 0;
    std::uint32_t layer = 0;
    std::uint32_t word = 0;
    QyMatrix44 world;
    std::vector<QyVector3> positions;
    std::vector<std::uint32_t> colours;
    std::vector<std::uint32_t> indices;
  };

  // Runs once all four managers below are built and before the test body queues its first draw.
  QyDebugManagerTest() { prims.PostInit(); }

  // Walks batches and, inside each, runs, so the result keeps the order in which the operations
  // queued them. Calling it twice without `BeginWindow()` returns the same draws again.
  std::vector<Draw> Draws() {
    std::vector<Draw> draws;
    for (std::uint32_t b = 0; b < prims.GetOpenBatchCount(); ++b) {
      const QyPrimBatch& batch = prims.GetOpenBatch(b);
      QyPrimChunk& chunk = *batch.GetChunk();
      for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
        const QyPrimitiveRun& run = batch.GetRun(r);
        Draw draw;
        draw.type = run.m_usType;
        draw.layer = batch.GetLayer();
        draw.world = batch.GetWorldMatrix();
        // A run whose material is null or of another class keeps word 0.
        if (const auto* material = dynamic_cast<const QyDefMaterialNode*>(run.m_pMaterial.Get()))
          draw.word = material->GetRenderStateWord();
        // The vertices of a run lie together in the chunk, starting at its minimum index.
        for (std::uint32_t v = run.m_usMinIndex; v < run.m_usMinIndex + run.m_usVertexCount; ++v) {
          // A position takes four floats, of which the fourth is skipped: vertex 5 starts at float
          // 20.
          const float* p = chunk.Positions() + v * 4;
          draw.positions.emplace_back(p[0], p[1], p[2]);
          draw.colours.push_back(chunk.Colours()[v]);
        }
        const std::uint32_t indices = run.m_usType == QY_PRIM_LINESTRIP      ? run.m_usPrimitiveCount + 1u
                                      : run.m_usType == QY_PRIM_LINELIST     ? run.m_usPrimitiveCount * 2u
                                      : run.m_usType == QY_PRIM_TRIANGLELIST ? run.m_usPrimitiveCount * 3u
                                                                             : run.m_usPrimitiveCount + 2u;
        // Taking off the minimum index makes the indices address `positions` directly, wherever
        // the run sits in the chunk.
        for (std::uint32_t i = 0; i < indices; ++i)
          draw.indices.push_back(chunk.Indices()[run.m_usStartIndex + i] - run.m_usMinIndex);
        draws.push_back(std::move(draw));
      }
    }
    return draws;
  }

  // The cross product of two edges, not scaled to unit length, so tests use its direction or sign
  // only. Stepping three indices a triangle fits triangle lists; triangle 0 reads the same in a
  // strip or fan.
  static QyVector3 Normal(const Draw& draw, std::uint32_t triangle) {
    const QyVector3& a = draw.positions[draw.indices[triangle * 3]];
    const QyVector3& b = draw.positions[draw.indices[triangle * 3 + 1]];
    const QyVector3& c = draw.positions[draw.indices[triangle * 3 + 2]];
    return QyVector3::Cross(b - a, c - a);
  }

  // Members are built in this order and destroyed in reverse, so the debug manager comes last and
  // goes first, while the other three still exist.
  QyWindowManager windows;
  QyMaterialManagerBase materials;
  QyPrimManager prims;
  QyDebugManager debug;
};

// The strip has one point more than its segments because it closes on its first point: 4 segments
// give 5 points. The points stop at 32, so 40 segments give the same count as 31, and zero or
// negative counts queue nothing.
TEST_F(QyDebugManagerTest, CirclesDrawTheirStripInTwoPassesAndTheAxisLine) {
  struct Case {
    std::int32_t segments;
    std::size_t points;
  } cases[] = {{4, 5}, {31, 32}, {40, 32}, {0, 0}, {-3, 0}};
  for (const Case& c : cases) {
    prims.BeginWindow();
    debug.DrawCircleZ(0xFF112233u, QyVector3(1.0f, 2.0f, 3.0f), 2.0f, c.segments);
    const std::vector<Draw> draws = Draws();
    if (c.points == 0) {
      EXPECT_TRUE(draws.empty()) << c.segments;
      continue;
    }
    ASSERT_EQ(draws.size(), 3u) << c.segments;
    EXPECT_EQ(draws[0].type, QY_PRIM_LINESTRIP);
    EXPECT_EQ(draws[0].positions.size(), c.points) << c.segments;
    // This word and the second pass's 0x841C79 differ in bits 0x2000 and 0x20; the faint pass has
    // 0x20, the depth write bit, clear.
    EXPECT_EQ(draws[0].word, 0x843C59u);
    EXPECT_EQ(draws[0].colours[0], 0x10112233u) << "the faint pass at alpha 16";
    EXPECT_EQ(draws[0].layer, 3u);
    EXPECT_EQ(draws[1].word, 0x841C79u);
    EXPECT_EQ(draws[1].colours[0], 0xFF112233u);
    EXPECT_EQ(draws[1].positions.size(), c.points);
    // The first point comes again at the end.
    EXPECT_NEAR(draws[1].positions.back().x, draws[1].positions.front().x, 1e-5f);
    // Centre x 1 plus radius 2.
    EXPECT_NEAR(draws[1].positions.front().x, 3.0f, 1e-5f);
    // The axis line through the centre along z.
    EXPECT_EQ(draws[2].type, QY_PRIM_LINELIST);
    EXPECT_EQ(draws[2].layer, 10u);
    // The line reaches 2 to either side of the centre's z: 3 + 2 = 5 and 3 - 2 = 1.
    EXPECT_FLOAT_EQ(draws[2].positions[0].z, 5.0f);
    EXPECT_FLOAT_EQ(draws[2].positions[1].z, 1.0f);
  }
}

TEST_F(QyDebugManagerTest, DiscsDrawTheirOutlineAndAFillUnlessTransparent) {
  // Both fills have colour bits but alpha 0, and alpha alone decides that no spokes are queued.
  debug.DrawDiscX(0xFF000000u, 0x00FFFFFFu, 0x00FFFFFFu, QyVector3(), 1.0f, 0.5f, false, 8);
  EXPECT_EQ(Draws().size(), 2u) << "the outline's two passes only";

  prims.BeginWindow();
  // With radius 2 and ratio 0.5 the inner circle has radius 1. The flag set to true sends each
  // spoke outwards from there to radius 2 instead of in to the centre.
  debug.DrawDiscY(0xFF000000u, 0x80FF0000u, 0x4000FF00u, QyVector3(), 2.0f, 0.5f, true, 8);
  std::vector<Draw> draws = Draws();
  // Two outline passes come first, then one spoke for each of the 8 segments, so the first spoke
  // is draw 2.
  ASSERT_EQ(draws.size(), 2u + 8u);
  const Draw& spoke = draws[2];
  EXPECT_EQ(spoke.colours[0], 0x4000FF00u) << "the inner end in the inner fill colour";
  EXPECT_EQ(spoke.colours[1], 0x80FF0000u);
  EXPECT_NEAR(QyVector3::Length(spoke.positions[0]), 1.0f, 1e-5f);
  EXPECT_NEAR(QyVector3::Length(spoke.positions[1]), 2.0f, 1e-5f) << "the ring's outer edge";

  // 32 segments and more: no outline, the fill still drawn.
  prims.BeginWindow();
  // The inner fill is fully transparent here, which does not suppress the spokes as long as the
  // other fill is visible.
  debug.DrawDiscZ(0xFF000000u, 0x80FF0000u, 0, QyVector3(), 1.0f, 0.0f, false, 40);
  draws = Draws();
  ASSERT_EQ(draws.size(), 40u);
  EXPECT_EQ(draws[0].type, QY_PRIM_LINELIST);
}

TEST_F(QyDebugManagerTest, AxesWithoutAColourTakeTheAxisColours) {
  // Colour 0 stands for no colour given and selects a colour for each axis.
  debug.DrawAxes(QyMatrix44(), 1.0f, 0, QyRGBA(0));
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 12u) << "four draws an arrow";
  // Red for x, green for y and blue for z, each channel at 0x7F with alpha 0x7F in the top byte.
  const std::uint32_t expected[3] = {0x7F7F0000u, 0x7F007F00u, 0x7F00007Fu};
  for (int axis = 0; axis < 3; ++axis) {
    // The solid head's first side keeps the colour as given.
    EXPECT_EQ(draws[axis * 4 + 2].colours[6], expected[axis]) << axis;
  }
}

// The head is 18 unshared vertices: two base triangles (0 to 5), then four sides of three
// vertices. Corners are repeated so that each face can have its own shade. The draws come as faint
// head, faint shaft, then the solid head at index 2.
TEST_F(QyDebugManagerTest, AnArrowOfLengthOneHasItsHeadFromOneToOnePointThree) {
  debug.DrawAxisArrow(QyMatrix44(), QyRGBA(0xFF804020u), 1.0f, 0, 0);
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 4u);
  const Draw& faint = draws[0];
  const Draw& solid = draws[2];
  // Bit 0x20 of the word switches depth writes.
  EXPECT_EQ(faint.word & 0x20u, 0u) << "no depth writes in the faint pass";
  EXPECT_EQ(solid.word, 0x841C61u);
  ASSERT_EQ(solid.positions.size(), 18u);
  // All six base vertices lie in the plane where the shaft ends, x = 1.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(solid.positions[i].x, 1.0f) << i;
  EXPECT_FLOAT_EQ(solid.positions[7].x, 1.3f) << "the apex";
  EXPECT_NEAR(std::fabs(solid.positions[0].z - solid.positions[1].z), 0.1f, 1e-6f) << "the base square";
  // Each channel is scaled by 0.8 and truncated: 0x80 is 128, giving 102.4 and so 0x66; 0x40 gives
  // 51 or 0x33; 0x20 gives 25 or 0x19. The faint pass has the same shade and differs in alpha
  // alone.
  EXPECT_EQ(solid.colours[0], 0x80663319u) << "base at 0.8, alpha 128";
  EXPECT_EQ(faint.colours[0], 0x20663319u);
  EXPECT_EQ(draws[1].colours[0], 0x20663319u) << "the shaft at 0.8, alpha 32";
  EXPECT_EQ(draws[1].type, QY_PRIM_LINELIST);
  // The plain material holds the default word after the arrow, although the faint pass was drawn
  // with depth writes off.
  EXPECT_EQ(prims.GetPlainMaterial()->GetRenderStateWord(), 0x841C61u);
}

// The side uses two unshared triangles a segment, hence 6 vertices each: 8 segments give 48, and
// 100 is cut to 64, giving 384. A count of zero or less queues nothing, caps included.
TEST_F(QyDebugManagerTest, CylindersTakeAtMost64SegmentsAndNoneForZero) {
  struct Case {
    std::int32_t segments;
    std::size_t sideVertices;
  } cases[] = {{100, 384}, {64, 384}, {8, 48}, {0, 0}, {-1, 0}};
  for (const Case& c : cases) {
    prims.BeginWindow();
    debug.DrawCylinder(nullptr, QyMatrix44(), 0xFF808080u, 0.0f, 1.0f, 1.0f, 2.0f, c.segments, 0, 0);
    const std::vector<Draw> draws = Draws();
    if (c.sideVertices == 0) {
      EXPECT_TRUE(draws.empty()) << c.segments;
      continue;
    }
    ASSERT_EQ(draws.size(), 3u) << c.segments;
    EXPECT_EQ(draws[0].type, QY_PRIM_TRIANGLEFAN);
    // Dividing by 6 recovers the segments used, and a fan of n triangles needs n + 2 vertices: 10
    // for 8 segments, 66 for the capped case.
    EXPECT_EQ(draws[0].positions.size(), c.sideVertices / 6 + 2) << c.segments;
    EXPECT_EQ(draws[2].positions.size(), c.sideVertices) << c.segments;
  }
}

// The sign of the first extent picks the side of the box along `axis`. The two faces must be wound
// in opposite orders, since a mirrored position with the same winding would show its back on one
// side.
TEST_F(QyDebugManagerTest, BoxFacesOnEitherSideFaceAwayFromTheCentre) {
  for (std::uint32_t axis = 0; axis < 3; ++axis) {
    prims.BeginWindow();
    debug.DrawBoxFace(nullptr, QyMatrix44(), 0xFFFFFFFFu, 1.0f, 0.5f, 0.25f, axis, 0);
    debug.DrawBoxFace(nullptr, QyMatrix44(), 0xFFFFFFFFu, -1.0f, 0.5f, 0.25f, axis, 0);
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    const float along[3] = {Normal(draws[0], 0).x, Normal(draws[0], 0).y, Normal(draws[0], 0).z};
    const float back[3] = {Normal(draws[1], 0).x, Normal(draws[1], 0).y, Normal(draws[1], 0).z};
    EXPECT_NE(along[axis], 0.0f) << axis;
    // A negative product means the two normals point in opposite directions along the axis.
    EXPECT_LT(along[axis] * back[axis], 0.0f) << "wound the other way, axis " << axis;
    EXPECT_FLOAT_EQ((axis == 0   ? draws[0].positions[0].x
                     : axis == 1 ? draws[0].positions[0].y
                                 : draws[0].positions[0].z),
                    1.0f);
  }
}

TEST_F(QyDebugManagerTest, TheLensOfACameraWithoutANearPlaneHasNoLength) {
  // The counted pointer keeps the camera alive while the raw pointer below is used.
  QyNodePtr node(new QySgCameraNode);
  auto* camera = static_cast<QySgCameraNode*>(node.Get());
  // The lens length follows the near plane, so 0 collapses the lens and puts both caps at the same
  // z.
  camera->SetNearZ(0.0f);
  debug.DrawCameraModel(QyMatrix44(), camera, QyRGBA(0xFF204060u), QyRGBA(0xFF0000FFu), 2.0f, 0);
  const std::vector<Draw> draws = Draws();
  // Per pass: six faces, two reels and the lens, three draws a cylinder.
  ASSERT_EQ(draws.size(), 2u * (6u + 9u));
  // The lens is the last cylinder of the last pass, and a cylinder queues its two caps before its
  // side. Of 30 draws the caps are therefore 27 and 28.
  const Draw& lensBottom = draws[draws.size() - 3];
  const Draw& lensTop = draws[draws.size() - 2];
  EXPECT_FLOAT_EQ(lensBottom.positions[0].z, lensTop.positions[0].z);
  EXPECT_EQ(lensTop.colours[0], 0xFF0000FFu);
  EXPECT_EQ(draws[0].colours[0] >> 24, 32u) << "the first pass is faint";
}

TEST_F(QyDebugManagerTest, ASolidBoxDrawsTwelveTrianglesUnderItsMatrix) {
  QyMatrix44 matrix;
  matrix.m[3][0] = 5.0f;
  // The sizes are full extents about the origin: depth 6 puts corner 7 at z = 3.
  debug.DrawSolidBox(matrix, 2.0f, 4.0f, 6.0f, 2, 3, 7, 0, QyRGBA(0x80FFFFFFu));
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].positions.size(), 8u);
  EXPECT_EQ(draws[0].indices.size(), 36u);
  // The translation travels in the batch's matrix, and the vertices stay in the box's own space.
  EXPECT_FLOAT_EQ(draws[0].world.m[3][0], 5.0f);
  EXPECT_FLOAT_EQ(draws[0].positions[7].z, 3.0f);
  EXPECT_EQ(draws[0].word, 0x863C59u) << "0x841C61 with the four fields, blend and test on";
  // Every triangle is clockwise seen from outside (the front face of the
  // engine's left-handed space): (b - a) x (c - a) points away from the centre.
  for (std::uint32_t t = 0; t < 12; ++t) {
    // The box is centred on its own origin, so a corner serves as the outward direction. On the
    // face x = 1 a normal (k, 0, 0) gives k times 1, positive exactly when it points outwards.
    const QyVector3& a = draws[0].positions[draws[0].indices[t * 3]];
    EXPECT_GT(QyVector3::Dot(Normal(draws[0], t), a), 0.0f) << t;
  }
  // The matrix applies to this one call; neither manager keeps it for the next operation.
  EXPECT_FALSE(debug.IsWorldMatrixSet());
  EXPECT_FLOAT_EQ(prims.GetWorldMatrix().m[3][0], 0.0f);
}

// Two lines under the same matrix still make two draws. Setting `second` later must not move the
// lines already queued, so draw 1 keeps y = 1 while draw 2 has y = 2.
TEST_F(QyDebugManagerTest, EachOperationStartsABatchUnderTheMatrixOfItsTime) {
  QyMatrix44 first;
  first.m[3][1] = 1.0f;
  QyMatrix44 second;
  second.m[3][1] = 2.0f;
  debug.SetWorldMatrix(first);
  debug.DrawLine(QyVector3(), QyVector3(1.0f, 0.0f, 0.0f), QyRGBA(0xFFFFFFFFu));
  debug.DrawLine(QyVector3(), QyVector3(0.0f, 1.0f, 0.0f), QyRGBA(0xFFFFFFFFu));
  debug.SetWorldMatrix(second);
  // The free function is handed no manager, yet its line lands in the same queue under the current
  // matrix.
  QyDrawDebugLine(QyVector3(), QyVector3(0.0f, 0.0f, 1.0f), 0xFF0000FFu);
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_FLOAT_EQ(draws[1].world.m[3][1], 1.0f);
  EXPECT_FLOAT_EQ(draws[2].world.m[3][1], 2.0f);
  debug.ResetWorldMatrix();
  EXPECT_FALSE(debug.IsWorldMatrixSet());
}

TEST_F(QyDebugManagerTest, ScreenFillAndRectanglesCoverTheVirtualScreen) {
  // The fill spans 0 to 1000 both ways whatever the window's real size, and corner 2 is the one
  // opposite the origin.
  debug.DrawScreenFill(0x40000000u, 9);
  // The arguments are a corner and a size, so the far corner is 10 + 30 = 40 and 20 + 40 = 60.
  debug.DrawRect2D(10.0f, 20.0f, 30.0f, 40.0f, 0xFF0000FFu, 0xFFFF0000u, 10);
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].layer, 9u);
  EXPECT_FLOAT_EQ(draws[0].positions[2].x, 1000.0f);
  EXPECT_FLOAT_EQ(draws[0].positions[2].y, 1000.0f);
  EXPECT_EQ(draws[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 3, 0}));
  EXPECT_EQ(draws[1].type, QY_PRIMITIVE_TRIANGLESTRIP);
  // The two colours alternate along the strip's four vertices.
  EXPECT_EQ(draws[1].colours,
            (std::vector<std::uint32_t>{0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u}));
  EXPECT_FLOAT_EQ(draws[1].positions[3].x, 40.0f);
  EXPECT_FLOAT_EQ(draws[1].positions[3].y, 60.0f);
}

TEST_F(QyDebugManagerTest, MeridianSpheresTurnAboutYAndNeedAPositiveCount) {
  // The fourth argument counts the meridians in half a turn. Zero and negative counts must queue
  // nothing.
  debug.DrawMeridianSphere(0xFFFFFFFFu, QyVector3(0.0f, 1.0f, 0.0f), 1.0f, 0, 8);
  debug.DrawMeridianSphere(0xFFFFFFFFu, QyVector3(0.0f, 1.0f, 0.0f), 1.0f, -2, 8);
  EXPECT_TRUE(Draws().empty());
  debug.DrawMeridianSphere(0xFFFFFFFFu, QyVector3(0.0f, 1.0f, 0.0f), 1.0f, 2, 8);
  const std::vector<Draw> draws = Draws();
  // A count of 2 gives steps of π/2 around the full turn, so 4 circles, twice the count. They have
  // no axis line, unlike the single circles.
  EXPECT_EQ(draws.size(), 4u * 2u) << "0, π/2, π and 3π/2, two passes each";
  // The centre is carried by the matrix instead of being added to the points.
  EXPECT_FLOAT_EQ(draws[0].world.m[3][1], 1.0f);
  EXPECT_FALSE(debug.IsWorldMatrixSet());
}

// A range sphere is three discs about x, y and z outlined in the axis
// colours and a fourth facing the camera in 0x80808000, all of the radius
// and with the fills given: each an outline in two passes, then a spoke a
// segment from the inner circle (in the inner fill) to the outer one or the
// centre (in the fill).
TEST_F(QyDebugManagerTest, ARangeSphereDrawsAxisDiscsAndADiscFacingTheCamera) {
  // The fixture has no camera manager, so this test makes one; it must exist before the sphere is
  // drawn for the fourth disc to appear.
  QyCameraManager cameras;
  QyNodePtr camera(new QySgCameraNode);
  cameras.SetActiveCamera(static_cast<QySgCameraNode*>(camera.Get()));  // at the origin
  const QyVector3 centre(1.0f, 2.0f, 3.0f);
  const std::uint32_t outlines[4] = {0x7F7F0000u, 0x7F007F00u, 0x7F00007Fu, 0x80808000u};
  struct Case {
    bool innerFlag;
    float spokeEnd;  // the distance of each spoke's second end from the centre
  } cases[] = {{true, 2.0f}, {false, 0.0f}};
  // Both cases start their spokes at radius 2 × 0.5 = 1. The flag decides whether they end on the
  // outer circle at 2 or at the centre.
  for (const Case& c : cases) {
    prims.BeginWindow();
    debug.DrawRangeSphere(0x80FF0000u, 0x4000FF00u, centre, 2.0f, 0.5f, c.innerFlag, 8);
    const std::vector<Draw> draws = Draws();
    ASSERT_EQ(draws.size(), 4u * (2u + 8u)) << c.innerFlag;
    for (std::uint32_t disc = 0; disc < 4; ++disc) {
      // Each disc takes ten draws: disc 2 has its faint outline at 20, its full outline at 21 and
      // its spokes at 22 to 29.
      const Draw& faint = draws[disc * 10];
      const Draw& outline = draws[disc * 10 + 1];
      EXPECT_EQ(faint.type, QY_PRIM_LINESTRIP);
      // The faint pass replaces alpha by 16 instead of scaling it, so 0x7F and 0x80 both become
      // 0x10.
      EXPECT_EQ(faint.colours[0], (outlines[disc] & 0x00FFFFFFu) | 0x10000000u) << disc;
      EXPECT_EQ(outline.colours[0], outlines[disc]) << disc;
      ASSERT_EQ(outline.positions.size(), 9u) << disc;
      // The axis discs at the centre in world space; the facing one about
      // the origin under its matrix.
      const QyVector3 origin = disc < 3 ? centre : QyVector3();
      for (const QyVector3& point : outline.positions) {
        EXPECT_NEAR(QyVector3::Length(point - origin), 2.0f, 1e-5f) << disc;
        const float along[3] = {point.x - origin.x, point.y - origin.y, point.z - origin.z};
        // Points of the y disc share the centre's y. The facing disc lies in the xy plane of its
        // own matrix, so its z is the one that stays 0.
        EXPECT_NEAR(along[disc < 3 ? disc : 2], 0.0f, 1e-5f) << "in the plane across the axis, disc " << disc;
      }
      for (std::uint32_t spoke = 0; spoke < 8; ++spoke) {
        const Draw& line = draws[disc * 10 + 2 + spoke];
        ASSERT_EQ(line.positions.size(), 2u);
        EXPECT_EQ(line.colours[0], 0x4000FF00u) << disc;
        EXPECT_EQ(line.colours[1], 0x80FF0000u) << disc;
        EXPECT_NEAR(QyVector3::Length(line.positions[0] - origin), 1.0f, 1e-5f) << disc;
        EXPECT_NEAR(QyVector3::Length(line.positions[1] - origin), c.spokeEnd, 1e-5f) << disc;
      }
      // Only the facing disc is moved by its matrix, so its translation x is the centre's 1, while
      // the axis discs keep 0.
      EXPECT_FLOAT_EQ(outline.world.m[3][0], disc < 3 ? 0.0f : 1.0f) << disc;
    }
    // The facing disc's plane is across the view from the camera to the
    // centre: its matrix's z axis is that direction, its x and y across it.
    const QyMatrix44& facing = draws[31].world;
    // The camera is at the origin, so the centre itself, scaled to unit length, is the view
    // direction.
    const QyVector3 view = QyVector3::Scale(1.0f / QyVector3::Length(centre), centre);
    const QyVector3 rows[3] = {QyVector3(facing.m[0][0], facing.m[0][1], facing.m[0][2]),
                               QyVector3(facing.m[1][0], facing.m[1][1], facing.m[1][2]),
                               QyVector3(facing.m[2][0], facing.m[2][1], facing.m[2][2])};
    EXPECT_NEAR(QyVector3::Dot(rows[2], view), 1.0f, 1e-5f);
    EXPECT_NEAR(QyVector3::Dot(rows[0], view), 0.0f, 1e-5f);
    EXPECT_NEAR(QyVector3::Dot(rows[1], view), 0.0f, 1e-5f);
    // Unit rows keep the disc's size: radius 2 in its own space is radius 2 in the world.
    EXPECT_NEAR(QyVector3::Length(rows[0]), 1.0f, 1e-5f);
    EXPECT_NEAR(QyVector3::Length(rows[1]), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(facing.m[3][1], 2.0f);
    EXPECT_FLOAT_EQ(facing.m[3][2], 3.0f);
    EXPECT_FALSE(debug.IsWorldMatrixSet());
    EXPECT_FLOAT_EQ(prims.GetWorldMatrix().m[3][0], 0.0f);
  }

  // Transparent fills: the four outlines alone.
  prims.BeginWindow();
  // The colour bits are left set to show that alpha 0 is enough to drop the spokes.
  debug.DrawRangeSphere(0x00FF0000u, 0x0000FF00u, centre, 2.0f, 0.5f, true, 8);
  EXPECT_EQ(Draws().size(), 4u * 2u);
  // Without an active camera: the axis discs alone.
  cameras.SetActiveCamera(nullptr);
  prims.BeginWindow();
  debug.DrawRangeSphere(0x80FF0000u, 0x4000FF00u, centre, 2.0f, 0.5f, true, 8);
  // Three discs of ten draws, the facing one gone with the camera.
  EXPECT_EQ(Draws().size(), 3u * (2u + 8u));
}

// A light's debug drawing draws its range with the debug manager: an ambient
// light's discs of radius 0.2 about its position, filled as rings out to
// 1.2 times that, in the light's colour at half scale.
TEST_F(QyDebugManagerTest, ALightDrawsItsRangeAsDiscsAboutItsPosition) {
  // The position and colour are set on the definition before the instance is made from it.
  QyNodePtr definition(new QyDefLightNode);
  auto& def = static_cast<QyDefLightNode&>(*definition.Get());
  def.SetName("lamp");
  QyMatrix44 at;
  at.m[3][0] = 1.0f, at.m[3][1] = 2.0f, at.m[3][2] = 3.0f;
  def.SetMatrix(at);
  def.SetColour(0.5f, 1.0f, 1.5f, 1.0f);
  def.SetFlags(QY_LIGHTTYPE_AMBIENT);
  QyNodePtr made;
  def.CreateInstance(made, 0, nullptr, nullptr);
  auto* light = static_cast<QySgLightNode*>(made.Get());
  // The world matrix is updated first, then the light, and only then is it drawn, because the
  // discs are expected about the position taken from the definition.
  light->UpdateWorldMatrix();
  light->Update();
  light->DebugRender();
  const std::vector<Draw> draws = Draws();
  ASSERT_EQ(draws.size(), 3u * (2u + 16u)) << "no camera: the three axis discs of 16 segments";
  const QyVector3 centre(1.0f, 2.0f, 3.0f);
  for (std::uint32_t disc = 0; disc < 3; ++disc) {
    // A disc takes 18 draws here, two outline passes and 16 spokes, so the full outlines are draws
    // 1, 19 and 37.
    const Draw& outline = draws[disc * 18 + 1];
    EXPECT_EQ(outline.colours[0], QY_DEBUG_AXIS_COLOURS[disc]) << disc;
    ASSERT_EQ(outline.positions.size(), 17u);
    EXPECT_NEAR(QyVector3::Length(outline.positions[3] - centre), 0.2f, 1e-5f) << disc;
    const Draw& spoke = draws[disc * 18 + 2];
    // The channels 0.5, 1.0 and 1.5 times 128 give 64, 128 and 192, which is 40 80 C0, under alpha
    // 0x80. Both ends match as one colour serves for both fills.
    EXPECT_EQ(spoke.colours[0], 0x804080C0u) << disc;
    EXPECT_EQ(spoke.colours[1], 0x804080C0u) << disc;
    // The inner ratio is 1.2, above 1, so the "inner" circle lies outside the outline: 0.2 × 1.2 =
    // 0.24.
    EXPECT_NEAR(QyVector3::Length(spoke.positions[0] - centre), 0.24f, 1e-5f) << disc;
    EXPECT_NEAR(QyVector3::Length(spoke.positions[1] - centre), 0.2f, 1e-5f) << disc;
  }
  light->Detach();
  def.Detach();
}

// A line takes the material given, or the 3D debug material.
TEST_F(QyDebugManagerTest, ALineTakesItsMaterial) {
  QyNodePtr material(new QyDefMaterialNode);
  debug.DrawLine(QyVector3(), QyVector3(1.0f, 0.0f, 0.0f), QyRGBA(0xFF00FF00u), material.Get());
  debug.DrawLine(QyVector3(), QyVector3(0.0f, 1.0f, 0.0f), QyRGBA(0xFF00FF00u));
  // Each line has a batch of its own, so run 0 of each batch belongs to one line.
  ASSERT_EQ(prims.GetOpenBatchCount(), 2u);
  EXPECT_EQ(prims.GetOpenBatch(0).GetRun(0).m_pMaterial.Get(), material.Get());
  EXPECT_EQ(prims.GetOpenBatch(1).GetRun(0).m_pMaterial.Get(), debug.GetMaterial3D());
  const std::vector<Draw> draws = Draws();
  EXPECT_EQ(draws[0].type, QY_PRIM_LINELIST);
  EXPECT_EQ(draws[0].layer, 10u);
  // The single colour given goes to both ends.
  EXPECT_EQ(draws[0].colours, (std::vector<std::uint32_t>{0xFF00FF00u, 0xFF00FF00u}));
}

// One textured draw of a triangle with `material`; answers the temporary
// material the draw was queued with.
const QyDefMaterialNode* DrawTexturedTriangle(QyDebugManager& debug, QyPrimManager& prims,
                                              QyNodeBase* material) {
  // Static arrays outlive the call, so the data still exists when the caller inspects the queued
  // draw.
  static const QyVector3 points[3] = {QyVector3(), QyVector3(1.0f, 0.0f, 0.0f), QyVector3(0.0f, 1.0f, 0.0f)};
  static const std::uint32_t colours[3] = {1, 2, 3};
  static const float uvs[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  static const std::uint16_t indices[3] = {0, 1, 2};
  QyDebugManager::IndexedDraw draw;
  draw.material = material;
  draw.positions = points;
  draw.colours = colours;
  draw.texCoords = uvs;
  draw.indices = indices;
  draw.indexCount = draw.vertexCount = 3;
  draw.primitiveCount = 1;
  debug.DrawIndexedTextured(draw);
  // Null unless the queue holds exactly one batch, so this must be the first draw of a test. A
  // material of another class gives null as well, and callers assert on the result before using
  // it. The pointer returned holds no reference of its own.
  if (prims.GetOpenBatchCount() != 1u) return nullptr;
  return dynamic_cast<const QyDefMaterialNode*>(prims.GetOpenBatch(0).GetRun(0).m_pMaterial.Get());
}

TEST_F(QyDebugManagerTest, AnUntexturedMaterialGivesATemporaryMaterialWithoutStages) {
  QyNodePtr plain(new QyDefMaterialNode);
  const QyDefMaterialNode* temp = DrawTexturedTriangle(debug, prims, plain.Get());
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->GetStageCount(), 0u);
}

TEST_F(QyDebugManagerTest, ATexturedDrawKeepsTheMaterialsStateWordFirstStageAndKeyWord0) {
  QyNodePtr source(new QyDefMaterialNode);
  auto* material = static_cast<QyDefMaterialNode*>(source.Get());
  material->SetRenderStateWord(0x1234u);
  QyMaterialTextureStage first;
  first.m_uiFlags = 0x23u;
  material->AddStage(first);
  // The second stage is there to be left out: the temporary material must end up with one stage,
  // the first.
  material->AddStage(QyMaterialTextureStage{});
  // Effect code 4 in bits 1 to 11, as the loading screen's material has it.
  material->GetKey().m_auiWords[0] = 4u << 1;
  const QyDefMaterialNode* temp = DrawTexturedTriangle(debug, prims, material);
  ASSERT_NE(temp, nullptr);
  // The draw is queued with a separate object, not with the source material itself.
  EXPECT_NE(temp, material);
  EXPECT_EQ(temp->GetRenderStateWord(), 0x1234u);
  ASSERT_EQ(temp->GetStageCount(), 1u);
  EXPECT_EQ(temp->GetStage(0).m_uiFlags, 0x23u);
  EXPECT_EQ(temp->GetKey().m_auiWords[0], 4u << 1);
}

}  // namespace
