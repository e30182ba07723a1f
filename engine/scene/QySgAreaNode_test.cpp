/*
 * Tests the area node against a small world of rooms and against areas built by hand. Small helper
 * nodes are hung below an area as its contents; they record the shared render state or count their
 * calls, so the tests can tell whether a pass reached the subtree. The remaining tests cover the
 * bounds lookup, the making of an instance from a definition with a mesh, and the release of areas
 * whose portals refer to each other.
 */
#include "engine/scene/QySgAreaNode.h"

#include <gtest/gtest.h>

#include "engine/core/QyFrameState.h"
#include "engine/core/QyNodePtr.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/core/QyThreadManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QyResEntity.h"
#include "tests/support/AreaWorld.h"

namespace {

/// Notes the shared render state's area while it draws.
class AreaWitness : public QySgNode {
 public:
  // Copies the state while the area's `RenderNode` is still running, because both fields are
  // cleared before the caller gets control back.
  void Render() override {
    area = QyFrameState::GetRenderState().m_pCurrentArea;
    flag = QyFrameState::GetRenderState().m_uiCurrentAreaFlag;
  }
  QyNodeBase* area = nullptr;
  // 99 matches neither expected value, so a witness that was not drawn fails the test.
  std::uint32_t flag = 99;
};

TEST(QySgAreaNodeTest, ItsSubtreeDrawsWithTheAreaAndItsExcludedFlagCurrent) {
  // The second round is the one that catches a flag stuck at 0.
  for (const std::uint32_t excluded : {0u, QY_AREA_EXCLUDED}) {
    QyNodePtr area(new QySgAreaNode);
    auto* node = static_cast<QySgAreaNode*>(area.Get());
    node->SetBaseFlags(node->GetBaseFlags() | excluded);
    auto* witness = new AreaWitness;
    ASSERT_TRUE(node->AddChild(witness));
    node->RenderTree(0);
    EXPECT_EQ(witness->area, node);
    EXPECT_EQ(witness->flag, excluded);
    EXPECT_EQ(QyFrameState::GetRenderState().m_pCurrentArea, nullptr);
    EXPECT_EQ(QyFrameState::GetRenderState().m_uiCurrentAreaFlag, 0u);
    witness->Detach();
  }
}

TEST(QySgAreaNodeTest, ContainsThePointsOfItsDefinitionsBoundsFacesIncluded) {
  QyNodePtr area(new QySgAreaNode);
  auto* node = static_cast<QySgAreaNode*>(area.Get());
  EXPECT_EQ(node->ContainsPoint(QyVector3(0, 0, 0)), 0);  // no definition
  QyNodePtr definition(new QyDefAreaNode);
  auto* def = static_cast<QyDefAreaNode*>(definition.Get());
  def->GetBounds().AddPoint(QyVector3(-1, -1, -1));
  def->GetBounds().AddPoint(QyVector3(1, 1, 1));
  node->SetDefinition(def);
  // The box spans -1 to 1 on each axis, so this point touches the upper x face and the lower z
  // face, while x = 1.001 in the next check is just past the box.
  EXPECT_EQ(node->ContainsPoint(QyVector3(1, 0, -1)), 1);
  EXPECT_EQ(node->ContainsPoint(QyVector3(1.001f, 0, 0)), 0);
  node->SetDefinition(nullptr);
}

/// Counts its updates and draws.
class CountingNode : public QySgNode {
 public:
  void Update() override { ++updates; }
  void Render() override { ++renders; }
  int updates = 0;
  int renders = 0;
};

TEST(QySgAreaNodeTest, OnlyMarkedAreasUpdateAndDrawTheirContents) {
  AreaWorld world;
  QySgAreaNode* area = world.Room("A", 0, 10, {});
  EXPECT_EQ(area->GetBaseFlags() & 0x8001400u, 0x8001400u);  // per-frame, update-visible, geometry
  auto* content = new CountingNode;
  area->AddChild(content);
  // The area must hold both bits for `UpdateNode` to go on, so the first count below depends on
  // them too.
  const std::uint32_t mask = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVEUPDATE;

  // A new area updates once before it was ever seen, then clears its mark.
  area->UpdateTree(mask);
  EXPECT_EQ(content->updates, 1);
  EXPECT_EQ(area->GetBaseFlags() & QY_AREA_UPDATE_VISIBLE, 0u);
  area->UpdateTree(mask);
  EXPECT_EQ(content->updates, 1) << "not marked this frame";

  // Marked again: it updates; the render walk draws only while 0x200 is set
  // and clears it.
  area->SetBaseFlags(area->GetBaseFlags() | QY_AREA_RENDER_VISIBLE | QY_AREA_UPDATE_VISIBLE);
  area->UpdateTree(mask);
  EXPECT_EQ(content->updates, 2);
  const std::uint32_t drawMask = QY_BASEFLAG_ENABLED | QY_BASEFLAG_ACTIVERENDER | QY_AREA_RENDER_VISIBLE;
  area->RenderTree(drawMask);
  EXPECT_EQ(content->renders, 1);
  // The same mask again, but 0x200 was used up by the first draw, so the count stays at 1.
  area->RenderTree(drawMask);
  EXPECT_EQ(content->renders, 1);

  // Without per-frame visibility an area always updates.
  area->SetBaseFlags(area->GetBaseFlags() & ~QY_AREA_PER_FRAME);
  area->UpdateTree(mask);
  area->UpdateTree(mask);
  // 0x400 is clear by now, yet with 0x1000 gone both passes go through: 2 earlier updates plus 2
  // make 4.
  EXPECT_EQ(content->updates, 4);
  // An excluded area carries its flag into its contents' mask.
  area->SetBaseFlags(area->GetBaseFlags() | QY_AREA_EXCLUDED);
  area->UpdateTree(mask);
  EXPECT_EQ(area->GetUpdateMask(), mask | QY_AREA_EXCLUDED);
  content->Detach();
}

TEST(QySgAreaNodeTest, TheSiblingsAfterAnAreaAreUpdatedWhetherOrNotItIs) {
  AreaWorld world;
  QySgAreaNode* first = world.Room("A", 0, 10, {});
  QySgAreaNode* second = world.Room("B", 10, 20, {});
  auto* inFirst = new CountingNode;
  auto* inSecond = new CountingNode;
  first->AddChild(inFirst);
  second->AddChild(inSecond);
  first->SetBaseFlags(first->GetBaseFlags() & ~QY_AREA_UPDATE_VISIBLE);  // unmarked
  // The pass starts at the first area only. The second is reached as its sibling and still carries
  // the 0x400 set by its constructor.
  first->UpdateTree(QY_BASEFLAG_ENABLED);
  EXPECT_EQ(inFirst->updates, 0);
  EXPECT_EQ(inSecond->updates, 1);
  inFirst->Detach();
  inSecond->Detach();
}

TEST(QySgAreaNodeTest, AnAreaDefinitionWithAMeshTakesItsBoundsAtInstancing) {
  QyNodePtr definition(new QyDefAreaNode);
  auto* def = static_cast<QyDefAreaNode*>(definition.Get());
  // These bounds are far wider than the mesh's. If the two were merged, the checks below would see
  // -100 and 100 instead of 1 and 6.
  def->GetBounds().AddPoint(QyVector3(-100, -100, -100));
  def->GetBounds().AddPoint(QyVector3(100, 100, 100));
  def->SetFog(5.0f, 50.0f, 0.25f, 0.75f, QyVector4(1, 0, 0, 1));
  QyNodePtr mesh(new QyResEntity);
  static_cast<QyResEntity*>(mesh.Get())->GetBounds().AddPoint(QyVector3(1, 2, 3));
  static_cast<QyResEntity*>(mesh.Get())->GetBounds().AddPoint(QyVector3(4, 5, 6));
  def->SetResource(static_cast<QyResEntity*>(mesh.Get()));
  QyNodePtr made;
  def->CreateInstance(made, 0, nullptr, nullptr);
  auto* area = dynamic_cast<QySgAreaNode*>(made.Get());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(def->GetBounds().GetWorldMin().x, 1.0f);
  EXPECT_EQ(def->GetBounds().GetWorldMax().z, 6.0f);
  // The fog settings travel from the definition to the instance: 50 is the second argument of
  // `SetFog`, and 1 is the first component of its colour.
  EXPECT_EQ(area->GetRenderParams().m_fFogFar, 50.0f);
  EXPECT_EQ(area->GetRenderParams().m_vFogColour.x, 1.0f);
  EXPECT_EQ(def->GetDefMatrix(), nullptr);
  area->Detach();
  def->SetResource(nullptr);
  def->Detach();
}

TEST(QySgAreaNodeTest, LinkedAreasAreFreedWithTheirScene) {
  QyNodePtr watchA;
  QyNodePtr watchB;
  {
    // The inner scope ends the world before the reference counts are read, while the two handles
    // outside it keep the areas readable.
    AreaWorld world;
    QySgAreaNode* a = world.Room("A", 0, 10, {AreaWorld::WallBelow(10)});
    QySgAreaNode* b = world.Room("B", 10, 20, {AreaWorld::WallAbove(10)});
    // The link has to exist first, or the counts at the end would say nothing about linked areas.
    ASSERT_EQ(world.Definition(a)->GetPortal(0)->GetTarget(), b);
    world.PlaceCamera(QyVector3(5, 2.5f, 0));
    // A frame runs before the teardown, so references taken on the areas during it have to be
    // given back as well.
    world.Process();
    watchA.Reset(a);
    watchB.Reset(b);
  }
  // Only the test's own handles are left.
  EXPECT_EQ(watchA->GetRefCount(), 1);
  EXPECT_EQ(watchB->GetRefCount(), 1);
}

}  // namespace
