/*
 * Tests the arc cylinder's geometry, drawing and stored definition on the CPU side, without
 * reading pixels. The fixture builds one node from one definition; a test changes the definition
 * or hangs children under the node, then calls Update and compares rings with spine points. Update
 * must run before geometry is read or rendered, because the spine and rings are rebuilt there from
 * the definition's current values.
 */
#include "engine/effects/QySgSfxArcCylinderNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/effects/QyDefSfxArcCylinderNode.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyEffectsTestHelpers.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The members are destroyed in reverse order, so the children and the node go before their
// definitions, and those before the world and the reporter.
class QySgSfxArcCylinderNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    QyPrimManager::Find()->BeginWindow();
    auto* made = new QyDefSfxArcCylinderNode;
    definitionHold.Reset(made);
    definition = made;
    made->CreateInstance(held, 0, "Arc", nullptr);
    // If the instance has another class, `arc` stays null, which is why each test that uses it
    // asserts on it first.
    arc = dynamic_cast<QySgSfxArcCylinderNode*>(held.Get());
    if (arc) arc->PostCreate();
  }
  void TearDown() override { QyPrimManager::Find()->BeginWindow(); }

  /// A child of the arc at local translation `at`.
  void AddChild(QyNodePtr& slot, const QyVector3& at) {
    // One definition, made on first use, serves all the children. The arc needs only their local
    // translations, so a lightning node does as a plain marker.
    if (!markDefinition) markDefinition.Reset(new QyDefSfxLightningNode);
    static_cast<QyDefNode*>(markDefinition.Get())->CreateInstance(slot, 0, "Control", arc);
    QyMatrix44* local = static_cast<QySgNode*>(slot.Get())->GetLocalMatrixForWrite();
    local->m[3][0] = at.x;
    local->m[3][1] = at.y;
    local->m[3][2] = at.z;
  }
  /// The radius of arc `a` at spine point `u`.
  float Radius(std::uint32_t a, std::uint32_t u) const {
    // `u` must be below 20, since the vectors are indexed without a check; `a` wraps at 8 inside
    // GetArc.
    return PointDistance(arc->GetArc(a)[u], arc->GetSpine()[u]);
  }

  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr definitionHold;
  QyDefSfxArcCylinderNode* definition = nullptr;
  QyNodePtr held;
  QySgSfxArcCylinderNode* arc = nullptr;
  QyNodePtr markDefinition;
  QyNodePtr children[4];
};

TEST_F(QySgSfxArcCylinderNodeTest, WithoutChildrenTheTubeStandsOnTheYAxis) {
  ASSERT_NE(arc, nullptr);
  definition->m_fPinch = 0.0f;
  definition->m_fRadius = 2.0f;
  arc->Update();
  ASSERT_EQ(arc->GetSpine().size(), 20u);
  EXPECT_EQ(PointDistance(arc->GetSpine().front(), QyVector3(0, 0, 0)), 0.0f);
  EXPECT_LT(PointDistance(arc->GetSpine().back(), QyVector3(0, 15, 0)), 1e-5f);
  for (std::uint32_t u = 0; u < 20; ++u) {
    EXPECT_NEAR(arc->GetSpine()[u].x, 0.0f, 1e-6f);
    for (std::uint32_t a = 0; a < 8; a += 2) EXPECT_NEAR(Radius(a, u), 2.0f, 1e-5f) << a << " " << u;
    // Odd arcs lie on the diagonals, where both axes are scaled by 0.708 instead of the exact
    // 0.7071. With radius 2 that gives 2 x 0.708 x 1.41421 = 2.0025, so the ring is very slightly
    // off round and the even arcs' tolerance would not fit.
    for (std::uint32_t a = 1; a < 8; a += 2)
      EXPECT_NEAR(Radius(a, u), 2.0f * 0.708f * std::sqrt(2.0f), 1e-4f);
  }
  // Along +y with the world x axis: A = (0, 0, -1), B = (-1, 0, 0).
  EXPECT_LT(PointDistance(arc->GetArc(0)[5], arc->GetSpine()[5] + QyVector3(-2, 0, 0)), 1e-5f);
  EXPECT_LT(PointDistance(arc->GetArc(2)[5], arc->GetSpine()[5] + QyVector3(0, 0, -2)), 1e-5f);
}

TEST_F(QySgSfxArcCylinderNodeTest, PinchNarrowsOrWidensTheMiddle) {
  ASSERT_NE(arc, nullptr);
  struct Case {
    float pinch, middle;
  };
  // The 20 points sit at t = u / 19, so none falls on t = 0.5. Points 9 and 10 are equally far
  // from it and share sin(9 pi / 19) = 0.9966.
  const float nearHalf = std::sin(std::numbers::pi_v<float> * 9.0f / 19.0f);
  for (const Case c : {Case{1.0f, 1.0f - nearHalf}, Case{0.0f, 1.0f}, Case{-1.0f, 1.0f + nearHalf}}) {
    definition->m_fPinch = c.pinch;
    arc->Update();
    EXPECT_NEAR(Radius(0, 9), c.middle, 1e-4f) << c.pinch;
    EXPECT_NEAR(Radius(0, 10), c.middle, 1e-4f) << c.pinch;
    EXPECT_NEAR(Radius(0, 0), 1.0f, 1e-5f) << "the ends keep the radius";
  }
  // Full pinch leaves 1 - 0.9966 = 0.0034 of the unit radius at the middle points, so the drawn
  // tube narrows there without quite closing.
  definition->m_fPinch = 1.0f;
  arc->Update();
  EXPECT_LT(Radius(0, 9), 0.004f);
}

TEST_F(QySgSfxArcCylinderNodeTest, ChildrenBendTheCurveAndATangentAlongXCollapsesTheRing) {
  ASSERT_NE(arc, nullptr);
  AddChild(children[0], QyVector3(0, 0, 0));
  AddChild(children[1], QyVector3(1, 0, 0));
  AddChild(children[2], QyVector3(2, 0, 0));
  AddChild(children[3], QyVector3(3, 0, 0));
  arc->Update();
  EXPECT_LT(PointDistance(arc->GetSpine().back(), QyVector3(3, 0, 0)), 1e-5f);
  // The ring's axes come from a cross product with the world x axis, which is zero for a tangent
  // along x. Pinch is not the cause: at its default of 1 it would still leave 1 - sin(4 pi / 19) =
  // 0.39 here.
  for (std::uint32_t a = 0; a < 8; ++a) EXPECT_EQ(Radius(a, 4), 0.0f) << "degenerate ring on the spine";
  // Three children: the fourth control point keeps its last place.
  children[3].DetachAndRelease();
  // Child 2 moves in the same step, to show that the remaining children are still read while the
  // fourth control point is left alone.
  QyMatrix44* moved = static_cast<QySgNode*>(children[2].Get())->GetLocalMatrixForWrite();
  moved->m[3][1] = 4.0f;
  arc->Update();
  EXPECT_EQ(PointDistance(arc->GetControlPoints()[2], QyVector3(2, 4, 0)), 0.0f);
  EXPECT_EQ(PointDistance(arc->GetControlPoints()[3], QyVector3(3, 0, 0)), 0.0f);
}

TEST_F(QySgSfxArcCylinderNodeTest, RenderDrawsEightStripsInTheNodesSpaceAndColour) {
  ASSERT_NE(arc, nullptr);
  definition->m_Colour = QyfRGBA(0.5f, 1.0f, 0.25f, 1.0f);
  arc->GetRenderParams().m_ColourMul = QyVector4(2.0f, 1.0f, 1.0f, 1.0f);
  arc->GetRenderParams().m_ColourAdd = QyVector4(0.0f, 0.0f, 0.25f, 0.0f);
  // Red is 0.5 x 2 = 1.0, or 0x80; green and alpha are 1.0, also 0x80; blue is 0.25 x 1 + 0.25 =
  // 0.5, or 0x40. Alpha takes the highest byte and blue the lowest.
  EXPECT_EQ(arc->PackedColour(), 0x80808040u);
  arc->GetWorldMatrixForWrite()->m[3][0] = 7.0f;
  arc->Update();
  arc->Render();
  QyPrimManager* prims = QyPrimManager::Find();
  std::uint32_t vertices = 0;
  // The strips may share a batch or be spread over several, so the vertices are summed and the
  // layer, matrix and material are checked on each batch.
  for (std::uint32_t b = 0; b < prims->GetOpenBatchCount(); ++b) {
    const QyPrimBatch& batch = prims->GetOpenBatch(b);
    EXPECT_EQ(batch.GetLayer(), 3u);
    EXPECT_EQ(batch.GetWorldMatrix().m[3][0], 7.0f);
    for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
      EXPECT_EQ(batch.GetRun(r).m_pMaterial.Get(), prims->GetDebugMaterial3D());
    }
    vertices += batch.GetChunk()->GetVerticesUsed();
    EXPECT_EQ(batch.GetChunk()->Colours()[0], 0x80808040u);
  }
  EXPECT_EQ(vertices, 8u * 40u) << "eight strips of 40 vertices";
  // Render sets the manager's shared world matrix for its own strips and must put it back, or
  // later primitives would be shifted by 7 along x.
  EXPECT_EQ(prims->GetWorldMatrix().m[3][0], 0.0f) << "the shared matrix is reset";
}

TEST_F(QySgSfxArcCylinderNodeTest, StoredDefinitionsDecodeAndShortBlocksAreRefused) {
  // 396 bytes is the smallest block accepted. One byte less still loads and fixes up, but
  // LoadStoredFields returns false and the fields keep their defaults of 1.
  for (const std::uint32_t size : {396u, 395u}) {
    StoredBlockWriter writer;
    writer.U32(size - 4, 0);
    writer.U32(QyDefSfxArcCylinderNode::STORED_COLOUR + 4, std::bit_cast<std::uint32_t>(0.5f));
    writer.U32(QyDefSfxArcCylinderNode::STORED_RADIUS, std::bit_cast<std::uint32_t>(3.0f));
    writer.U32(QyDefSfxArcCylinderNode::STORED_PINCH, std::bit_cast<std::uint32_t>(-1.0f));
    auto* stored = new QyDefSfxArcCylinderNode;
    ASSERT_TRUE(stored->LoadStoredBlock(writer.Finish()));
    QyNodePtr hold(stored);
    ASSERT_TRUE(stored->FixupPointers());
    const bool whole = size == 396u;
    EXPECT_EQ(stored->LoadStoredFields(), whole);
    EXPECT_EQ(stored->m_Colour.g, whole ? 0.5f : 1.0f);
    EXPECT_EQ(stored->m_fRadius, whole ? 3.0f : 1.0f);
    EXPECT_EQ(stored->m_fPinch, whole ? -1.0f : 1.0f);
  }
}

}  // namespace
