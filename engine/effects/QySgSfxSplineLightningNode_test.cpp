/*
 * Checks the spline lightning node from its stored definition through to the triangles it queues.
 * Most tests set fields on the shared definition, let `Make` create an instance from it, then call
 * `Update` and read the node's points, vertices, colours or timeline. Fields that size the arrays
 * or fill the colour table have to be set before `Make`. The render tests go one step further and
 * inspect the primitive manager's open batches. Frame delta, pause flag and open batches are
 * global state, so the fixture puts them back after each test.
 */
#include "engine/effects/QySgSfxSplineLightningNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/effects/QyDefSfxSplineLightningNode.h"
#include "engine/effects/QyEffectsTestHelpers.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// The plain cubic Bezier curve at t.
QyVector3 Bezier(const QyVector3 p[4], float t) {
  const float s = 1.0f - t;
  // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so the inner points
  // pull three times as hard as the ends.
  const float k[4] = {s * s * s, 3.0f * s * s * t, 3.0f * s * t * t, t * t * t};
  QyVector3 out;
  for (int i = 0; i < 4; ++i) out = out + QyVector3::Scale(k[i], p[i]);
  return out;
}

class QySgSfxSplineLightningNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    // Starts with no open batches, so the batch counts below cover only what the test itself
    // draws.
    QyPrimManager::Find()->BeginWindow();
    auto* made = new QyDefSfxSplineLightningNode;
    // The counted reference keeps the definition alive; the raw pointer beside it only saves a
    // cast when fields are set.
    definitionHold.Reset(made);
    definition = made;
  }
  void TearDown() override {
    QyPrimManager::Find()->BeginWindow();
    // Both values outlive the fixture: a delta or pause left over from the timeline test would
    // change how later tests step.
    QyFrameState::SetFrameDelta(0.0f);
    g_scenePaused = 0;
  }

  // The node lives as long as `slot` or another holder refers to it, so the returned pointer is
  // only borrowed. It is null when the slot is empty or holds another class.
  QySgSfxSplineLightningNode* Make(const char* name, QyNodePtr& slot) {
    definition->CreateInstance(slot, 0, name, nullptr);
    return dynamic_cast<QySgSfxSplineLightningNode*>(slot.Get());
  }
  // A transform node named `name` whose world position is `at`.
  QySgNode* Target(const char* name, QyNodePtr& slot, const QyVector3& at) {
    // Another lightning node serves as the target, because its class derives from the transform
    // node and so has a world matrix to place.
    QySgNode* node = Make(name, slot);
    QyMatrix44* placed = node->GetWorldMatrixForWrite();
    // The translation sits in the fourth row of the matrix.
    placed->m[3][0] = at.x;
    placed->m[3][1] = at.y;
    placed->m[3][2] = at.z;
    return node;
  }
  static void Step(QySgSfxSplineLightningNode* node, float delta) {
    // `Update` takes its time step from the global frame state, so the delta has to be set first.
    // It stays in force for later plain `Update` calls.
    QyFrameState::SetFrameDelta(delta);
    node->Update();
  }

  // Members are destroyed in reverse order: the node goes first, then the definition, and the
  // engine world only after both.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr definitionHold;
  QyDefSfxSplineLightningNode* definition = nullptr;
  QyNodePtr held;
};

TEST_F(QySgSfxSplineLightningNodeTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(QyDefSfxSplineLightningNode::StaticClassDesc()->GetClassId().m_uiInstanceSize, 368u);
  // Pairs of byte offset and value. The end colour's offset + 8 is its third float, blue.
  const std::vector<StoredWord> words = {
      {QyDefSfxSplineLightningNode::STORED_NUM_SEGMENTS, 12},
      {QyDefSfxSplineLightningNode::STORED_END_COLOUR + 8, StoredFloat(0.25f)},
      {QyDefSfxSplineLightningNode::STORED_PINCH, StoredFloat(-0.5f)},
      {QyDefSfxSplineLightningNode::STORED_STRIKE_DELAY_RANDOM, StoredFloat(3.0f)},
  };
  // Target names lie four bytes apart, so + 12 is the fourth name. The second is left out on
  // purpose and must come back empty.
  const std::vector<StoredText> texts = {{QyDefSfxSplineLightningNode::STORED_TARGET0, "Left"},
                                         {QyDefSfxSplineLightningNode::STORED_TARGET0 + 12, "Right"}};
  auto* stored = new QyDefSfxSplineLightningNode;
  QyNodePtr hold(stored);
  ASSERT_TRUE(DecodeStoredParticleDef(*stored, StoredParticleDef(368, words, texts)));
  EXPECT_EQ(stored->m_uiNumSegments, 12u);
  EXPECT_EQ(stored->m_EndColour.b, 0.25f);
  EXPECT_EQ(stored->m_fPinch, -0.5f);
  EXPECT_EQ(stored->m_fStrikeDelayRandom, 3.0f);
  EXPECT_STREQ(stored->m_strTargets[0].GetText(), "Left");
  EXPECT_TRUE(stored->m_strTargets[1].IsEmpty());
  EXPECT_STREQ(stored->m_strTargets[3].GetText(), "Right");

  auto* shortOne = new QyDefSfxSplineLightningNode;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(368, words);
  // Four bytes short of the full size, the block is refused as a whole: the segment count keeps
  // its default of 64 although the words ask for 12.
  block.resize(364);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  EXPECT_EQ(shortOne->m_uiNumSegments, 64u);
}

TEST_F(QySgSfxSplineLightningNodeTest, SegmentsSizeTheArcWithinOneChunk) {
  struct Case {
    std::uint32_t segments, points;
  };
  // The arc has segments + 1 points, held between 2 and 5000. Zero segments still give the 2
  // points a ribbon needs, and the largest 32-bit count, where + 1 would wrap to 0, gives 5000.
  for (const Case c : {Case{64, 65}, Case{1, 2}, Case{0, 2}, Case{4999, 5000}, Case{0xFFFFFFFFu, 5000}}) {
    definition->m_uiNumSegments = c.segments;
    definition->m_fStrikeLength = -1.0f;
    QySgSfxSplineLightningNode* node = Make("Arc", held);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Points().size(), c.points) << c.segments;
    EXPECT_EQ(node->Vertices().size(), 2u * c.points) << c.segments;
    // Moves one end away so that the arc has a length to draw.
    node->SetControlPoint(3, QyVector3(5.0f, 0.0f, 0.0f));
    node->Update();
    node->Render();
    QyPrimManager* prims = QyPrimManager::Find();
    ASSERT_EQ(prims->GetOpenBatchCount(), 1u) << c.segments;
    EXPECT_EQ(prims->GetOpenBatch(0).GetLayer(), 3u);
    // Two vertices per point form one triangle strip, which has two triangles fewer than vertices:
    // 65 points give 130 vertices and 128 triangles.
    EXPECT_EQ(prims->GetOpenBatch(0).GetPrimitiveCount(), 2 * c.points - 2) << c.segments;
    prims->BeginWindow();
  }
}

// Without drift (or without jitter) the arc is the plain curve through the
// control points; found transform targets set them, other nodes do not.
TEST_F(QySgSfxSplineLightningNodeTest, TheArcFollowsTheCurveThroughItsTargets) {
  QyNodePtr left, right, plain;
  Target("Left", left, QyVector3(-4.0f, 2.0f, 0.0f));
  Target("Right", right, QyVector3(4.0f, 2.0f, 0.0f));
  // A plain scene node named as the second target is not a transform node.
  auto* other = new QySgNode;
  plain.Reset(other);
  other->SetName("Middle");
  // On the effect manager's list the plain node can be looked up by name, so the null target below
  // comes from its class.
  QySfxManager::Find()->AppendSgNode(other);
  definition->m_uiNumSegments = 8;
  // Each pass sets one of drift and jitter to 0 and the other to 1, showing that either zero alone
  // keeps the points on the curve.
  for (const float drift : {0.0f, 1.0f}) {
    definition->m_fDrift = drift;
    definition->m_fJitter = drift == 0.0f ? 1.0f : 0.0f;
    QySgSfxSplineLightningNode* node = Make("Arc", held);
    node->m_strTargets[0] = "Left";
    node->m_strTargets[1] = "Middle";
    node->m_strTargets[3] = "Right";
    node->Update();
    EXPECT_NE(node->GetTarget(0), nullptr);
    EXPECT_EQ(node->GetTarget(1), nullptr) << "not a transform node";
    const QyVector3 p[4] = {QyVector3(-4.0f, 2.0f, 0.0f), QyVector3(), QyVector3(),
                            QyVector3(4.0f, 2.0f, 0.0f)};
    for (std::size_t u = 0; u < node->Points().size(); ++u) {
      const float t = static_cast<float>(u) / 8.0f;
      EXPECT_LT(PointDistance(node->Points()[u], Bezier(p, t)), 1e-5f) << "drift " << drift << " point " << u;
    }
    // Only the end points have height, so the middle lies at 1/8 x 2 + 1/8 x 2 = 0.5.
    EXPECT_NEAR(node->Points()[4].y, 0.5f, 1e-5f) << "bent towards the origin";
  }
  QySfxManager::Find()->RemoveSgNode(other);
}

TEST_F(QySgSfxSplineLightningNodeTest, ColoursRunFromTheEndsToTheMiddle) {
  definition->m_uiNumSegments = 4;
  definition->m_StartColour = QyfRGBA(1.0f, 0.5f, 0.0f, 1.0f);
  definition->m_EndColour = QyfRGBA(0.0f, 0.0f, 1.0f, 3.0f);
  QySgSfxSplineLightningNode* node = Make("Arc", held);
  const std::vector<std::uint32_t>& colours = node->Colours();
  ASSERT_EQ(colours.size(), 5u);
  // A channel of 1.0 becomes 0x80 and 0.5 becomes 0x40, which leaves room up to 0xFF for values
  // brighter than 1.
  EXPECT_EQ(colours[0], 0x80804000u) << "start colour at both ends, blue lowest";
  EXPECT_EQ(colours[4], 0x80804000u);
  EXPECT_EQ(colours[2], 0xFF000080u) << "end colour in the middle, alpha clamped";
  // Halfway between the two colours, alpha is (1 + 3) / 2 = 2, which clamps to 0xFF. Mixing
  // therefore comes before clamping; two clamped bytes would average to about 0xBF.
  EXPECT_EQ(colours[1], 0xFF402040u);
}

TEST_F(QySgSfxSplineLightningNodeTest, PinchNarrowsTheMiddle) {
  definition->m_uiNumSegments = 4;
  definition->m_fDrift = 0.0f;
  definition->m_fThickness = 0.5f;
  for (const float pinch : {0.0f, -0.5f}) {
    definition->m_fPinch = pinch;
    QySgSfxSplineLightningNode* node = Make("Arc", held);
    node->SetControlPoint(0, QyVector3(-2.0f, 0.0f, 5.0f));
    node->SetControlPoint(1, QyVector3(-1.0f, 0.0f, 5.0f));
    node->SetControlPoint(2, QyVector3(1.0f, 0.0f, 5.0f));
    node->SetControlPoint(3, QyVector3(2.0f, 0.0f, 5.0f));
    // Samples the points from the control points just set; `BuildRibbon` widens those points.
    node->Update();
    node->BuildRibbon(QyVector3(0.0f, 0.0f, -1.0e4f));  // far: every side is across
    const std::vector<QyVector3>& v = node->Vertices();
    EXPECT_NEAR(PointDistance(v[0], v[1]), 1.0f, 1e-5f) << pinch;
    // Vertices 2u and 2u + 1 are the two sides of point u, so 4 and 5 belong to the middle of five
    // points. Thickness counts to each side: 2 x 0.5 = 1 unpinched, and 2 x (0.5 - 0.5) = 0 with a
    // pinch of -0.5.
    EXPECT_NEAR(PointDistance(v[4], v[5]), pinch == 0.0f ? 1.0f : 0.0f, 1e-5f) << pinch;
    EXPECT_NEAR(PointDistance(v[8], v[9]), 1.0f, 1e-5f) << pinch;
  }
}

TEST_F(QySgSfxSplineLightningNodeTest, TheStrikeTimelineRepeatsByItself) {
  // The steps below are multiples of a quarter, which floats hold exactly, so the clock can be
  // compared for equality.
  definition->m_fStrikeLength = 1.0f;
  definition->m_uiStrikeFade = 1;
  definition->m_fStrikeDelay = 0.5f;
  QySgSfxSplineLightningNode* node = Make("Arc", held);
  EXPECT_EQ(node->GetBrightness(), 1.0f);
  Step(node, 0.5f);
  EXPECT_FLOAT_EQ(node->GetBrightness(), 0.5f) << "faded halfway";
  // A fresh node's delay is 0: the next strike begins as the first ends.
  Step(node, 0.5f);
  EXPECT_EQ(node->GetBrightness(), 0.0f) << "the strike is over";
  EXPECT_EQ(node->GetTime(), 0.0f) << "a new strike begins";
  // The delay is taken over when a strike restarts, so the definition's 0.5 first counts after the
  // second strike.
  EXPECT_EQ(node->GetDelay(), 0.5f);
  Step(node, 0.25f);
  EXPECT_FLOAT_EQ(node->GetBrightness(), 0.75f);
  Step(node, 0.75f);
  EXPECT_EQ(node->GetBrightness(), 0.0f);
  Step(node, 0.25f);
  EXPECT_EQ(node->GetBrightness(), 0.0f) << "dark through the delay";
  EXPECT_EQ(node->GetTime(), 1.25f);
  // The clock reaches 1.25 + 0.25 = 1.5, the length of 1 plus the delay of 0.5, and wraps to 0.
  Step(node, 0.25f);
  EXPECT_EQ(node->GetTime(), 0.0f) << "the next strike after length + delay";

  // A negative length: full brightness and a clock that stands.
  definition->m_fStrikeLength = -1.0f;
  QySgSfxSplineLightningNode* steady = Make("Steady", held);
  Step(steady, 2.0f);
  EXPECT_EQ(steady->GetBrightness(), 1.0f);
  EXPECT_EQ(steady->GetTime(), 0.0f);
  // Paused: nothing moves.
  definition->m_fStrikeLength = 1.0f;
  // A copy, since `Points` returns a reference to the array that `Update` writes.
  const std::vector<QyVector3> before = steady->Points();
  g_scenePaused = 1;
  Step(steady, 0.5f);
  EXPECT_EQ(steady->GetTime(), 0.0f);
  EXPECT_EQ(steady->Points()[10].x, before[10].x);
}

TEST_F(QySgSfxSplineLightningNodeTest, RenderUsesTheLightningMaterialAndTheBrightness) {
  definition->m_uiNumSegments = 2;
  definition->m_fStrikeLength = 1.0f;
  definition->m_uiStrikeFade = 1;
  QySgSfxSplineLightningNode* node = Make("Arc", held);
  node->SetControlPoint(3, QyVector3(5.0f, 0.0f, 0.0f));
  Step(node, 0.5f);
  node->Render();
  QyPrimManager* prims = QyPrimManager::Find();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  const QyPrimBatch& batch = prims->GetOpenBatch(0);
  const QyNodePtr lightning = QyMaterialManagerBase::Find()->FindDefByName(QySfxManager::LIGHTNING_MATERIAL);
  ASSERT_TRUE(lightning);
  EXPECT_EQ(batch.GetRun(0).m_pMaterial.Get(), lightning.Get());
  // The fallback material is looked up for drawing only; the definition's own slot stays empty.
  EXPECT_FALSE(definition->GetMaterial()) << "the choice is not stored";
  const std::uint32_t* colours = batch.GetChunk()->Colours();
  // Half a strike of length 1 leaves brightness 0.5, and 0x80 x 0.5 = 0x40 in all four bytes,
  // alpha included.
  EXPECT_EQ(colours[0], 0x40404040u) << "0x80 bytes at half brightness";
  // Two segments give three points and six vertices, so index 5 is the last one.
  EXPECT_EQ(colours[5], 0x40404040u);
}

// A target the scene lets go stays valid while the arc holds it; a reset
// lets it go.
TEST_F(QySgSfxSplineLightningNodeTest, TargetsAreHeldUntilReset) {
  QyNodePtr left;
  QySgNode* target = Target("Left", left, QyVector3(-4.0f, 0.0f, 0.0f));
  QySgSfxSplineLightningNode* node = Make("Arc", held);
  node->m_strTargets[0] = "Left";
  node->Update();
  ASSERT_EQ(node->GetTarget(0), target);
  // Off the scene's lists and without the test's own reference, the target is kept by the arc's
  // counted reference, and the next `Update` still reads its position.
  target->Detach();
  left.Release();
  node->Update();
  node->Render();
  EXPECT_EQ(node->GetControlPoint(0).x, -4.0f);
  // After this `target` may point at a destroyed node, so it is not used again.
  node->Reset();
  EXPECT_EQ(node->GetTarget(0), nullptr);
  node->Update();
  EXPECT_EQ(node->GetTarget(0), nullptr) << "no longer found by name";
  EXPECT_EQ(node->GetControlPoint(0).x, -4.0f) << "the control point keeps its value";
}

}  // namespace
