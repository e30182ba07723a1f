/*
 * Flies a follow spline node step by step with gtest and checks its time, control points,
 * instances and ribbon. The fixture owns a definition, a root node and the node under test. A test
 * fills in the definition, lets Make create the node, starts it with Trigger and moves it with
 * Step, which sets the frame time and calls Update directly. Names such as "Rocket" or "PA"
 * resolve only after the test has entered the definition or node in the effects manager. The frame
 * time, the pause flag and the manager's lists are global, so TearDown puts them back for the next
 * test.
 */
#include "engine/effects/QySgFollowSplineNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyScenePause.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyEffectsTestHelpers.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyPrimManager.h"
#include "tests/support/EffectsWorld.h"
#include "tests/support/InstancingTransformDefNode.h"
#include "tests/support/ParticleDefBlocks.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Def = QyDefFollowSplineNode;

// Row 3 of the world matrix holds the position. The cast is unchecked, so `node` must be a
// QySgNode.
QyVector3 Translation(const QyNodeBase* node) {
  const QyMatrix44& m = static_cast<const QySgNode*>(node)->GetWorldMatrix();
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

class QySgFollowSplineNodeTest : public ::testing::Test {
 protected:
  // A failed assertion here ends the set-up and skips the test body, so the tests can use
  // `definition` and `root` unchecked.
  void SetUp() override {
    ASSERT_TRUE(world.Started());
    world.Window();
    QyPrimManager::Find()->BeginWindow();
    // The counted pointer owns the definition; `definition` is only a typed view of it and lasts
    // as long as the hold does. `rootHold` and `root` are paired in the same way.
    definitionHold.Reset(new Def);
    definition = static_cast<Def*>(definitionHold.Get());
    rootHold.Reset(new QySgTransformNode);
    root = static_cast<QySgNode*>(rootHold.Get());
  }
  // Runs before the members are destroyed, so the effects manager can still be asked to drop the
  // nodes and definitions that the test entered.
  void TearDown() override {
    for (QyNodePtr& node : listed) QySfxManager::Find()->RemoveSgNode(static_cast<QySgNode*>(node.Get()));
    for (QyNodePtr& made : definitions)
      QySfxManager::Find()->RemoveDefNode(static_cast<QyDefNode*>(made.Get()));
    QyPrimManager::Find()->BeginWindow();
    QyFrameState::SetFrameDelta(0.0f);
    g_scenePaused = 0;
  }

  // A follow-spline node under the root.
  QySgFollowSplineNode* Make() {
    // `held` takes the reference and the returned pointer only borrows it. The result is null if
    // the instance is of another class.
    definition->CreateInstance(held, 0, "Flight", root);
    return dynamic_cast<QySgFollowSplineNode*>(held.Get());
  }
  // A transform definition named `name` among the effects manager's.
  void NamedDef(const char* name) {
    auto* made = new InstancingTransformDefNode;
    // The fixture takes its reference before the manager sees the definition, and keeps it until
    // after TearDown has removed the entry.
    definitions.emplace_back(made);
    made->SetName(name);
    QySfxManager::Find()->AppendDefNode(made);
  }
  // A transform node named `name` (under `parent`, if any) at `at`.
  QySgNode* Point(const char* name, const QyVector3& at, QySgNode* parent = nullptr) {
    // One definition serves all the points of a test and is made at the first call.
    if (!markDef) markDef.Reset(new InstancingTransformDefNode);
    QyNodePtr made;
    static_cast<QyDefNode*>(markDef.Get())->CreateInstance(made, 0, name, parent);
    auto* node = static_cast<QySgNode*>(made.Get());
    // The world matrix is written directly, so `at` is a world position even for a point that has
    // a parent.
    QyMatrix44* placed = node->GetWorldMatrixForWrite();
    placed->m[3][0] = at.x;
    placed->m[3][1] = at.y;
    placed->m[3][2] = at.z;
    // The reference in `marks` keeps a point without a parent alive after `made` goes out of
    // scope.
    marks.push_back(made);
    return node;
  }
  // Only this node is updated, not the scene around it. The frame time stays set until the next
  // step or TearDown.
  static void Step(QySgFollowSplineNode* node, float delta) {
    QyFrameState::SetFrameDelta(delta);
    node->Update();
  }
  // The points lie on the x axis with legs of 1, 1 and 2, which gives x(t) = 3t + t^3. At t = 0.5
  // that is 1.5 + 0.125 = 1.625, and at t = 1 it is 4.
  static void Place(QySgFollowSplineNode* node) {
    node->m_aControl[0] = QyVector3(0.0f, 0.0f, 0.0f);
    node->m_aControl[1] = QyVector3(1.0f, 0.0f, 0.0f);
    node->m_aControl[2] = QyVector3(2.0f, 0.0f, 0.0f);
    node->m_aControl[3] = QyVector3(4.0f, 0.0f, 0.0f);
  }

  // Members are destroyed from the last to the first, so the node references below go while the
  // world still stands, and the reporter outlives them all.
  ScopedThrowingFatalReporter reporter;
  EffectsWorld world;
  QyNodePtr definitionHold;
  Def* definition = nullptr;
  QyNodePtr rootHold;
  QySgNode* root = nullptr;
  QyNodePtr held;
  QyNodePtr markDef;
  std::vector<QyNodePtr> marks;
  std::vector<QyNodePtr> definitions;
  // Runtime nodes entered in the effects manager's list, found by name.
  std::vector<QyNodePtr> listed;
};

TEST_F(QySgFollowSplineNodeTest, TheStoredDefinitionEndsAtItsCatalogueSize) {
  EXPECT_EQ(Def::StaticClassDesc()->GetClassId().m_uiInstanceSize, 364u);
  // Offsets count bytes: the fourth radius lies 3 x 4 = 12 bytes after the first, and in the texts
  // below the second control point name lies 4 bytes after the first.
  const std::vector<StoredWord> words = {
      {Def::STORED_FLAGS, Def::TRACER | Def::END_SPAWN_INST},
      {Def::STORED_TRACER_COL, 0x40FF0000u},
      {Def::STORED_END_CLEANUP_WAIT, StoredFloat(2.0f)},
      {Def::STORED_CP_RAND_RADIUS + 12, StoredFloat(0.5f)},
      {Def::STORED_FLIGHT_TIME, StoredFloat(3.0f)},
  };
  const std::vector<StoredText> texts = {{Def::STORED_TRACER_MATERIAL, "Trail"},
                                         {Def::STORED_END_SPAWN_DEF, "Bang"},
                                         {Def::STORED_CP_UID + 4, "B"}};
  auto* stored = new Def;
  QyNodePtr hold(stored);
  ASSERT_TRUE(DecodeStoredParticleDef(*stored, StoredParticleDef(364, words, texts)));
  EXPECT_TRUE(stored->Has(Def::TRACER));
  EXPECT_FALSE(stored->Has(Def::SPAWN_INST));
  EXPECT_EQ(stored->m_uiTracerCol, 0x40FF0000u);
  EXPECT_EQ(stored->m_fEndSpawnCleanupWait, 2.0f);
  EXPECT_EQ(stored->m_fCPRandRadius[3], 0.5f);
  EXPECT_EQ(stored->m_fFlightTime, 3.0f);
  EXPECT_STREQ(stored->m_strTracerMaterial.GetText(), "Trail");
  EXPECT_TRUE(stored->m_strSpawnDefUid.IsEmpty());
  EXPECT_STREQ(stored->m_strEndSpawnDefUid.GetText(), "Bang");
  EXPECT_STREQ(stored->m_strCPUid[1].GetText(), "B");

  auto* shortOne = new Def;
  QyNodePtr holdShort(shortOne);
  std::vector<std::uint8_t> block = StoredParticleDef(364, words);
  // Four bytes less than the full size must be refused. The cut block was built with a flight time
  // of 3, so the 1 read below shows that the refused block left that field at its default.
  block.resize(360);
  EXPECT_FALSE(DecodeStoredParticleDef(*shortOne, block));
  EXPECT_EQ(shortOne->m_fFlightTime, 1.0f);
}

// Without "Tracer" the flight follows CPA .. CPD as set; it ends in the
// update whose time passes one flight time, and a trigger while flying
// changes nothing.
TEST_F(QySgFollowSplineNodeTest, AFlightFollowsTheCurveOnceInItsFlightTime) {
  QySgFollowSplineNode* node = Make();
  ASSERT_NE(node, nullptr);
  Place(node);
  EXPECT_EQ(node->Trigger(), 1);
  // Comparing with the whole mask demands that all three bits be set, not just one of them.
  EXPECT_EQ(node->GetBaseFlags() & 0x181u, 0x181u);
  EXPECT_TRUE(node->IsFlying());
  Step(node, 0.5f);
  EXPECT_FLOAT_EQ(node->GetT(), 0.5f);
  node->Trigger();
  EXPECT_FLOAT_EQ(node->GetT(), 0.5f) << "no restart while flying";
  EXPECT_EQ(node->m_aControl[3].x, 4.0f) << "CPA .. CPD stand";
  // Two halves add up to exactly 1 in floating point, so this step tests the limit itself: the
  // flight ends only once t is greater than 1.
  Step(node, 0.5f);
  EXPECT_TRUE(node->IsFlying()) << "exactly one flight time: not past it";
  Step(node, 0.01f);
  EXPECT_FALSE(node->IsFlying());
  // The last step took the time to 1.01, so reading exactly 1 shows that t is held at the end of
  // the curve.
  EXPECT_EQ(node->GetT(), 1.0f);
  // Idle: nothing moves, a reset returns to the start.
  Step(node, 0.5f);
  EXPECT_EQ(node->GetT(), 1.0f);
  node->Reset();
  EXPECT_EQ(node->GetT(), 0.0f);
  // A flight time of 0 ends at the first update.
  definition->m_fFlightTime = 0.0f;
  node->Trigger();
  // No time passes in this step, so the flight can't end by t passing 1; it ends because the
  // flight time is 0.
  Step(node, 0.0f);
  EXPECT_FALSE(node->IsFlying());
}

TEST_F(QySgFollowSplineNodeTest, SpeedCompensationFollowsTheControlPolygon) {
  definition->m_uiFlags = Def::SPEED_COMPENSATION;
  QySgFollowSplineNode* node = Make();
  Place(node);  // legs 1, 1 and 2
  node->Trigger();
  // The last leg is 2 long and the speed is 1 / 1, so t grows by 2 x 1 x 0.1 = 0.2, where a flight
  // without compensation would reach 0.1.
  Step(node, 0.1f);
  EXPECT_FLOAT_EQ(node->GetT(), 0.2f) << "L3 x speed x dt at t = 0";
}

// With "Tracer" the children give the control points, the definition's
// control nodes take over unless ignored, and unpaired points keep their
// values; a radius offsets a point within -0.1 and 1.899 times it.
TEST_F(QySgFollowSplineNodeTest, TheLaunchTakesControlPointsFromChildrenAndNamedNodes) {
  definition->m_uiFlags = Def::TRACER;
  definition->m_strCPUid[1] = "Named";
  QySgFollowSplineNode* node = Make();
  // A value that no child or named node has, so that a fourth point left alone can be told from
  // one that was overwritten.
  node->m_aControl[3] = QyVector3(9.0f, 9.0f, 9.0f);
  // The order of creation matters: the first child gives PA, the second PB and the third PC.
  Point("First", QyVector3(1.0f, 0.0f, 0.0f), node);
  Point("Second", QyVector3(2.0f, 0.0f, 0.0f), node);
  Point("Third", QyVector3(3.0f, 0.0f, 0.0f), node);
  QySgNode* named = Point("Named", QyVector3(0.0f, 5.0f, 0.0f));
  // This point isn't a child of the node, so the launch can find it only by name in the manager's
  // list. `listed` has TearDown take it out again.
  QySfxManager::Find()->AppendSgNode(named);
  listed.emplace_back(named);
  node->Trigger();
  EXPECT_EQ(PointDistance(node->m_aControl[0], QyVector3(1.0f, 0.0f, 0.0f)), 0.0f);
  EXPECT_EQ(PointDistance(node->m_aControl[1], QyVector3(0.0f, 5.0f, 0.0f)), 0.0f) << "the named node";
  EXPECT_EQ(PointDistance(node->m_aControl[2], QyVector3(3.0f, 0.0f, 0.0f)), 0.0f);
  EXPECT_EQ(PointDistance(node->m_aControl[3], QyVector3(9.0f, 9.0f, 9.0f)), 0.0f) << "no fourth child";
  // All five trail points start at PA, so the ribbon has no length until the node moves.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(node->GetTrailPoint(i).x, 1.0f);

  // The first flight is still under way and a trigger would be ignored; the reset ends it so that
  // the next trigger launches again.
  node->Reset();
  node->m_uiIgnoreDefControlPoints = 1;
  definition->m_fCPRandRadius[0] = 10.0f;
  node->Trigger();
  EXPECT_EQ(PointDistance(node->m_aControl[1], QyVector3(2.0f, 0.0f, 0.0f)), 0.0f) << "only children";
  // With a radius of 10 the smallest offset is (0 - 100) x 0.001 x 10 = -1 and the largest is
  // (1999 - 100) x 0.001 x 10 = 18.99. The range isn't centred on the point.
  const QyVector3 offset = node->m_aControl[0] - QyVector3(1.0f, 0.0f, 0.0f);
  for (const float c : {offset.x, offset.y, offset.z}) {
    EXPECT_GE(c, -1.0f);
    EXPECT_LE(c, 18.99f);
  }
}

TEST_F(QySgFollowSplineNodeTest, TheRidingInstanceFliesAndTheEndInstanceIsMadeAndRemoved) {
  NamedDef("Rocket");
  NamedDef("Bang");
  definition->m_uiFlags =
      Def::SPAWN_INST | Def::DISABLE_SPAWNED_AT_END | Def::END_SPAWN_INST | Def::END_SPAWN_CLEANUP;
  definition->m_strSpawnDefUid = "Rocket";
  definition->m_strEndSpawnDefUid = "Bang";
  definition->m_fEndSpawnCleanupWait = 0.5f;
  QySgFollowSplineNode* node = Make();
  Place(node);
  node->Trigger();
  QyNodeBase* riding = node->GetRidingInstance();
  ASSERT_NE(riding, nullptr);
  EXPECT_EQ(root->GetFirstChild(), riding) << "first child of the node's parent";
  EXPECT_NE(riding->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  Step(node, 0.5f);
  // Kept as a reference, so the check after the next step reads the matrix as that step left it.
  const QyMatrix44& local = static_cast<QySgNode*>(riding)->GetLocalMatrix();
  EXPECT_FLOAT_EQ(local.m[3][0], node->CurveAt(0.5f).x);
  // t would reach 1.1, so this update both places the rider for the last time and ends the flight.
  Step(node, 0.6f);
  EXPECT_FALSE(node->IsFlying());
  EXPECT_FLOAT_EQ(local.m[3][0], 4.0f) << "placed at PD in the last update";
  EXPECT_EQ(riding->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u) << "switched off at the end";
  QyNodeBase* end = node->GetEndInstance();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(static_cast<QySgNode*>(end)->GetParent(), root);
  EXPECT_EQ(Translation(end).x, 4.0f);
  // The two steps of 0.25 add up to exactly the wait of 0.5: the instance must outlast the first
  // and be gone after the second.
  Step(node, 0.25f);
  EXPECT_NE(node->GetEndInstance(), nullptr);
  Step(node, 0.25f);
  EXPECT_EQ(node->GetEndInstance(), nullptr) << "removed after the wait";
  // The next flight reuses the riding instance and switches it on again.
  node->Trigger();
  EXPECT_EQ(node->GetRidingInstance(), riding);
  EXPECT_NE(riding->GetBaseFlags() & QY_BASEFLAG_ENABLED, 0u);
  // With a wait of 0 the end instance stays.
  definition->m_fEndSpawnCleanupWait = 0.0f;
  // The step of 2 ends the second flight in a single update; the step of 5 is then ten times the
  // wait used before.
  Step(node, 2.0f);
  Step(node, 5.0f);
  EXPECT_NE(node->GetEndInstance(), nullptr);
  // Releasing the node detaches both.
  QySgNode* keptEnd = static_cast<QySgNode*>(node->GetEndInstance());
  // This extra reference keeps the end instance alive once the node has dropped its own, so its
  // parent can still be read.
  const QyNodePtr holdEnd(keptEnd);
  // The node leaves its parent before the fixture gives up its reference, because the check below
  // needs the node's release to have run.
  static_cast<QySgNode*>(held.Get())->Detach();
  held.Release();
  EXPECT_EQ(keptEnd->GetParent(), nullptr);
}

TEST_F(QySgFollowSplineNodeTest, CleanupAtTheEndDropsTheRidingInstance) {
  NamedDef("Rocket");
  definition->m_uiFlags = Def::SPAWN_INST | Def::CLEANUP_SPAWNED_AT_END;
  definition->m_strSpawnDefUid = "Rocket";
  QySgFollowSplineNode* node = Make();
  node->Trigger();
  // A second reference to the rider: the node drops its own at the end of the flight, and the
  // parent check must not read a destroyed object.
  const QyNodePtr riding(node->GetRidingInstance());
  ASSERT_TRUE(riding);
  Step(node, 2.0f);
  EXPECT_EQ(node->GetRidingInstance(), nullptr);
  EXPECT_EQ(static_cast<QySgNode*>(riding.Get())->GetParent(), nullptr);
}

TEST_F(QySgFollowSplineNodeTest, TheTrailIsARibbonOfTwelveVerticesWhileFlying) {
  definition->m_uiFlags = Def::TRACER;
  definition->m_uiTracerCol = 0x80FF8040u;
  definition->m_fTracerThickness = 0.5f;
  QySgFollowSplineNode* node = Make();
  // Children evenly spaced in x make the curve linear, x(t) = 6t, so half the flight time puts the
  // flying point at x = 3.
  Point("A", QyVector3(0.0f, 0.0f, 10.0f), node);
  Point("B", QyVector3(2.0f, 0.0f, 10.0f), node);
  Point("C", QyVector3(4.0f, 0.0f, 10.0f), node);
  Point("D", QyVector3(6.0f, 0.0f, 10.0f), node);
  node->Render();
  QyPrimManager* prims = QyPrimManager::Find();
  EXPECT_EQ(prims->GetOpenBatchCount(), 0u) << "not flying";
  node->Trigger();
  Step(node, 0.5f);
  EXPECT_NEAR(node->GetTrailPoint(0).x, 3.0f, 1e-5f);
  EXPECT_NEAR(node->GetTrailPoint(4).x, 0.0f, 1e-5f) << "TracerLength 1: the oldest at the start";
  node->Render();
  ASSERT_EQ(prims->GetOpenBatchCount(), 1u);
  const QyPrimBatch& batch = prims->GetOpenBatch(0);
  EXPECT_EQ(batch.GetLayer(), 3u);
  // Twelve vertices give 12 - 2 = 10 triangles when each vertex after the second adds one.
  EXPECT_EQ(batch.GetPrimitiveCount(), 10u);
  // The definition names no tracer material here, and the ribbon then draws with the debug
  // material.
  EXPECT_EQ(batch.GetRun(0).m_pMaterial.Get(), QyPrimManager::Find()->GetDebugMaterial3D());
  QyPrimChunk& chunk = *batch.GetChunk();
  EXPECT_EQ(chunk.GetVerticesUsed(), 12u);
  for (int v = 0; v < 12; ++v) EXPECT_EQ(chunk.Colours()[v], 0x80FF8040u);
  // The pair at the flying point is a width apart across the path; the
  // first pair lies half a width ahead.
  EXPECT_NEAR(PointDistance(node->GetRibbonVertex(2), node->GetRibbonVertex(3)), 1.0f, 1e-4f);
  // Averaging the two vertices cancels their offsets across the path. What is left is the flying
  // point's 3 plus half the thickness of 0.5, which is 3.25.
  EXPECT_NEAR((node->GetRibbonVertex(0) + node->GetRibbonVertex(1)).x / 2.0f, 3.25f, 1e-4f);
  // There are two floats to a vertex, so index 2 x 4 + 1 = 9 is the second coordinate of vertex 4.
  EXPECT_FLOAT_EQ(chunk.TexCoords(0)[2 * 4 + 1], 0.625f);
}

// The riding instance turns to face along the curve, its up blended from
// the control nodes' y axes; without all four it is only moved.
TEST_F(QySgFollowSplineNodeTest, TheRidingInstanceTurnsAlongTheCurve) {
  NamedDef("Rocket");
  definition->m_uiFlags = Def::TRACER | Def::SPAWN_INST | Def::ORIENT_SPAWN_ON_CURVE;
  definition->m_strSpawnDefUid = "Rocket";
  const char* names[4] = {"PA", "PB", "PC", "PD"};
  for (int k = 0; k < 4; ++k) {
    definition->m_strCPUid[k] = names[k];
    // The definition names "PD" already, but no such node is listed yet, so the first launch finds
    // only three of the four.
    if (k == 3) continue;  // the fourth comes later
    QySgNode* point = Point(names[k], QyVector3(2.0f * static_cast<float>(k), 0.0f, 0.0f));
    QySfxManager::Find()->AppendSgNode(point);
    listed.emplace_back(point);
  }
  QySgFollowSplineNode* node = Make();
  // No node supplies PD yet, so it is set by hand. The points 0, 2, 4 and 6 give x(t) = 6t, which
  // is 3 halfway.
  node->m_aControl[3] = QyVector3(6.0f, 0.0f, 0.0f);
  node->Trigger();
  Step(node, 0.5f);
  auto* riding = static_cast<QySgNode*>(node->GetRidingInstance());
  ASSERT_NE(riding, nullptr);
  EXPECT_EQ(riding->GetLocalMatrix().m[0][0], 1.0f) << "three control nodes: unturned";
  EXPECT_FLOAT_EQ(riding->GetLocalMatrix().m[3][0], 3.0f);

  // The node stands where PD was set by hand, so the curve stays the same and only the turning can
  // differ.
  QySgNode* last = Point("PD", QyVector3(6.0f, 0.0f, 0.0f));
  QySfxManager::Find()->AppendSgNode(last);
  listed.emplace_back(last);
  // Ends the running flight so that the trigger looks the names up again. A reset keeps the riding
  // instance, so `riding` remains valid.
  node->Reset();
  node->Trigger();
  Step(node, 0.5f);
  const QyMatrix44& m = riding->GetLocalMatrix();
  // Row 2 is the facing direction, here +x along the curve, and row 1 is the up axis. Row 0 is up
  // x facing: (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  const float expected[3][3] = {{0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], expected[r][c], 1e-5f) << r << ", " << c;
  }
  EXPECT_FLOAT_EQ(m.m[3][0], 3.0f);
}

}  // namespace
