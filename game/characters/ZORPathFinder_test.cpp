#include "game/characters/ZORPathFinder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/characters/ZORAStarMarker.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPath.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

using Entry = PathFileBuilder::InterestingPosition;

class ZORPathFinderTest : public testing::Test {
 protected:
  void LoadWalk(const PathFileBuilder& builder) {
    const std::vector<std::uint8_t> bytes = builder.Bytes();
    m_finder.LoadWalkPathsFromMemory(bytes.data(), bytes.size(), ZORPathFinder::kWalkHeightOffset);
  }
  void LoadFly(const PathFileBuilder& builder) {
    const std::vector<std::uint8_t> bytes = builder.Bytes();
    m_finder.LoadFlightPathsFromMemory(bytes.data(), bytes.size(), m_birds);
  }
  std::vector<XQVector3> Points(const ZORPath& path) {
    std::vector<XQVector3> points;
    for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) points.push_back(path.GetPointPosition(i));
    return points;
  }
  // Two ways from A to C: over B (z = +1) and over D (z = -1), D dearer by
  // its file cost.
  static PathFileBuilder Diamond() {
    PathFileBuilder builder;
    builder.AddNode(0.0f, 0.0f, 0.0f, "A", {1, 3});
    builder.AddNode(2.0f, 0.0f, 2.0f, "B", {0, 2});
    builder.AddNode(4.0f, 0.0f, 0.0f, "C", {1, 3});
    builder.AddNode(2.0f, 0.0f, -2.0f, "D", {0, 2});
    builder.Last().costScale = 2.0f;
    return builder;
  }

  ScopedThrowingFatalReporter m_fatal;
  ZORPathFinder m_finder;
  ZORBirdManager m_birds;
};

TEST_F(ZORPathFinderTest, WalkNodesAreRaisedAndARefusedFileLeavesNone) {
  LoadWalk(PathFileBuilder().AddNode(1.0f, 2.0f, 3.0f, "door"));
  ASSERT_EQ(m_finder.GetNumNodes(), 1u);
  EXPECT_FLOAT_EQ(m_finder.GetNode(0)->GetPosition().y, 2.15f);
  EXPECT_STREQ(m_finder.GetNodeName(0), "door");
  LoadWalk(PathFileBuilder().AddNode(1.0f, 2.0f, 3.0f, "door").CutShort(1));
  EXPECT_EQ(m_finder.GetNumNodes(), 0u);
  EXPECT_THAT(QyFatalTextOf([&] { m_finder.GetNodeName(0); }),
              testing::HasSubstr("nodeIdx < this->GetNumNodes()"));
}

TEST_F(ZORPathFinderTest, FlyBlocksGiveTheBirdsTheirPositions) {
  struct Case {
    const char* what;
    PathFileBuilder file;
    std::uint32_t positions;  // 0: the default spot alone
  };
  const std::vector<Entry> two = {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 77}, {6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 78}};
  const auto node = [] { return PathFileBuilder().AddNode(0.0f, 0.0f, 0.0f, "f"); };
  const Case cases[] = {
      {"no block", node(), 0},
      {"plain count", node().FlyBlock(two), 2},
      {"version 0", node().FlyBlock(two, 0), 2},
      {"version 1 with ids", node().FlyBlock(two, 1), 2},
      {"empty block", node().FlyBlock({}, 1), 0},
      {"cut entry", node().FlyBlock(two, 1).CutShort(1), 0},
      {"count below -1", node().FlyBlock({}, std::nullopt, -2), 0},
      {"negative real count", node().FlyBlock({}, 1, -5), 0},
      {"count past the bytes", node().FlyBlock(two, 1, 0x7FFFFFFF), 0},
      {"left-over bytes", node().FlyBlock(two).Trailer({1}), 0},
  };
  for (const Case& c : cases) {
    ZORBirdManager birds;
    const std::vector<std::uint8_t> bytes = c.file.Bytes();
    m_finder.LoadFlightPathsFromMemory(bytes.data(), bytes.size(), birds);
    SCOPED_TRACE(c.what);
    if (c.positions == 0) {
      ASSERT_EQ(birds.GetNumInterestingPositions(), 1u);
      EXPECT_EQ(birds.GetInterestingPositionCentre(0), XQVector3(0.0f, 0.0f, 0.0f));
      EXPECT_EQ(birds.GetInterestingPositionInnerRadius(0), 900.0f);
      EXPECT_EQ(birds.GetInterestingPositionOuterRadius(0), 1000.0f);
      EXPECT_TRUE(birds.IsInterestingPositionEnabled(0));
    } else {
      ASSERT_EQ(birds.GetNumInterestingPositions(), c.positions);
      EXPECT_EQ(birds.GetInterestingPositionCentre(1), XQVector3(6.0f, 7.0f, 8.0f));
      EXPECT_EQ(birds.GetInterestingPositionInnerRadius(1), 9.0f);
      EXPECT_EQ(birds.GetInterestingPositionOuterRadius(1), 10.0f);
      EXPECT_TRUE(birds.IsInterestingPositionEnabled(1));
    }
    // A refused file or a single node gives no flight.
    ZORPath path;
    m_finder.FindFlyPath(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 0.0f), path);
    EXPECT_EQ(path.GetNumPoints(), 0);
    EXPECT_EQ(m_finder.GetNumNodes(), 0u);
  }
  ZORBirdManager birds;
  const std::vector<std::uint8_t> bytes = node().FlyBlock(two, 1).Bytes();
  m_finder.LoadFlightPathsFromMemory(bytes.data(), bytes.size(), birds);
  EXPECT_EQ(birds.GetInterestingPositionId(0), 77u);
  EXPECT_EQ(birds.GetInterestingPositionId(1), 78u);
}

TEST_F(ZORPathFinderTest, CostScalesAreKeptInRangeAndEnabledByName) {
  PathFileBuilder file;
  file.AddNode(0.0f, 0.0f, 0.0f, "gate").AddNode(1.0f, 0.0f, 0.0f, "GATE").AddNode(2.0f, 0.0f, 0.0f, "other");
  file.Last().costScale = 3.0f;
  LoadWalk(file);
  // A scale of 1 answers the file's cost.
  EXPECT_EQ(m_finder.GetNodeCostScale(2), 3.0f);
  struct Case {
    float scale;
    float kept;
  };
  const Case cases[] = {{2.5f, 2.5f},
                        {0.0f, 1e-7f},
                        {-4.0f, 1e-7f},
                        {std::nanf(""), 1e-7f},
                        {std::numeric_limits<float>::infinity(), 1e-7f},
                        {-std::numeric_limits<float>::infinity(), 1e-7f},
                        {1.0f, 1.0f}};
  for (const Case& c : cases) {
    m_finder.SetNodeCostScale(0, c.scale);
    EXPECT_EQ(m_finder.GetNodeCostScale(0), c.kept) << c.scale;
  }
  m_finder.SetNodeEnabled(false, "Gate");
  EXPECT_EQ(m_finder.GetNodeCostScale(0), 200.0f);
  EXPECT_EQ(m_finder.GetNodeCostScale(1), 200.0f);
  EXPECT_EQ(m_finder.GetNodeCostScale(2), 3.0f);
  m_finder.SetNodeEnabled(false, "other");
  m_finder.SetNodeEnabled(true, "other");
  EXPECT_EQ(m_finder.GetNodeCostScale(2), 3.0f);
  EXPECT_THAT(QyFatalTextOf([&] { m_finder.SetNodeCostScale(3, 2.0f); }),
              testing::HasSubstr("nodeIdx < this->GetNumNodes()"));
}

TEST_F(ZORPathFinderTest, EdgeCostsUseTheScaleTheFileCostOrThePlainDistance) {
  LoadWalk(Diamond());
  ZORPath path;
  // Costs are asked for only during a search; the diamond's D costs twice
  // its distance, B once.
  m_finder.FindPath(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(4.0f, 0.0f, 0.0f), path, 0);
  bool overB = false;
  for (const XQVector3& p : Points(path)) overB = overB || p.z > 0.5f;
  EXPECT_TRUE(overB);
  path.Clear();
  m_finder.SetNodeEnabled(false, "b");
  m_finder.FindPath(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(4.0f, 0.0f, 0.0f), path, 0);
  bool overD = false;
  for (const XQVector3& p : Points(path)) {
    EXPECT_LT(p.z, 0.01f);
    overD = overD || p.z < -0.5f;
  }
  EXPECT_TRUE(overD);
  ASSERT_GE(path.GetNumPoints(), 3);
  EXPECT_EQ(path.GetPointPosition(0), XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(path.GetPointPosition(path.GetNumPoints() - 1), XQVector3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(path.GetMovePointIndex(), 0);
}

TEST_F(ZORPathFinderTest, NearestNodesAreSortedCutAndMeasuredAtTheNodesHeight) {
  PathFileBuilder file;
  file.AddNode(5.0f, 0.0f, 0.0f, "far").AddNode(1.0f, 1.5f, 0.0f, "near").AddNode(2.0f, -0.15f, 0.0f, "mid");
  file.AddNode(1.0f, 10.0f, 0.0f, "high");
  LoadWalk(file);
  std::vector<ZORPathFinder::DistIndex> nearest;
  m_finder.FindNearestNodes(XQVector3(0.0f, 0.0f, 0.0f), nearest, 3);
  ASSERT_EQ(nearest.size(), 3u);
  // "near" stands 1.65 higher: measured at its height, 1 - radius 1 = 0.
  EXPECT_EQ(nearest[0].m_index, 1);
  EXPECT_FLOAT_EQ(nearest[0].m_distance, 0.0f);
  EXPECT_EQ(nearest[1].m_index, 2);
  EXPECT_FLOAT_EQ(nearest[1].m_distance, 1.0f);
  EXPECT_EQ(nearest[2].m_index, 0);
  m_finder.FindNearestNodes(XQVector3(0.0f, 0.0f, 0.0f), nearest, 10);
  EXPECT_EQ(nearest.size(), 4u);
  EXPECT_EQ(nearest.back().m_index, 3);
}

TEST_F(ZORPathFinderTest, WithoutNodesOrOnOneNodeTheWalkIsStraight) {
  ZORPath path;
  const XQVector3 from(0.0f, 0.0f, 0.0f);
  const XQVector3 to(3.0f, 0.0f, 1.0f);
  m_finder.FindPath(from, to, path, 10);
  ASSERT_EQ(path.GetNumPoints(), 2);
  EXPECT_EQ(path.GetPointPosition(0), from);
  EXPECT_EQ(path.GetPointPosition(1), to);
  LoadWalk(PathFileBuilder().AddNode(1.0f, 0.0f, 0.0f, "one"));
  path.Clear();
  m_finder.FindPath(from, to, path, 10);
  ASSERT_EQ(path.GetNumPoints(), 2);
  EXPECT_EQ(path.GetPoint(0)->m_isCorner, 1);
  EXPECT_EQ(path.GetPoint(1)->m_isCorner, 1);
}

TEST_F(ZORPathFinderTest, AGridWalkEndsAtTheTargetThroughSmoothedCorners) {
  PathFileBuilder grid = PathFileBuilder::Grid(6, 6);
  LoadWalk(grid);
  ZORPath path;
  const XQVector3 from(-0.5f, 0.15f, -0.5f);
  const XQVector3 to(5.5f, 0.15f, 5.5f);
  m_finder.FindPath(from, to, path, 0);
  ASSERT_GE(path.GetNumPoints(), 2);
  EXPECT_EQ(path.GetPointPosition(0), from);
  EXPECT_EQ(path.GetPointPosition(path.GetNumPoints() - 1), to);
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) EXPECT_EQ(path.GetPoint(i)->m_nodeIndex, -1);
}

TEST_F(ZORPathFinderTest, FlyPathsHoldOnlyNodePointsWithinTheirNodes) {
  PathFileBuilder file;
  file.AddNode(0.0f, 5.0f, 0.0f, "a", {1}).AddNode(10.0f, 5.0f, 0.0f, "b", {0, 2});
  file.AddNode(20.0f, 5.0f, 0.0f, "c", {1});
  LoadFly(file.FlyBlock({Entry{}}));
  ZORPath path;
  m_finder.FindFlyPath(XQVector3(-1.0f, 5.0f, 0.0f), XQVector3(21.0f, 5.0f, 0.0f), path);
  ASSERT_EQ(path.GetNumPoints(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    const ZORPathPoint* point = path.GetPoint(i);
    EXPECT_EQ(point->m_nodeIndex, i);
    const float dx = point->m_position.x - 10.0f * static_cast<float>(i);
    EXPECT_LE(std::sqrt(dx * dx + point->m_position.z * point->m_position.z), 1.0f + 1e-5f);
    EXPECT_EQ(point->m_position.y, 5.0f);
  }
}

TEST_F(ZORPathFinderTest, SmoothingKeepsThePointsAsCornersAndInsertsSamples) {
  ZORPath path;
  const std::vector<XQVector3> points = {
      {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {8.0f, 0.0f, 4.0f}};
  m_finder.SmoothPathCorners(path, points, 4, 0.025f);
  ASSERT_EQ(path.GetNumPoints(), 1 + 2 * 9 + 1);
  std::int32_t corners = 0;
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) corners += path.GetPoint(i)->m_isCorner;
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(path.GetPoint(5)->m_isCorner, 1);
  EXPECT_EQ(path.GetPointPosition(5), points[1]);
  m_finder.SmoothPathCorners(path, {points[0], points[3]}, 4, 0.025f);
  ASSERT_EQ(path.GetNumPoints(), 2);
  EXPECT_EQ(path.GetPointPosition(1), points[3]);
}

}  // namespace
