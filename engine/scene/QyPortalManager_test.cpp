#include "engine/scene/QyPortalManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/RecordingDebugManager.h"
#include "tests/support/RecordingSceneDebugView.h"

namespace {

constexpr std::uint32_t kMarked = QY_AREA_RENDER_VISIBLE | QY_AREA_UPDATE_VISIBLE;

bool Marked(const QySgAreaNode* area) {
  return (area->GetBaseFlags() & kMarked) == kMarked;
}

void Unmark(std::initializer_list<QySgAreaNode*> areas) {
  for (QySgAreaNode* area : areas) area->SetBaseFlags(area->GetBaseFlags() & ~kMarked);
}

// Three rooms in a row along x (A 0..10, B 10..20, C 20..30) joined by
// openings at x = 10 and x = 20, and a room D (40..50) whose one portal
// matches nothing.
class QyPortalManagerTest : public ::testing::Test {
 protected:
  QyPortalManagerTest() {
    a = world.Room("A", 0, 10, {AreaWorld::WallBelow(10)});
    b = world.Room("B", 10, 20, {AreaWorld::WallAbove(10), AreaWorld::WallBelow(20)});
    c = world.Room("C", 20, 30, {AreaWorld::WallAbove(20)});
    d = world.Room("D", 40, 50, {AreaWorld::WallAbove(45)});
    Unmark({a, b, c, d});
  }
  QyPortal& PortalOf(QySgAreaNode* area, std::uint32_t index) {
    return *world.Definition(area)->GetPortal(index);
  }
  // Whether the camera stands in `area` and hangs under it as its first
  // child (`hung`), or stands in it outside the tree.
  ::testing::AssertionResult CameraIn(QySgAreaNode* area, bool hung) {
    QySgCameraNode* camera = world.Camera();
    const bool first = area->GetFirstChild() == camera;
    if (camera->GetArea() == area && camera->GetParent() == (hung ? area : nullptr) && first == hung)
      return ::testing::AssertionSuccess();
    const auto name = [](const QyNodeBase* node) {
      return node && node->GetName() ? node->GetName() : "none";
    };
    return ::testing::AssertionFailure()
           << "the camera stands in " << name(camera->GetArea()) << " under " << name(camera->GetParent())
           << (first ? ", first" : ", not first") << " among " << name(area) << "'s children";
  }

  AreaWorld world;
  QySgAreaNode* a = nullptr;
  QySgAreaNode* b = nullptr;
  QySgAreaNode* c = nullptr;
  QySgAreaNode* d = nullptr;
};

TEST_F(QyPortalManagerTest, TheCamerasVolumeIsInsideOutAtNoPoint) {
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  const QyFrustum& volume = world.Camera()->GetFrustum();
  const QyVector3 ahead(15, 2.5f, 0);
  for (std::uint32_t i = 0; i < volume.GetPlaneCount(); ++i) {
    const QyPlane& p = volume.GetPlanes()[i];
    EXPECT_GE(p.x * ahead.x + p.y * ahead.y + p.z * ahead.z + p.d, 0.0f) << i;
  }
}

TEST_F(QyPortalManagerTest, PortalsPairWithTheAreaOnTheOtherSideWhateverTheOrder) {
  EXPECT_EQ(PortalOf(a, 0).GetTarget(), b);
  EXPECT_EQ(PortalOf(a, 0).GetOwner(), a);
  EXPECT_EQ(PortalOf(a, 0).GetMatchIndex(), 0);
  EXPECT_EQ(PortalOf(b, 0).GetTarget(), a);
  EXPECT_EQ(PortalOf(b, 1).GetTarget(), c);  // C came after B
  EXPECT_EQ(PortalOf(c, 0).GetTarget(), b);
  EXPECT_EQ(PortalOf(c, 0).GetMatchIndex(), 1);
  EXPECT_EQ(PortalOf(d, 0).GetTarget(), nullptr);  // matches nothing
  EXPECT_EQ(PortalOf(d, 0).GetLinked(), 0u);
  EXPECT_EQ(PortalOf(d, 0).GetOwner(), d);
}

TEST_F(QyPortalManagerTest, TheWalkMarksTheAreasSeenThroughPortals) {
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), a);
  EXPECT_EQ(world.Camera()->GetParent(), a);
  EXPECT_TRUE(Marked(a));
  EXPECT_TRUE(Marked(b));
  EXPECT_TRUE(Marked(c));
  EXPECT_FALSE(Marked(d));
  ASSERT_EQ(b->GetVisibleVolumes().size(), 1u);
  const QyFrustum& seen = b->GetVisibleVolumes()[0];
  EXPECT_EQ(seen.GetPlaneCount(), 4u);
  EXPECT_EQ(seen.GetCornerCount(), 5u);  // the apex and four far points
  EXPECT_EQ(seen.GetFromCamera(), 0u);
  EXPECT_EQ(PortalOf(a, 0).GetPassed(), 1u);
  // Visit counts are back to 0 after the walk.
  for (QySgAreaNode* area : {a, b, c}) {
    for (std::uint32_t i = 0; i < world.Definition(area)->GetPortalCount(); ++i)
      EXPECT_EQ(PortalOf(area, i).GetVisitCount(), 0u);
  }
  EXPECT_TRUE(world.portals.GetTouched().IsEmpty());

  // Looking away, nothing behind the portal is seen.
  Unmark({a, b, c, d});
  world.PlaceCamera(QyVector3(5, 2.5f, 0), -1.0f);
  world.Process();
  EXPECT_TRUE(Marked(a));
  EXPECT_FALSE(Marked(b));
  EXPECT_FALSE(Marked(c));
}

TEST_F(QyPortalManagerTest, ACameraOnAPortalPlanePassesItsOwnVolumeOn) {
  world.PlaceCamera(QyVector3(9.95f, 2.5f, 0));  // 0.05 in front of the opening
  world.Process();
  ASSERT_TRUE(Marked(b));
  ASSERT_EQ(b->GetVisibleVolumes().size(), 1u);
  EXPECT_EQ(b->GetVisibleVolumes()[0].GetFromCamera(), 1u);
  EXPECT_EQ(b->GetVisibleVolumes()[0].GetPlaneCount(), 6u);
}

TEST_F(QyPortalManagerTest, TheCameraFollowsThePortalItCrosses) {
  world.PlaceCamera(QyVector3(8, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetArea(), a);
  world.MoveCamera(QyVector3(12, 2.5f, 0));  // through the opening at x = 10
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), b);
  EXPECT_EQ(world.Camera()->GetParent(), b);
  EXPECT_EQ(b->GetFirstChild(), world.Camera());

  // Past the wall beside the opening (z = 4): no crossing; the long move
  // then finds the camera outside its area, and the search puts it in B.
  world.PlaceCamera(QyVector3(8, 2.5f, 4));
  world.Camera()->Destroy(0);
  world.Camera()->SetArea(a);
  a->AddChildFirst(world.Camera());
  world.MoveCamera(QyVector3(12, 2.5f, 4));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), b);
}

TEST_F(QyPortalManagerTest, ACameraOutsideEveryAreaTakesTheNearest) {
  world.PlaceCamera(QyVector3(36, 2.5f, 0));  // between C (centre 25) and D (centre 45)
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), d);
  world.Camera()->Destroy(0);
  world.Camera()->SetArea(nullptr);
  world.PlaceCamera(QyVector3(34, 2.5f, 0));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), c);
}

void SwitchAreaOff(QySgAreaNode* area) {
  area->SetBaseFlags(area->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}
void SwitchAreaOn(QySgAreaNode* area) {
  area->SetBaseFlags(area->GetBaseFlags() | QY_BASEFLAG_ENABLED);
}

// A script switches the room the camera stands in off for a frame, and on
// again. The camera keeps its room throughout: while the room is off it
// stands outside the tree (the update walk leaves out a switched-off area
// with all it holds, and the window refreshes a camera without a parent),
// and the walk still starts there, reaching the next room through its
// opening when it looks that way. On the pass that finds the room on again
// the camera hangs under it and the room is marked, with the next room
// seen through the opening as before.
TEST_F(QyPortalManagerTest, AStillCamerasRoomSwitchedOffForAFrameIsItsRoomAgainOnceOn) {
  for (const float forward : {1.0f, -1.0f}) {
    SCOPED_TRACE(forward > 0.0f ? "looking towards B" : "looking away from B");
    const bool towardsB = forward > 0.0f;
    SwitchAreaOn(a);
    world.PlaceCamera(QyVector3(5, 2.5f, 0), forward);
    world.Process();
    ASSERT_EQ(world.Camera()->GetArea(), a);
    ASSERT_EQ(world.Camera()->GetParent(), a);

    SwitchAreaOff(a);
    Unmark({a, b, c, d});
    world.Process();
    EXPECT_TRUE(CameraIn(a, false));
    EXPECT_TRUE(Marked(a));
    EXPECT_EQ(Marked(b), towardsB);

    SwitchAreaOn(a);
    Unmark({a, b, c, d});
    world.Process();
    EXPECT_TRUE(CameraIn(a, true));
    EXPECT_TRUE(Marked(a));
    ASSERT_EQ(a->GetVisibleVolumes().size(), 1u);
    EXPECT_EQ(Marked(b), towardsB);
    if (towardsB) {
      ASSERT_EQ(b->GetVisibleVolumes().size(), 1u);
      EXPECT_EQ(b->GetVisibleVolumes()[0].GetFromCamera(), 0u);  // through the opening
    }
  }
}

// The camera steps from B into C while C is switched off: it is in C, out of
// the tree, and once C is on it hangs under C and C is marked.
TEST_F(QyPortalManagerTest, ACameraThatCrossedIntoASwitchedOffRoomIsInItOnceItIsOn) {
  world.PlaceCamera(QyVector3(19.8f, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetArea(), b);
  SwitchAreaOff(c);
  world.MoveCamera(QyVector3(20.3f, 2.5f, 0));  // through the opening at x = 20
  world.Process();
  EXPECT_TRUE(CameraIn(c, false));

  // Standing still in C, which comes on.
  world.PlaceCamera(QyVector3(20.3f, 2.5f, 0));
  SwitchAreaOn(c);
  Unmark({a, b, c, d});
  world.Process();
  EXPECT_TRUE(CameraIn(c, true));
  EXPECT_TRUE(Marked(c));
  EXPECT_FALSE(Marked(b));  // behind the camera

  // The search finds the room holding the camera whether it is on or off.
  if (world.Camera()->GetParent()) world.Camera()->Destroy(0);
  world.Camera()->SetArea(nullptr);
  SwitchAreaOff(c);
  world.Process();
  EXPECT_TRUE(CameraIn(c, false));
}

// With culling disabled, the area holding the camera takes it whether it is
// on or off; the camera hangs under it only while it is on.
TEST_F(QyPortalManagerTest, DisabledCullingGivesTheCameraItsRoomAndHangsItThereOnlyWhileOn) {
  world.portals.SetBaseFlags(world.portals.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetArea(), a);
  ASSERT_EQ(world.Camera()->GetParent(), a);

  SwitchAreaOff(a);
  world.Process();
  EXPECT_TRUE(CameraIn(a, false));

  // Into B while it is off, out of every area, and B comes on.
  SwitchAreaOff(b);
  world.PlaceCamera(QyVector3(15, 2.5f, 0));
  world.Process();
  EXPECT_TRUE(CameraIn(b, false));
  SwitchAreaOn(b);
  world.Process();
  EXPECT_TRUE(CameraIn(b, true));
  for (QySgAreaNode* area : {a, b, c, d}) EXPECT_TRUE(Marked(area));
}

TEST_F(QyPortalManagerTest, WithEveryAreaExcludedTheCameraStaysWhereItIs) {
  for (QySgAreaNode* area : {a, b, c, d}) area->SetBaseFlags(area->GetBaseFlags() | QY_AREA_EXCLUDED);
  QyNodePtr holder(new QySgNode);
  static_cast<QySgNode*>(holder.Get())->AddChild(world.Camera());
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), nullptr);
  EXPECT_EQ(world.Camera()->GetParent(), holder.Get());
  world.Camera()->Destroy(0);
  static_cast<QySgNode*>(holder.Get())->Detach();
}

TEST_F(QyPortalManagerTest, APortalWhoseAreaWentLeadsTheCameraNowhere) {
  world.PlaceCamera(QyVector3(18, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetArea(), b);
  // C goes: B's portal keeps its linked flag but has no area behind it.
  world.portals.UnlinkArea(c);
  PortalOf(b, 1).SetTarget(nullptr);
  ASSERT_EQ(PortalOf(b, 1).GetLinked(), 1u);
  world.PlaceCamera(QyVector3(19.8f, 2.5f, 0));
  world.MoveCamera(QyVector3(20.3f, 2.5f, 0));  // a short step across x = 20
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), b);
  EXPECT_EQ(world.Camera()->GetParent(), b);
}

TEST_F(QyPortalManagerTest, TwoPathsWithOneVolumeAddItOnceAndCloseBothPortals) {
  // E holds two openings in one place; F, made after it, pairs with both.
  QySgAreaNode* e = world.Room("E", 60, 70, {AreaWorld::WallBelow(70), AreaWorld::WallBelow(70)});
  QySgAreaNode* f = world.Room("F", 70, 80, {AreaWorld::WallAbove(70)});
  ASSERT_EQ(PortalOf(e, 0).GetTarget(), f);
  ASSERT_EQ(PortalOf(e, 1).GetTarget(), f);
  world.PlaceCamera(QyVector3(65, 2.5f, 0));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), e);
  EXPECT_TRUE(Marked(f));
  EXPECT_EQ(f->GetVisibleVolumes().size(), 1u);
  EXPECT_EQ(world.portals.GetLastSteps(), 1u);
}

TEST_F(QyPortalManagerTest, DisabledCullingShowsEveryAreaThroughTheCameraVolume) {
  world.portals.SetBaseFlags(world.portals.GetBaseFlags() & ~QY_BASEFLAG_ENABLED);
  world.PlaceCamera(QyVector3(25, 2.5f, 0), -1.0f);
  world.Process();
  for (QySgAreaNode* area : {a, b, c, d}) {
    EXPECT_TRUE(Marked(area));
    ASSERT_EQ(area->GetVisibleVolumes().size(), 1u);
    EXPECT_EQ(area->GetVisibleVolumes()[0].GetFromCamera(), 1u);
  }
  EXPECT_EQ(world.Camera()->GetArea(), c);
  EXPECT_EQ(PortalOf(a, 0).GetPassed(), 1u);
}

TEST_F(QyPortalManagerTest, AFrozenCameraDecidesWhatTheDebugCameraSees) {
  QyNodePtr gameCamera(new QySgCameraNode);
  auto* game = static_cast<QySgCameraNode*>(gameCamera.Get());
  game->GetFrustum() = world.Camera()->GetFrustum();  // looking along +x from the origin
  world.cameras.SetDefaultCamera(game);
  world.portals.SetDebugBits(QY_PORTAL_FREEZE_CAMERA);
  world.PlaceCamera(QyVector3(25, 2.5f, 0), -1.0f);  // the camera drawing
  world.Process();
  EXPECT_EQ(game->GetArea(), a);  // the default camera stands at the origin, in A
  EXPECT_EQ(world.Camera()->GetArea(), nullptr);
  EXPECT_TRUE(Marked(b));
  world.cameras.SetDefaultCamera(nullptr);
  game->Detach();
}

TEST_F(QyPortalManagerTest, TheScenesAreasAreReadAgainWhenItsChildrenChange) {
  // The camera stands in A. Each pass after a change of the root's children
  // must see the areas the root holds then, not those of an earlier pass.
  const auto placeOutsideItsArea = [&] {
    if (world.Camera()->GetParent()) world.Camera()->Destroy(0);
    world.Camera()->SetArea(nullptr);
    world.PlaceCamera(QyVector3(5, 2.5f, 0));
  };
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  ASSERT_EQ(world.Camera()->GetArea(), a);
  // A taken out of the scene (no longer drawn, still alive): the nearest
  // area left is B.
  placeOutsideItsArea();
  a->Destroy(0);
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), b);
  // Put back first among the root's children, without a new pairing.
  placeOutsideItsArea();
  world.Root()->AddChildFirst(a);
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), a);
  // Unchanged children: the pass gives the same answer again.
  placeOutsideItsArea();
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), a);
  // An area that is no longer a child of the root is not marked.
  placeOutsideItsArea();
  d->Destroy(0);
  Unmark({a, b, c, d});
  world.Process();
  EXPECT_FALSE(Marked(d));
  EXPECT_TRUE(Marked(a));
  world.Root()->AddChild(d);
}

TEST_F(QyPortalManagerTest, ASceneWithoutAreasIsNotCulled) {
  QyNodePtr bare(new QySgNode);
  QyNodePtr child(new QySgNode);
  static_cast<QySgNode*>(bare.Get())->AddChild(static_cast<QySgNode*>(child.Get()));
  world.portals.ProcessScene(static_cast<QySgNode*>(bare.Get()), world.Camera());
  EXPECT_EQ(world.Camera()->GetArea(), nullptr);
  static_cast<QySgNode*>(bare.Get())->Detach();
}

TEST_F(QyPortalManagerTest, DebuggingListsEachPassageAndShowsTheOneUnderTheCursor) {
  RecordingDebugManager debug;
  RecordingSceneDebugView view;
  world.areas.SetDebugView(&view);
  world.portals.SetDebugBits(QY_PORTAL_DEBUG);
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  // The right button held: no line is selected.
  view.hasCursor = true;
  view.cursorY = 47.0f;
  view.cursorState = 0x20;
  world.Process();
  EXPECT_EQ(view.Texts(), (std::vector<std::string>{
                              "Portal Debugging On: Root:A:0 Freeze Camera: Off",
                              "[L:00 00 (C:001)] A:0 -- P:0 --> B:0 Clipped:Yes CameraFrustum:No",
                              "[L:01 00 (C:001)] B:0 -- P:1 --> C:0 Clipped:Yes CameraFrustum:No",
                          }));
  ASSERT_EQ(view.lines.size(), 3u);
  EXPECT_EQ(view.lines[0].colour, 0xFF00FF00u);
  EXPECT_EQ(view.lines[0].y, 10.0f);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(view.lines[i].x, 10.0f);
    EXPECT_EQ(view.lines[i].y, 25.0f + 15.0f * static_cast<float>(i - 1));
    EXPECT_EQ(view.lines[i].colour, 0x4FFFFFFFu);
  }
  EXPECT_EQ(world.portals.GetSelectedLine(), -1);
  EXPECT_TRUE(debug.coloured.empty());

  // The middle button held at y 47 selects line (47 - 25) / 15 = 1: it is
  // repeated in green, and its volume and both its portals are drawn (which
  // clears their passed flags).
  view.lines.clear();
  view.cursorState = 0x40;
  world.portals.SetDebugBits(QY_PORTAL_DEBUG | QY_PORTAL_FREEZE_CAMERA);
  world.cameras.SetDefaultCamera(world.Camera());
  world.Process();
  EXPECT_EQ(world.portals.GetSelectedLine(), 1);
  ASSERT_EQ(view.lines.size(), 4u);
  EXPECT_EQ(view.lines[0].text, "Portal Debugging On: Root:A:0 Freeze Camera: On");
  EXPECT_EQ(view.lines[3].text, view.lines[2].text);
  EXPECT_EQ(view.lines[3].y, 40.0f);
  EXPECT_EQ(view.lines[3].colour, 0xFF00FF00u);
  EXPECT_FALSE(debug.coloured.empty());
  EXPECT_EQ(PortalOf(b, 1).GetPassed(), 0u);
  EXPECT_EQ(PortalOf(c, 0).GetPassed(), 0u);
  EXPECT_EQ(PortalOf(a, 0).GetPassed(), 1u);

  // Released, the selection stays.
  view.cursorState = 0;
  world.Process();
  EXPECT_EQ(world.portals.GetSelectedLine(), 1);
  world.cameras.SetDefaultCamera(nullptr);
  world.areas.SetDebugView(nullptr);
}

TEST(QyPortalManagerWalkTest, APortalIsPassedAtMostThreeTimesAFrame) {
  // A (0..10) opens into B through four separate openings side by side at
  // x = 10; B opens into C through one wide opening at x = 20. Each of the
  // four views into B reaches that opening, but it lets three through.
  AreaWorld world;
  std::vector<AreaWorldPortal> fromA, intoB;
  for (const float z0 : {-4.0f, -2.0f, 0.5f, 2.5f}) {
    fromA.push_back(AreaWorldPortal{10, 1, 4, z0, z0 + 1.5f, -1});
    intoB.push_back(AreaWorldPortal{10, 1, 4, z0, z0 + 1.5f, 1});
  }
  intoB.push_back(AreaWorldPortal{20, -5, 10, -15, 15, -1});
  QySgAreaNode* a = world.Room("A", 0, 10, fromA);
  QySgAreaNode* b = world.Room("B", 10, 20, intoB);
  QySgAreaNode* c = world.Room("C", 20, 30, {AreaWorldPortal{20, -5, 10, -15, 15, 1}});
  for (std::uint32_t i = 0; i < 5; ++i)
    ASSERT_NE(world.Definition(b)->GetPortal(i)->GetTarget(), nullptr) << i;
  RecordingSceneDebugView view;
  world.areas.SetDebugView(&view);
  world.portals.SetDebugBits(QY_PORTAL_DEBUG);
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.Process();
  EXPECT_EQ(world.Camera()->GetArea(), a);
  EXPECT_EQ(b->GetVisibleVolumes().size(), 4u);
  EXPECT_EQ(c->GetVisibleVolumes().size(), 3u);
  EXPECT_EQ(world.portals.GetLastSteps(), 7u);
  std::vector<std::string> throughWide;
  for (const std::string& text : view.Texts()) {
    if (text.find("B:0 -- P:4 --> C:0") != std::string::npos) throughWide.push_back(text.substr(0, 17));
  }
  EXPECT_EQ(throughWide,
            (std::vector<std::string>{"[L:04 03 (C:001)]", "[L:05 02 (C:002)]", "[L:06 01 (C:003)]"}));
  // Counts are back to 0 for the next frame.
  EXPECT_EQ(world.Definition(b)->GetPortal(4)->GetVisitCount(), 0u);
  EXPECT_EQ(world.Definition(c)->GetPortal(0)->GetVisitCount(), 0u);
  world.areas.SetDebugView(nullptr);
}

// --- Clipping ------------------------------------------------------------------------------------

TEST_F(QyPortalManagerTest, ClippingKeepsThePartOfThePortalInsideTheVolume) {
  const QyPortal& opening = PortalOf(a, 0);
  QyFrustum result;
  const struct {
    QyVector3 eye;
    float forward;
    std::uint32_t answer, planes, fromCamera;
  } cases[] = {
      {{5, 2.5f, 0}, 1, 1, 4, 0},      // the whole opening in view
      {{15, 2.5f, 0}, -1, 0, 0, 0},    // seen from behind
      {{9.95f, 2.5f, 0}, 1, 0, 6, 1},  // at the opening: the volume itself
      {{5, 2.5f, 0}, -1, 0, 0, 0},     // looking away: clipped to nothing
      {{9.5f, 2.5f, 0}, 1, 1, 4, 0},
  };
  for (const auto& row : cases) {
    result = QyFrustum();
    world.PlaceCamera(row.eye, row.forward);
    const std::uint32_t answer = world.portals.ClipPortal(opening, world.Camera()->GetFrustum(), result);
    EXPECT_EQ(answer, row.answer) << row.eye.x << " " << row.forward;
    EXPECT_EQ(result.GetPlaneCount(), row.planes) << row.eye.x << " " << row.forward;
    EXPECT_EQ(result.GetFromCamera(), row.fromCamera) << row.eye.x << " " << row.forward;
  }
  // A portal volume's box holds the apex and the far points.
  world.PlaceCamera(QyVector3(5, 2.5f, 0));
  world.portals.ClipPortal(opening, world.Camera()->GetFrustum(), result);
  EXPECT_EQ(result.GetBoxMin().x, 5.0f);
  EXPECT_GT(result.GetBoxMax().x, 500.0f);
}

}  // namespace
