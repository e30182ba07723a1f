/*
 * Checks how a marker derives shape, radius, cost and name from a node record, and compares the
 * containment, crossing and distance answers of circles and boxes side by side. MakeNode builds
 * the records, and the tests share no state. Several points tell the two shapes apart, so a mix-up
 * of their formulas shows.
 */
#include "game/characters/ZORAStarMarker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "xq/astar/XQLineSegment.h"

namespace {

ASPathFile::Node MakeNode(float x, float y, float z, float extentA, float extentB, float cost = 1.0f) {
  ASPathFile::Node node;
  node.m_position = XQVector3(x, y, z);
  node.m_extentA = extentA;
  node.m_extentB = extentB;
  node.m_costScale = cost;
  return node;
}

TEST(ZORAStarMarkerTest, ShapeRadiusCostAndNameComeFromTheNode) {
  ASPathFile::Node node = MakeNode(1.0f, 2.0f, 3.0f, 0.5f, 0.5f, 0.0f);
  // Fills the name to its limit, so a lost last character or terminator would show.
  const std::string name(ASPathFile::kMaxNameLength, 'n');
  std::snprintf(node.m_name, sizeof node.m_name, "%s", name.c_str());
  const ZORAStarMarker circle(node, {1, 1, 2});
  EXPECT_EQ(circle.GetShape(), ZORAStarMarker::kCircular);
  EXPECT_EQ(circle.GetRadius(), 0.5f);
  EXPECT_EQ(circle.GetRadiusSquared(), 0.25f);
  EXPECT_EQ(circle.GetCost(), ZORAStarMarker::kMinCost);
  EXPECT_EQ(circle.GetCostScale(), 1.0f);
  EXPECT_EQ(std::string(circle.GetName()), name);
  // The link to 1 is given twice but counts once.
  EXPECT_EQ(circle.GetNumConnections(), 2);

  // NaN fails the comparison with kMinCost, so the minimum is taken.
  const ZORAStarMarker box(MakeNode(0.0f, 0.0f, 0.0f, 2.0f, 1.0f, std::nanf("")), {});
  EXPECT_EQ(box.GetShape(), ZORAStarMarker::kBox);
  EXPECT_EQ(box.GetRadius(), 2.0f);
  EXPECT_EQ(box.GetCost(), ZORAStarMarker::kMinCost);
  XQVector3 corners[4];
  box.GetCorners(corners);
  EXPECT_EQ(corners[0].x, -2.0f);
  EXPECT_EQ(corners[0].z, 1.0f);
  EXPECT_EQ(corners[1].z, -1.0f);
  EXPECT_EQ(corners[2].x, 2.0f);
  EXPECT_EQ(corners[3].z, 1.0f);
}

TEST(ZORAStarMarkerTest, ContainsAndIntersects) {
  const ZORAStarMarker circle(MakeNode(0.0f, 0.0f, 0.0f, 1.0f, 1.0f), {});
  const ZORAStarMarker box(MakeNode(0.0f, 0.0f, 0.0f, 2.0f, 0.5f), {});
  struct Case {
    XQVector3 p;
    bool inCircle;
    bool inBox;
  };
  // 1.5 up is beyond the circle's radius 1 but within the box's y limit of 2, while z 0.6 exceeds
  // the box's half extent 0.5 alone.
  const Case cases[] = {
      {{0.5f, 0.5f, 0.5f}, true, true},   {{0.0f, 1.5f, 0.0f}, false, true},
      {{1.5f, 0.0f, 0.0f}, false, true},  {{0.0f, 0.0f, 0.6f}, true, false},
      {{0.0f, 2.5f, 0.0f}, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(circle.Contains(c.p), c.inCircle) << c.p.x << "," << c.p.y << "," << c.p.z;
    EXPECT_EQ(box.Contains(c.p), c.inBox) << c.p.x << "," << c.p.y << "," << c.p.z;
  }
  // At z 0.4 the line passes inside both radius 1 and half extent 0.5.
  const XQLineSegment passing(XQVector3(-5.0f, 0.0f, 0.4f), XQVector3(5.0f, 0.0f, 0.4f));
  const XQLineSegment wide(XQVector3(-5.0f, 0.0f, 3.0f), XQVector3(5.0f, 0.0f, 3.0f));
  EXPECT_TRUE(circle.IntersectsSegment(passing));
  EXPECT_TRUE(box.IntersectsSegment(passing));
  EXPECT_FALSE(circle.IntersectsSegment(wide));
  EXPECT_FALSE(box.IntersectsSegment(wide));
}

TEST(ZORAStarMarkerTest, DistanceFromMeasuresToTheRimOrInHeight) {
  const ZORAStarMarker circle(MakeNode(0.0f, 1.0f, 0.0f, 1.0f, 1.0f), {});
  const ZORAStarMarker box(MakeNode(0.0f, 1.0f, 0.0f, 1.0f, 2.0f), {});
  // Inside: the height difference alone.
  EXPECT_FLOAT_EQ(circle.DistanceFrom(XQVector3(0.5f, 1.5f, 0.0f)), 0.5f);
  // The point is within half extents 1 and 2, so the height 3 - 1 remains.
  EXPECT_FLOAT_EQ(box.DistanceFrom(XQVector3(0.5f, 3.0f, 1.0f)), 2.0f);
  // Outside: to the rim at the node's height.
  EXPECT_FLOAT_EQ(circle.DistanceFrom(XQVector3(4.0f, 1.0f, 0.0f)), 3.0f);
  // Half extents 1 in x and 2 in z make both distances 3: 4 - 1 and 5 - 2.
  EXPECT_FLOAT_EQ(box.DistanceFrom(XQVector3(4.0f, 1.0f, 0.0f)), 3.0f);
  EXPECT_FLOAT_EQ(box.DistanceFrom(XQVector3(0.0f, 1.0f, 5.0f)), 3.0f);
}

}  // namespace
