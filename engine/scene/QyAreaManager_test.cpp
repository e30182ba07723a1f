#include "engine/scene/QyAreaManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/RecordingSceneDebugView.h"

namespace {

QyDefAreaNode* Area(QyAreaManager& manager, const QyVector3& minimum, const QyVector3& maximum) {
  auto* area = new QyDefAreaNode;
  area->GetBounds().AddPoint(minimum);
  area->GetBounds().AddPoint(maximum);
  manager.AppendDefNode(area);
  return area;
}

TEST(QyAreaManagerTest, FindsTheFirstListedAreaHoldingThePoint) {
  QyAreaManager manager;
  EXPECT_EQ(QyAreaManager::Find(), &manager);
  EXPECT_STREQ(manager.QyNodeBase::GetName(), "QyAreaManager");
  QyDefAreaNode* skipped = Area(manager, QyVector3(0, 0, 0), QyVector3(10, 10, 10));
  skipped->SetBaseFlags(skipped->GetBaseFlags() | 0x10000000);
  QyDefAreaNode* first = Area(manager, QyVector3(0, 0, 0), QyVector3(5, 5, 5));
  QyDefAreaNode* second = Area(manager, QyVector3(0, 0, 0), QyVector3(10, 10, 10));
  manager.AppendDefNode(new QyDefNode);  // not an area

  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(1, 1, 1)), first);
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(5, 5, 5)), first);  // ends included
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(5, 5, 5.5f)), second);
  EXPECT_EQ(manager.FindDefAreaAtPoint(QyVector3(-1, 0, 0)), nullptr);
  EXPECT_EQ(second->GetRefCount(), 1);  // the handles it gave are gone
}

TEST(QyAreaManagerTest, RuntimeLookupsSkipExcludedDetachedAndDisabledAreas) {
  AreaWorld world;
  // The runtime list takes each new area at its head: the last made comes first.
  QySgAreaNode* plain = world.Room("Plain", 0, 10, {});
  QySgAreaNode* disabled = world.Room("Disabled", 0, 10, {});
  disabled->SetBaseFlags(disabled->GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  QySgAreaNode* loose = world.Room("Loose", 0, 10, {});
  loose->Destroy(0);  // no scene parent
  QySgAreaNode* excluded = world.Room("Excluded", 0, 10, {});
  excluded->SetBaseFlags(excluded->GetBaseFlags() | QY_AREA_EXCLUDED);
  ASSERT_EQ(world.areas.GetFirstSgNode(), excluded);
  const QyVector3 inside(10, 5, 5);  // a corner: inclusive
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), loose);
  EXPECT_EQ(world.areas.FindInstancedAreaAtPoint(inside).Get(), disabled);
  EXPECT_EQ(world.areas.FindEnabledAreaAtPoint(inside).Get(), plain);
  EXPECT_EQ(world.areas.FindEnabledAreaAtPoint(QyVector3(10.01f, 5, 5)).Get(), nullptr);
  // Definitions are found without instances too, excluded ones never.
  world.Definition(plain)->SetBaseFlags(world.Definition(plain)->GetBaseFlags() | QY_AREA_EXCLUDED);
  EXPECT_EQ(world.areas.FindDefAreaAtPoint(inside).Get(), world.Definition(disabled));
}

TEST(QyAreaManagerTest, RuntimeLookupsFollowTheListTheBoundsAndTheDefinitionsAsTheyChange) {
  AreaWorld world;
  QySgAreaNode* low = world.Room("Low", 0, 10, {});
  QyDefAreaNode* lowDefinition = world.Definition(low);
  const QyVector3 inside(5, 2, 0);
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), low);
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(std::nanf(""), 2, 0)).Get(), nullptr);

  // A newer area over the same box comes first in the list; removed, it is
  // no longer answered.
  QySgAreaNode* high = world.Room("High", 0, 10, {});
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), high);
  world.areas.RemoveSgNode(high);
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), low);
  world.areas.AppendSgNode(high);  // now last
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), low);

  // Grown bounds are seen; flags are read as they stand.
  lowDefinition->GetBounds().AddPoint(QyVector3(40, 2, 0));
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(35, 2, 0)).Get(), low);
  low->SetBaseFlags(low->GetBaseFlags() | QY_AREA_EXCLUDED);
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), high);
  low->SetBaseFlags(low->GetBaseFlags() & ~QY_AREA_EXCLUDED);

  // A node given another definition is looked up by the new one's box, both
  // where the old box held the point and where only the new one does.
  QySgAreaNode* far = world.Room("Far", 50, 60, {});
  world.areas.RemoveSgNode(high);
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(55, 2, 0)).Get(), far);
  low->SetDefinition(world.Definition(far));
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), nullptr);
  low->SetDefinition(lowDefinition);
  EXPECT_EQ(world.areas.FindAreaAtPoint(inside).Get(), low);
}

TEST(QyAreaManagerTest, RuntimeLookupsFollowTheBoxTheAreasDrawPlacesUnderItsMatrix) {
  AreaWorld world;
  QySgAreaNode* room = world.Room("Room", 0, 10, {});
  QyDefAreaNode* definition = world.Definition(room);
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(5, 2, 0)).Get(), room);  // the index is built

  // The draw places the box under a matrix that turns it a quarter about y
  // and moves it 100 along x: x 0..10 becomes z -10..0, z -5..5 becomes x 95..105.
  QyMatrix44& worldMatrix = QyFrameState::GetRenderState().m_mWorld;
  const QyMatrix44 saved = worldMatrix;
  QyMatrix44 placed;
  placed.m[0][0] = 0, placed.m[0][2] = -1;
  placed.m[2][0] = 1, placed.m[2][2] = 0;
  placed.m[3][0] = 100;
  worldMatrix = placed;
  definition->Render();
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(5, 2, 0)).Get(), nullptr);
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(100, 2, -5)).Get(), room);
  const std::uint32_t edits = QyDefAreaNode::GetBoundsEdits();
  definition->Render();  // not moved: the index stays
  EXPECT_EQ(QyDefAreaNode::GetBoundsEdits(), edits);

  // It moves on.
  placed.m[3][0] = 200;
  worldMatrix = placed;
  definition->Render();
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(100, 2, -5)).Get(), nullptr);
  EXPECT_EQ(world.areas.FindAreaAtPoint(QyVector3(200, 2, -5)).Get(), room);
  worldMatrix = saved;
}

TEST(QyAreaManagerTest, OnlyOverlapsOfMoreThanOnePercentAreReported) {
  AreaWorld world;
  world.Room("A", 0, 10, {});
  world.Room("Touching", 10, 20, {});    // shares the face x = 10
  world.Room("Slight", 19.95f, 30, {});  // 0.05 into the last, under 1%
  world.Room("Deep", 25, 35, {});        // 5 into the last
  QySgAreaNode* hidden = world.Room("Hidden", 0, 35, {});
  hidden->SetBaseFlags(hidden->GetBaseFlags() | QY_AREA_EXCLUDED);
  std::vector<std::pair<std::string, std::string>> reported;
  world.areas.MarkOverlaps(
      [](void* user, const char* first, const char* second) {
        static_cast<std::vector<std::pair<std::string, std::string>>*>(user)->emplace_back(first, second);
      },
      &reported);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], (std::pair<std::string, std::string>{"Deep:0", "Slight:0"}));  // list order
  std::vector<std::uint32_t> bits;
  for (QyDefNode* node = world.areas.GetFirstDefNode(); node; node = node->GetNextNode())
    bits.push_back(static_cast<QyDefAreaNode*>(node)->GetStateBits() & QyDefAreaNode::STATE_OVERLAP);
  EXPECT_EQ(bits, (std::vector<std::uint32_t>{0, 0, 2, 2, 0}));
}

TEST(QyAreaManagerTest, ShutdownUnlinksEveryAreasPortals) {
  AreaWorld world;
  QySgAreaNode* a = world.Room("A", 0, 10, {AreaWorld::WallBelow(10)});
  QySgAreaNode* b = world.Room("B", 10, 20, {AreaWorld::WallAbove(10)});
  QyPortal& fromA = *world.Definition(a)->GetPortal(0);
  ASSERT_EQ(fromA.GetTarget(), b);
  world.areas.Shutdown();
  EXPECT_EQ(fromA.GetTarget(), nullptr);
  EXPECT_EQ(fromA.GetOwner(), nullptr);
  EXPECT_EQ(fromA.GetLinked(), 1u);
  EXPECT_EQ(world.Definition(b)->GetPortal(0)->GetTarget(), nullptr);
}

TEST(QyAreaManagerTest, DiagnosticsListTheCamerasAreasTheOverlapsAndTheAreasUnderTheCursor) {
  AreaWorld world;
  QySgAreaNode* a = world.Room("A", 0, 10, {});
  QySgAreaNode* b = world.Room("B", 10, 20, {});
  world.Room("C", 15, 25, {});  // half of B: an overlap
  world.Definition(b)->SetStateBits(QyDefAreaNode::STATE_RENDERED);
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetParent(), a);
  world.cameras.SetDebugCamera(world.Camera());
  RecordingSceneDebugView view;
  world.areas.SetDebugView(&view);

  // Without a pick ray the listing stops at the ray's heading.
  world.areas.DebugRender();
  EXPECT_EQ(view.Texts(), (std::vector<std::string>{
                              "DebugCamera Parent Area:A:0",
                              "Set|Areas|A:0",
                              "GameCamera Parent <None>",
                              "Overlapping Areas Detected ( potential visibility errors ):-",
                              "C:0 < Overlaps > B:0",  // runtime list order: the later area first
                              "Ray Cast Area:-",
                          }));
  ASSERT_EQ(view.lines.size(), 6u);
  const std::uint32_t colours[] = {0x7F7F0F0F, 0x7F7F0F0F, 0x7F0F7F0F, 0x7F7F7F7F, 0x7F7F7F7F, 0x7F7F7F0F};
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    EXPECT_EQ(view.lines[i].colour, colours[i]) << i;
    EXPECT_EQ(view.lines[i].x, 0.0f) << i;
    EXPECT_EQ(view.lines[i].y, 12.0f * static_cast<float>(i)) << i;  // one line step apart
  }

  // A ray from inside B along +x (not of unit length) runs through B and C,
  // listed in definition order.
  view.lines.clear();
  view.hasRay = true;
  view.rayOrigin = QyVector3(12, 2.5f, 0);
  view.rayDirection = QyVector3(4, 0, 0);
  world.areas.DebugRender();
  ASSERT_EQ(view.lines.size(), 8u);
  EXPECT_EQ(view.lines[6].text, "Name: B, Rendered :Yes, Overlap Errors:Yes");
  EXPECT_EQ(view.lines[6].colour, 0xFFFF8080u);  // opaque when rendered, reddish with errors
  EXPECT_EQ(view.lines[7].text, "Name: C, Rendered :No, Overlap Errors:Yes");
  EXPECT_EQ(view.lines[7].colour, 0x7FFF8080u);
  world.areas.SetDebugView(nullptr);
  world.cameras.SetDebugCamera(nullptr);
}

}  // namespace
