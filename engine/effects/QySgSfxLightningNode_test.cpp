/*
 * Checks the bolt's geometry and colours on their own, then the node that times and draws it, then
 * nodes that trigger each other. The bolt tests need no engine world; the node tests share a
 * fixture that starts one, owns a definition and restores the global frame delta and pause flag
 * afterwards. Time moves only through `Step`, which sets the frame delta and updates the node.
 * Drawing is checked by reading back the strips that `Render` left in the primitive manager, and
 * lifetimes by counting live bolts.
 */
#include "engine/effects/QySgSfxLightningNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/common/QyRand.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/effects/QyDefSfxLightningNode.h"
#include "engine/effects/QyEffectsTestHelpers.h"
#include "engine/effects/QySfxLightningBolt.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/StoredBlockWriter.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

/// What one strip added to the primitive manager holds.
struct LightningStrip {
  // Taken from the batch, while the material and the primitive count come from the run inside it.
  std::uint32_t layer = 0;
  QyNodeBase* material = nullptr;
  std::uint32_t primitives = 0;
  std::vector<std::uint32_t> colours;
};

/// The strips added since the last call (the reservation's chunk memory).
std::vector<LightningStrip> TakeStrips() {
  QyPrimManager* prims = QyPrimManager::Find();
  std::vector<LightningStrip> strips;
  for (std::uint32_t b = 0; b < prims->GetOpenBatchCount(); ++b) {
    const QyPrimBatch& batch = prims->GetOpenBatch(b);
    // Runs of one batch lie one after another in its chunk, so the offset starts again at 0 for
    // each batch and grows by each run's vertices.
    std::uint32_t first = 0;
    for (std::uint32_t r = 0; r < batch.GetRunCount(); ++r) {
      LightningStrip strip{
          batch.GetLayer(), batch.GetRun(r).m_pMaterial.Get(), batch.GetRun(r).m_usPrimitiveCount, {}};
      // A strip of n triangles has n + 2 vertices.
      const std::uint32_t vertices = strip.primitives + 2;
      const std::uint32_t* colours = batch.GetChunk()->Colours();
      strip.colours.assign(colours + first, colours + first + vertices);
      first += vertices;
      strips.push_back(strip);
    }
  }
  // Empties the open batches, so the next call sees only what is drawn from here on.
  prims->BeginWindow();
  return strips;
}

// --- The bolt -----------------------------------------------------------------------------------

TEST(QySfxLightningBoltTest, PointCountsFollowTheLevelsUpToSeven) {
  struct Case {
    std::uint32_t iterations, points;
  };
  // Each level splits a segment in three, giving 3^n + 1 points: 3 levels make 27 segments and 28
  // points, 7 make 2188. Higher counts stop at 7, which keeps the largest input from asking for a
  // huge buffer.
  for (const Case c :
       {Case{0, 2}, Case{1, 4}, Case{3, 28}, Case{7, 2188}, Case{9, 2188}, Case{0xFFFFFFFFu, 2188}}) {
    QySfxLightningBolt bolt;
    bolt.Init(c.iterations);
    EXPECT_EQ(bolt.GetPointCount(), c.points) << c.iterations;
    // Two ribbon vertices, one on each side, for every point, but one colour per point.
    EXPECT_EQ(bolt.Vertices().size(), 2u * c.points);
    EXPECT_EQ(bolt.Colours().size(), c.points);
    EXPECT_EQ(bolt.Colours().back(), 0x80808080u);
    // The second call must not resize a bolt already in use.
    bolt.Init(1);
    EXPECT_EQ(bolt.GetPointCount(), c.points) << "initialised once";
  }
}

TEST(QySfxLightningBoltTest, WithoutDriftOrJitterTheBoltIsTheStraightLine) {
  QySfxLightningBolt bolt;
  bolt.Init(3);
  bolt.SetJitter(0.0f);
  bolt.Generate(QyVector3(0, 0, 0), QyVector3(27, 0, 0), 0.0f);
  // Each level cuts its segments at 0.34 and 0.66, so the points are not
  // evenly spaced, but they stay on the line in order.
  EXPECT_EQ(bolt.Points()[0].x, 0.0f);
  EXPECT_EQ(bolt.Points()[27].x, 27.0f);
  // Nine of the 27 segments belong to the first third, so point 9 is the first cut of the top
  // level: 27 x 0.34 = 9.18.
  EXPECT_NEAR(bolt.Points()[9].x, 27.0f * 0.34f, 1e-4f);
  // Strictly rising x shows that the cuts are stored in order along the line and none coincide.
  for (std::uint32_t i = 1; i < 28; ++i) {
    EXPECT_GT(bolt.Points()[i].x, bolt.Points()[i - 1].x) << i;
    EXPECT_EQ(bolt.JitteredPoints()[i].y, 0.0f);
    EXPECT_EQ(bolt.JitteredPoints()[i].z, 0.0f);
  }
  // Drift moves the inner points by at most drift / 3^level per level, the
  // ends never; jitter moves every drawn point by at most its amplitude.
  bolt.SetJitter(0.5f);
  bolt.Generate(QyVector3(0, 0, 0), QyVector3(27, 0, 0), 3.0f);
  EXPECT_EQ(bolt.Points().front().x, 0.0f);
  EXPECT_EQ(bolt.Points().back().x, 27.0f);
  float largest = 0.0f;
  for (std::uint32_t i = 0; i < 28; ++i) {
    largest = std::max(largest, std::abs(bolt.Points()[i].y));
    // The jittered copy is compared with the undisturbed point, as jitter must not build up in the
    // path itself. The small extra allows for rounding.
    EXPECT_LE(std::abs(bolt.JitteredPoints()[i].y - bolt.Points()[i].y), 0.5f + 1e-5f);
  }
  // Guards the limit below, which a drift that did nothing would also meet.
  EXPECT_GT(largest, 0.0f);
  // Three levels add at most 3, 3/3 and 3/9, about 4.33 together.
  EXPECT_LE(largest, 3.0f + 1.0f + 1.0f / 3.0f + 1e-4f);
}

TEST(QySfxLightningBoltTest, ColoursPackBlueLowAndHalveTheFirstEntry) {
  struct Case {
    QyfRGBA colour;
    std::uint32_t packed;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 1.0 packs to 0x80 and 2.0 or more saturates at 0xFF; negative and NaN channels become 0. The
  // bytes from high to low are alpha, red, green, blue.
  for (const Case& c : {Case{{1, 1, 1, 1}, 0x80808080u}, Case{{0, 0, 1, 0}, 0x00000080u},
                        Case{{2, 2.5f, -1, 0}, 0x00FFFF00u}, Case{{nan, 3.0f, 0, 1}, 0x8000FF00u}}) {
    // With equal start and end colours the blend has nothing to change, so mirroring must make no
    // difference.
    for (const bool mirror : {false, true}) {
      QySfxLightningBolt bolt;
      bolt.Init(3);
      bolt.BuildColours(c.colour, c.colour, mirror);
      // Shifting the whole word halves four bytes at once, and the mask drops the bit that each
      // byte would pass to its lower neighbour: 0x00FFFF00 becomes 0x007F7F00.
      EXPECT_EQ(bolt.Colours()[0], (c.packed >> 1) & 0x7F7F7F7Fu);
      for (std::uint32_t i = 1; i < 28; ++i) EXPECT_EQ(bolt.Colours()[i], c.packed) << i << " " << mirror;
    }
  }
  // Mirrored over four entries (step 1/4): start, half, end, then back half.
  QySfxLightningBolt bolt;
  bolt.Init(1);
  bolt.BuildColours(QyfRGBA(1, 0, 0, 1), QyfRGBA(0, 0, 1, 1), true);
  // Entry 1 is half red and half blue (0x40 each), entry 2 is pure blue, and entry 3 repeats entry
  // 1. Entry 0 is red at half strength, alpha included.
  EXPECT_EQ(bolt.Colours(), (std::vector<std::uint32_t>{0x40400000u, 0x80400040u, 0x80000080u, 0x80400040u}));
  bolt.BuildColours(QyfRGBA(1, 0, 0, 1), QyfRGBA(0, 0, 1, 1), false);
  // The step is 1/4 here as well, so entry 3 is still a quarter red (0x20) and the end colour
  // itself is not reached.
  EXPECT_EQ(bolt.Colours(), (std::vector<std::uint32_t>{0x40400000u, 0x80600020u, 0x80400040u, 0x80200060u}));
}

TEST(QySfxLightningBoltTest, RibbonMitresGentleBendsAndKeepsFoldsPlain) {
  struct Case {
    const char* name;
    QyVector3 third;
    float width;
  };
  // The camera looks down the z axis from far away; the bolt turns at the
  // origin, coming from (-1, 0, 0).
  for (const Case& c :
       {Case{"straight", {1, 0, 0}, 2.0f}, Case{"right angle", {0, 1, 0}, 2.0f * std::sqrt(2.0f)},
        Case{"gentle limit", {-0.34f, 0.94f, 0}, 3.0f}, Case{"fold", {-1, 0.05f, 0}, 2.0f}}) {
    QySfxLightningBolt bolt;
    bolt.Init(1);
    bolt.SetThickness(2.0f);
    // Written straight into the drawn points, since `Generate` could not produce these exact
    // angles. One iteration means exactly four points.
    bolt.JitteredPoints() = {{-1, 0, 0}, {0, 0, 0}, c.third, {5, 5, 0}};
    QyMatrix44 camera;
    camera.m[3][2] = 1000.0f;
    bolt.BuildGeometry(camera);
    // Vertices 2 and 3 are the pair of point 1, which lies at the origin, so their distance from
    // zero is the half width at the bend.
    EXPECT_NEAR(PointDistance(bolt.Vertices()[2], QyVector3::Zero), c.width, 2e-3f) << c.name;
    EXPECT_NEAR(PointDistance(bolt.Vertices()[3], QyVector3::Zero), c.width, 2e-3f) << c.name;
    // The thickness of 2 reaches out to each side, so the two vertices of an end are 4 apart.
    EXPECT_NEAR(PointDistance(bolt.Vertices()[0], bolt.Vertices()[1]), 4.0f, 1e-3f)
        << "the ends take the plain width";
  }
}

TEST(QySfxLightningBoltTest, PointAtAndColourAtReachTheLastEntryAtOne) {
  // Never initialised: with no entries to read, both lookups must answer zero instead of indexing.
  QySfxLightningBolt empty;
  EXPECT_EQ(PointDistance(empty.PointAt(0.5f), QyVector3::Zero), 0.0f);
  EXPECT_EQ(empty.ColourAt(0.5f), 0u);

  QySfxLightningBolt bolt;
  bolt.Init(1);
  bolt.SetJitter(0.0f);
  bolt.Generate(QyVector3(0, 0, 0), QyVector3(3, 6, 0), 0.0f);
  bolt.BuildColours(QyfRGBA(1, 1, 1, 1), QyfRGBA(0, 0, 0, 0), false);
  // At 1 and beyond there is no following entry to blend with, so the last one is returned
  // unchanged.
  for (const float t : {1.0f, 1.5f}) {
    EXPECT_EQ(PointDistance(bolt.PointAt(t), QyVector3(3, 6, 0)), 0.0f) << t;
    EXPECT_EQ(bolt.ColourAt(t), bolt.Colours().back()) << t;
  }
  EXPECT_EQ(PointDistance(bolt.PointAt(0.0f), QyVector3::Zero), 0.0f);
  // Negative positions are held at the first point.
  EXPECT_EQ(PointDistance(bolt.PointAt(-1.0f), QyVector3::Zero), 0.0f);
  // t = 0.5 over four points: entry 2 blended with entry 3 by 0.5 - 2/4 = 0.
  EXPECT_LT(PointDistance(bolt.PointAt(0.5f), bolt.Points()[2]), 1e-5f);
  EXPECT_EQ(bolt.ColourAt(0.5f), bolt.Colours()[2]);
  // t = 0.375: entry 1 and 2 weighted by 0.375 - 1/4 = 0.125.
  const QyVector3 expected(bolt.Points()[1].x * 0.875f + bolt.Points()[2].x * 0.125f, 0, 0);
  EXPECT_NEAR(bolt.PointAt(0.375f).x, expected.x, 1e-5f);
}

// --- The node -----------------------------------------------------------------------------------

// A bolt that counts its strikes and lives.
class CountingBolt : public QySgSfxLightningNode {
 public:
  CountingBolt() { ++live; }
  ~CountingBolt() override { --live; }
  // Counts before calling the base, so even a call that the base would leave early is seen. A
  // count of one per trigger therefore shows that `Trigger` itself stopped the chain.
  void Strike() override {
    ++strikes;
    QySgSfxLightningNode::Strike();
  }
  int strikes = 0;
  // Shared by all counting bolts; it must be back at 0 once a test has let go of its bolts, or a
  // reference cycle has kept one alive.
  static inline int live = 0;
};

// Makes counting bolts in place of plain ones but initialises them through the same helper, so
// they otherwise behave like the node under test.
class CountingBoltDef : public QyDefSfxLightningNode {
 public:
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override {
    // The local reference keeps the new bolt alive during initialisation, before the caller's slot
    // takes it.
    QyNodePtr made(new CountingBolt);
    InitLightningInstance(static_cast<QySgNode*>(made.Get()), uid, name, parent);
    out = made;
  }
};

class QySgSfxLightningNodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    // Starts from empty batches so that strips counted by a test are its own.
    QyPrimManager::Find()->BeginWindow();
    auto* made = new QyDefSfxLightningNode;
    // The counted reference owns the definition; the plain pointer beside it only gives access to
    // the lightning fields.
    definitionHold.Reset(made);
    definition = made;
  }
  void TearDown() override {
    QyPrimManager::Find()->BeginWindow();
    // The delta and the pause flag are global and would otherwise carry over into the next test.
    QyFrameState::SetFrameDelta(0.0f);
    g_scenePaused = 0;
  }

  QySgSfxLightningNode* Make(const char* name, QyNodePtr& slot, QySgNode* parent = nullptr) {
    definition->CreateInstance(slot, 0, name, parent);
    auto* node = dynamic_cast<QySgSfxLightningNode*>(slot.Get());
    // `PostCreate` runs `Setup` at once, so a test must set jitter, colours and iterations in the
    // definition before calling this. Values read at each strike or update may change later.
    if (node) node->PostCreate();
    return node;
  }
  // Writes the translation only, leaving rotation and scale as they were.
  static void Place(QySgNode* node, const QyVector3& at) {
    QyMatrix44* world = node->GetWorldMatrixForWrite();
    world->m[3][0] = at.x;
    world->m[3][1] = at.y;
    world->m[3][2] = at.z;
  }
  // The delta stays in force afterwards, so a bare `Update` advances the clock by the same amount
  // again.
  static void Step(QySgSfxLightningNode* node, float delta) {
    QyFrameState::SetFrameDelta(delta);
    node->Update();
  }

  ScopedThrowingFatalReporter reporter;
  // Declared before the node references, so these are released while the world still exists.
  EffectsWorld world;
  QyNodePtr definitionHold;
  QyDefSfxLightningNode* definition = nullptr;
  QyNodePtr held;
};

TEST_F(QySgSfxLightningNodeTest, StoredDefinitionsDecodeAndShortBlocksAreRefused) {
  // 420 bytes is the smallest block accepted here; one byte less must be refused.
  for (const std::uint32_t size : {420u, 419u}) {
    StoredBlockWriter writer;
    // Writing the last four bytes fixes the length of the block, whatever fields follow.
    writer.U32(size - 4, 0);
    writer.U32(QyDefSfxLightningNode::STORED_ITERATIONS, 5);
    writer.U32(QyDefSfxLightningNode::STORED_STRIKE_LENGTH, std::bit_cast<std::uint32_t>(2.5f));
    // Eight bytes in is the third float: blue of the colour here, z of the vector below.
    writer.U32(QyDefSfxLightningNode::STORED_END_COLOUR + 8, std::bit_cast<std::uint32_t>(0.25f));
    writer.U32(QyDefSfxLightningNode::STORED_END_RAND_MAX + 8, std::bit_cast<std::uint32_t>(7.0f));
    auto* stored = new QyDefSfxLightningNode;
    // Loading and pointer fixup accept the short block as well; the size is judged only when the
    // fields are read.
    ASSERT_TRUE(stored->LoadStoredBlock(writer.Finish()));
    QyNodePtr hold(stored);
    ASSERT_TRUE(stored->FixupPointers());
    const bool whole = size == 420u;
    EXPECT_EQ(stored->LoadStoredFields(), whole);
    // A refused block leaves every checked field at its default, not partly filled.
    EXPECT_EQ(stored->m_uiIterations, whole ? 5u : 3u);
    EXPECT_EQ(stored->m_fStrikeLength, whole ? 2.5f : 1.0f);
    EXPECT_EQ(stored->m_EndColour.b, whole ? 0.25f : 1.0f);
    EXPECT_EQ(stored->m_EndPointRandMax.z, whole ? 7.0f : 0.0f);
    EXPECT_FALSE(stored->GetMaterial());
  }
  // The material is the last field, so adding one after it would have to move the size too.
  EXPECT_EQ(QyDefSfxLightningNode::STORED_MATERIAL + 4, QyDefSfxLightningNode::STORED_LIGHTNING_SIZE);
}

TEST_F(QySgSfxLightningNodeTest, TriggerStrikesBetweenTheAttributePointsInNodeSpace) {
  definition->m_fJitter = 0.0f;
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->IsSetUp());
  EXPECT_FALSE(node->IsStriking()) << "nothing before the first strike";
  node->m_StartPoint = QyVector3(1, 0, 0);
  node->m_EndPoint = QyVector3(4, 0, 0);
  Place(node, QyVector3(0, 10, 0));
  EXPECT_EQ(node->Trigger(), 1);
  // All three bits must be set by the trigger, as the mask is compared whole.
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0x181u);
  EXPECT_TRUE(node->IsStriking());
  // (1, 0, 0) moved by the node's (0, 10, 0). The distance can be compared with exactly zero,
  // since only a translation is applied.
  EXPECT_EQ(PointDistance(node->GetBolt().Points().front(), QyVector3(1, 10, 0)), 0.0f);
  EXPECT_EQ(PointDistance(node->GetBolt().Points().back(), QyVector3(4, 10, 0)), 0.0f);
  // With node space off, the same attribute points are taken as world positions.
  node->m_uiNodeSpace = 0;
  node->Strike();
  EXPECT_EQ(PointDistance(node->GetBolt().Points().front(), QyVector3(1, 0, 0)), 0.0f);
}

TEST_F(QySgSfxLightningNodeTest, ChildrenAndNamedNodesGiveTheEnds) {
  definition->m_fJitter = 0.0f;
  QyNodePtr anchorHold, childA, childB;
  // Any named scene node would do as an anchor; a second bolt is simply at hand.
  QySgSfxLightningNode* anchor = Make("LightningAnchor", anchorHold);
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(anchor, nullptr);
  ASSERT_NE(node, nullptr);
  QySgSfxLightningNode* a = Make("ChildA", childA, node);
  QySgSfxLightningNode* b = Make("ChildB", childB, node);
  ASSERT_EQ(node->GetFirstChild(), a);
  Place(a, QyVector3(2, 0, 0));
  Place(b, QyVector3(5, 0, 0));
  Place(anchor, QyVector3(0, 7, 0));
  Place(node, QyVector3(0, 100, 0));
  // Far from the child's position, so a start wrongly taken from the attribute would show.
  node->m_StartPoint = QyVector3(9, 9, 9);
  node->Strike();
  // The children's world positions, still moved by the node in node space.
  EXPECT_EQ(PointDistance(node->GetStrikeStart(), QyVector3(2, 100, 0)), 0.0f);
  EXPECT_EQ(PointDistance(node->GetStrikeEnd(), QyVector3(5, 100, 0)), 0.0f);
  // A named start overrides point and child and is not moved.
  node->m_strUidStart = "LightningAnchor";
  // No update in between: `Strike` resolves the start and end names itself.
  node->Strike();
  EXPECT_EQ(node->GetStartNode(), anchor);
  EXPECT_EQ(PointDistance(node->GetStrikeStart(), QyVector3(0, 7, 0)), 0.0f);
  EXPECT_EQ(PointDistance(node->GetStrikeEnd(), QyVector3(5, 100, 0)), 0.0f);
  // The random offsets: min + fraction x (max - min).
  definition->m_StartPointRandMin = QyVector3(1, 1, 1);
  // Equal bounds cancel the random fraction, which makes the result exact: (0, 7, 0) plus (1, 1,
  // 1).
  definition->m_StartPointRandMax = QyVector3(1, 1, 1);
  node->Strike();
  EXPECT_EQ(PointDistance(node->GetStrikeStart(), QyVector3(1, 8, 1)), 0.0f);
}

TEST_F(QySgSfxLightningNodeTest, TheTimelineFadesRepeatsAndHolds) {
  definition->m_fStrikeLength = 1.0f;
  definition->m_uiStrikeFade = 1;
  definition->m_uiStrikeRepeat = 0;
  definition->m_fStrikeDelay = 0.5f;
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->Trigger();
  // The clock reads 0.25, 0.5 and 0.75 of a length of 1, and the fade is one minus that.
  for (const float expected : {0.75f, 0.5f, 0.25f}) {
    Step(node, 0.25f);
    EXPECT_NEAR(node->GetBrightness(), expected, 1e-6f) << "linear fade without flashes";
    EXPECT_TRUE(node->IsStriking());
  }
  Step(node, 0.25f);
  EXPECT_EQ(node->GetBrightness(), 0.0f);
  EXPECT_FALSE(node->IsStriking());
  Step(node, 0.5f);  // past delay + length without repeat: held at the length
  EXPECT_FALSE(node->IsStriking());
  EXPECT_EQ(node->GetTime(), 1.0f);

  definition->m_uiStrikeRepeat = 1;
  // The clock was put back to 1.0, so this step brings it to 1.5, which is length plus delay, and
  // the bolt strikes within the update.
  Step(node, 0.5f);
  EXPECT_TRUE(node->IsStriking()) << "a new strike by itself";
  EXPECT_EQ(node->GetTime(), 0.0f);

  definition->m_fStrikeLength = -1.0f;
  // The large step would pass any delay if the clock were still running.
  Step(node, 100.0f);
  EXPECT_TRUE(node->IsStriking());
  EXPECT_EQ(node->GetBrightness(), 1.0f) << "a negative length lasts";

  definition->m_fStrikeLength = 0.0f;
  definition->m_fStrikeDelay = 1.0f;
  // The delay is drawn in `Strike`, so the new value of 1.0 counts only from this call.
  node->Strike();
  Step(node, 0.5f);
  EXPECT_EQ(node->GetBrightness(), 1.0f) << "zero length: full brightness while the delay runs";
  EXPECT_FALSE(node->IsStriking());
}

TEST_F(QySgSfxLightningNodeTest, FlashesCycleTheBrightness) {
  definition->m_fStrikeLength = 1.0f;
  definition->m_fStrikeFlashes = 2.0f;
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->Trigger();
  // At a quarter, half and three quarters of the length the cosine of two full turns is -1, 1 and
  // -1.
  for (const float expected : {0.0f, 1.0f, 0.0f}) {
    Step(node, 0.25f);
    EXPECT_NEAR(node->GetBrightness(), expected, 1e-6f);
  }
}

TEST_F(QySgSfxLightningNodeTest, PauseStopsClockAndTrembleButNotDrawing) {
  definition->m_fJitter = 0.5f;
  definition->m_fStrikeLength = 2.0f;
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->m_EndPoint = QyVector3(5, 0, 0);
  node->Trigger();
  Step(node, 0.5f);
  // Discards earlier strips, so the count at the end belongs to the paused render alone.
  TakeStrips();
  // A copy, because a reference would follow the bolt and hide a change.
  const std::vector<QyVector3> before = node->GetBolt().JitteredPoints();
  g_scenePaused = 1;
  Step(node, 0.5f);
  EXPECT_EQ(node->GetTime(), 0.5f);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(PointDistance(node->GetBolt().JitteredPoints()[i], before[i]), 0.0f);
  }
  node->Render();
  EXPECT_EQ(TakeStrips().size(), 1u);
}

TEST_F(QySgSfxLightningNodeTest, RenderDrawsOneStripInTheLightningMaterial) {
  definition->m_fStrikeLength = -1.0f;
  definition->m_StartColour = QyfRGBA(1, 1, 1, 1);
  definition->m_EndColour = QyfRGBA(1, 1, 1, 1);
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->m_EndPoint = QyVector3(5, 0, 0);
  node->Render();
  EXPECT_TRUE(TakeStrips().empty()) << "never struck";
  node->Trigger();
  // The first update raises the brightness from 0; without it `Render` would draw nothing.
  node->Update();
  node->Render();
  const std::vector<LightningStrip> strips = TakeStrips();
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].layer, 3u);
  // Three iterations give 28 points and 56 vertices, so 54 triangles in one strip.
  EXPECT_EQ(strips[0].primitives, 54u) << "56 vertices";
  const QyNodePtr lightning = QyMaterialManagerBase::Find()->FindDefByName(QySfxManager::LIGHTNING_MATERIAL);
  ASSERT_TRUE(lightning);
  EXPECT_EQ(strips[0].material, lightning.Get());
  // The definition had no material before; the first render that got past the strike check put it
  // there.
  EXPECT_EQ(definition->GetMaterial(), lightning.Get()) << "stored in the definition";
  ASSERT_EQ(strips[0].colours.size(), 56u);
  // The first colour entry is halved from 0x80 to 0x40 and used by both vertices of the first
  // point.
  EXPECT_EQ(strips[0].colours[0], 0x40404040u);
  EXPECT_EQ(strips[0].colours[1], 0x40404040u);
  EXPECT_EQ(strips[0].colours[55], 0x80808080u);

  // Half brightness halves every byte (truncated).
  definition->m_fStrikeLength = 1.0f;
  definition->m_uiStrikeFade = 1;
  node->Strike();
  Step(node, 0.5f);
  node->Render();
  const std::vector<LightningStrip> dimmed = TakeStrips();
  ASSERT_EQ(dimmed.size(), 1u);
  // Half of 0x80; the first point, already at 0x40, drops to 0x20.
  EXPECT_EQ(dimmed[0].colours[2], 0x40404040u);
  EXPECT_EQ(dimmed[0].colours[0], 0x20202020u);
}

TEST_F(QySgSfxLightningNodeTest, ResetForgetsTheBoltAndSetsUpAgain) {
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->Trigger();
  // The bolt was sized at creation, so these changes take effect only through the reset.
  definition->m_uiIterations = 1;
  definition->m_StartColour = QyfRGBA(0, 0, 0, 0);
  node->Reset();
  EXPECT_FALSE(node->IsStriking());
  EXPECT_EQ(node->GetBrightness(), 0.0f);
  EXPECT_TRUE(node->IsSetUp());
  // One level gives 3 + 1 points, proof that the bolt was really freed and initialised again.
  EXPECT_EQ(node->GetBolt().GetPointCount(), 4u);
  EXPECT_EQ(node->GetBolt().Colours()[0], 0u);
}

TEST_F(QySgSfxLightningNodeTest, NamedNodesStayValidAfterTheirOwnersLetThemGo) {
  QyNodePtr triggerHold, startHold;
  QySgSfxLightningNode* target = Make("StruckTarget", triggerHold);
  QySgSfxLightningNode* start = Make("StartTarget", startHold);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(start, nullptr);
  QySgSfxLightningNode* node = Make("Bolt", held);
  ASSERT_NE(node, nullptr);
  node->m_strTriggerUid = "StruckTarget";
  node->m_strUidStart = "StartTarget";
  // Needed before the trigger: `Strike` uses the trigger node as already resolved and does not
  // look it up.
  node->Update();
  node->Trigger();
  EXPECT_EQ(node->GetTriggerNode(), target);
  EXPECT_TRUE(target->IsStriking()) << "triggered at the strike";
  // The scene lets both go; the effect's references keep them alive.
  target->Detach();
  start->Detach();
  // After this the bolt's own reference is what keeps the target alive, so the calls below would
  // touch freed memory if it held a plain pointer.
  triggerHold.Release();
  startHold.Release();
  node->Update();
  node->Trigger();
  node->Render();
  TakeStrips();
  node->Reset();
  // The reset dropped the last reference, so the lookup in the following `Setup` finds no node of
  // that name.
  EXPECT_EQ(node->GetTriggerNode(), nullptr);
}

// Data naming the bolt itself, or two bolts naming each other, strike each
// bolt once per trigger (where the trigger chain would otherwise recurse
// until the stack overflows), and let the bolts go with the scene.
class QySgSfxLightningNodeChainTest : public QySgSfxLightningNodeTest {
 protected:
  CountingBolt* MakeCounting(const char* name, const char* trigger, QyNodePtr& slot) {
    counting->CreateInstance(slot, 0, name, nullptr);
    auto* bolt = static_cast<CountingBolt*>(slot.Get());
    // Set before `PostCreate`, whose `Setup` already tries to resolve it.
    bolt->m_strTriggerUid = trigger;
    bolt->PostCreate();
    bolt->Update();  // resolves the name
    return bolt;
  }
  QyNodePtr countingHold{new CountingBoltDef};
  // Declared after the reference it reads, since members are initialised in that order.
  CountingBoltDef* counting = static_cast<CountingBoltDef*>(countingHold.Get());
};

TEST_F(QySgSfxLightningNodeChainTest, ABoltNamingItselfStrikesOncePerTrigger) {
  {
    // The inner scope ends the slot's reference before the live count is read.
    QyNodePtr selfHold;
    CountingBolt* self = MakeCounting("Self", "Self", selfHold);
    for (int trigger = 1; trigger <= 2; ++trigger) {
      EXPECT_EQ(self->Trigger(), 1);
      EXPECT_EQ(self->strikes, trigger);
      EXPECT_TRUE(self->IsStriking());
    }
    // A direct strike triggers the bolt itself, and that trigger finds the strike in progress, so
    // the count rises by one and not two.
    self->Strike();  // its own repeat
    EXPECT_EQ(self->strikes, 3);
    // Releasing the slot alone would leave the bolt holding itself; detaching has to break that
    // link.
    self->Detach();
  }
  EXPECT_EQ(CountingBolt::live, 0) << "a detached bolt naming itself is freed";
}

TEST_F(QySgSfxLightningNodeChainTest, TwoBoltsNamingEachOtherStrikeOncePerTrigger) {
  QyNodePtr aHold, bHold;
  CountingBolt* a = MakeCounting("BoltA", "BoltB", aHold);
  CountingBolt* b = MakeCounting("BoltB", "BoltA", bHold);
  // A was made while B did not exist, so its lookup failed and left the slot empty; this update
  // fills it.
  a->Update();  // B exists now
  ASSERT_EQ(a->GetTriggerNode(), b);
  ASSERT_EQ(b->GetTriggerNode(), a);
  a->Trigger();
  // A strikes and triggers B, B strikes and triggers A, and A, still inside its own strike, stops
  // there.
  EXPECT_EQ(a->strikes, 1);
  EXPECT_EQ(b->strikes, 1);
  b->Trigger();
  EXPECT_EQ(a->strikes, 2);
  EXPECT_EQ(b->strikes, 2);
  // The repeat of a striking bolt sets its partner off once as well.
  a->Strike();
  EXPECT_EQ(a->strikes, 3);
  EXPECT_EQ(b->strikes, 3);
  EXPECT_TRUE(a->IsStriking());
  EXPECT_TRUE(b->IsStriking());
  // Both are detached before either slot is released, since each bolt also holds the other.
  a->Detach();
  b->Detach();
  aHold.Release();
  bHold.Release();
  EXPECT_EQ(CountingBolt::live, 0) << "a detached pair is freed";
}

}  // namespace
