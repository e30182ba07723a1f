/*
 * Exercises a portal on its own and as part of rooms that an AreaWorld links through facing walls.
 * The tests cover the geometry computed from four corners, the colours of the debug drawing, and
 * what a portal keeps once the one opposite is destroyed. The last two go through the world's area
 * definitions to reach the portals, so the rooms must be made first.
 */
#include "engine/scene/QyPortal.h"

#include <gtest/gtest.h>

#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QySgAreaNode.h"
#include "tests/support/AreaWorld.h"
#include "tests/support/RecordingDebugManager.h"

namespace {

TEST(QyPortalTest, ANewPortalHasNoAreasAndTheGeometryOfItsCorners) {
  QyPortal portal;
  EXPECT_EQ(portal.GetMatchIndex(), -1);
  EXPECT_EQ(portal.GetLinked(), 0u);
  portal.SetCorner(0, QyVector3(0, 0, 0));
  portal.SetCorner(1, QyVector3(0, 2, 0));
  portal.SetCorner(2, QyVector3(0, 2, 2));
  portal.SetCorner(3, QyVector3(0, 0, 2));
  portal.SetCorner(4, QyVector3(9, 9, 9));  // no fifth corner
  portal.ComputeGeometry();
  EXPECT_EQ(portal.GetCornerCount(), 4u);
  // The first three corners give edges (0,2,0) and (0,0,2), whose cross product (4,0,0) normalises
  // to +x. Corner order therefore decides which way the plane faces.
  EXPECT_FLOAT_EQ(portal.GetPlane().x, 1.0f);
  EXPECT_FLOAT_EQ(portal.GetCentre().z, 1.0f);
  // The y values 0, 2, 2 and 0 sum to 4; a stored fifth corner would have added 9.
  EXPECT_FLOAT_EQ(portal.GetCornerSum().y, 4.0f);
  // Without an owner a portal only takes one.
  portal.Link(0, nullptr);
  EXPECT_EQ(portal.GetOwner(), nullptr);
}

TEST(QyPortalTest, DebugDrawShowsTheLinkStateAndClearsThePassedFlag) {
  RecordingDebugManager debug;
  AreaWorld world;
  QySgAreaNode* a = world.Room("A", 0, 10, {AreaWorld::WallBelow(10), AreaWorld::WallBelow(0)});
  world.Room("B", 10, 20, {AreaWorld::WallAbove(10)});
  QyPortal& linked = *world.Definition(a)->GetPortal(0);
  QyPortal& unlinked = *world.Definition(a)->GetPortal(1);
  linked.SetPassed(1);
  // The linked portal is drawn twice on purpose: the first draw consumes the passed flag, so the
  // second must show the plain linked colour.
  for (QyPortal* portal : {&linked, &linked, &unlinked}) portal->DebugDraw();
  ASSERT_EQ(debug.coloured.size(), 3u);
  EXPECT_EQ(debug.coloured[0].colours[0].value, 0x10008000u);  // linked and passed
  EXPECT_EQ(debug.coloured[1].colours[0].value, 0x10800000u);  // linked
  EXPECT_EQ(debug.coloured[2].colours[0].value, 0x10000080u);  // unlinked
  EXPECT_EQ(debug.coloured[0].positions.size(), 6u);
  EXPECT_EQ(linked.GetPassed(), 0u);
  EXPECT_EQ(debug.lines.size(), 15u);  // four edges and the normal, each time
}

TEST(QyPortalTest, AFreedPortalArrayLeavesNoTargetOnTheOtherSide) {
  AreaWorld world;
  QySgAreaNode* a = world.Room("A", 0, 10, {AreaWorld::WallBelow(10)});
  QySgAreaNode* b = world.Room("B", 10, 20, {AreaWorld::WallAbove(10)});
  // This reference stays valid through the test because only A's portals are remade, not B's.
  QyPortal& back = *world.Definition(b)->GetPortal(0);
  ASSERT_EQ(back.GetTarget(), a);
  world.Definition(a)->MakePortals(0);  // A's portals are destroyed
  EXPECT_EQ(back.GetTarget(), nullptr);
  EXPECT_EQ(back.GetOwner(), b);
}

}  // namespace
