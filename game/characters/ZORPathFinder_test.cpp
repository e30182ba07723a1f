/*
 * Exercises the path finder end to end: path files are built in memory, loaded into a finder, and
 * the nodes, costs, bird positions and paths that come out are checked. A test loads a graph first
 * and queries it afterwards, as a load replaces the nodes of the one before. Expected values are
 * either worked out by hand from a small layout or recomputed by a plain sort over the loaded
 * nodes. The collision tests add a physics world holding one body of walls, and the last test
 * judges hits against the logic objects of a small game world.
 */
#include "game/characters/ZORPathFinder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/QySgTransformNode.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/characters/ZORAStarMarker.h"
#include "game/characters/ZORBirdManager.h"
#include "game/characters/ZORPath.h"
#include "game/interface/ZORPointInteractMap.h"
#include "game/logic/ZORLogicObject.h"
#include "tests/support/CollisionMeshBuilder.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/util/XQRandom.h"

namespace {

using Entry = PathFileBuilder::InterestingPosition;

// GoogleTest constructs this fixture anew for each test, so a finder starts without nodes and with
// its default random source. What one test loads or scales cannot reach the next.
class ZORPathFinderTest : public testing::Test {
 protected:
  // The file image is local and gone when this returns, so the later queries of a test run on what
  // the finder took out of it. The walking offset of 0.15 is added here to every file height.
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
    points.reserve(static_cast<std::size_t>(path.GetNumPoints()));
    for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) points.push_back(path.GetPointPosition(i));
    return points;
  }
  // Two ways from A to C: over B (z = +1) and over D (z = -1), D dearer by
  // its file cost.
  static PathFileBuilder Diamond() {
    // Links are indices in the order of adding: A is 0, B 1, C 2, D 3, and each link is given from
    // both of its ends. The four sides are all sqrt(4 + 4) = 2.83 long, so both ways measure 5.66
    // and only the cost can decide between them. `Last()` is D at that point, so a node added
    // after it would take the dearer cost instead.
    PathFileBuilder builder;
    builder.AddNode(0.0f, 0.0f, 0.0f, "A", {1, 3});
    builder.AddNode(2.0f, 0.0f, 2.0f, "B", {0, 2});
    builder.AddNode(4.0f, 0.0f, 0.0f, "C", {1, 3});
    builder.AddNode(2.0f, 0.0f, -2.0f, "D", {0, 2});
    builder.Last().costScale = 2.0f;
    return builder;
  }

  // Declared first, so it is in place before the finder and the birds are constructed and goes
  // only after both are destroyed.
  ScopedThrowingFatalReporter m_fatal;
  ZORPathFinder m_finder;
  ZORBirdManager m_birds;
};

TEST_F(ZORPathFinderTest, WalkNodesAreRaisedAndARefusedFileLeavesNone) {
  LoadWalk(PathFileBuilder().AddNode(1.0f, 2.0f, 3.0f, "door"));
  ASSERT_EQ(m_finder.GetNumNodes(), 1u);
  EXPECT_FLOAT_EQ(m_finder.GetNode(0)->GetPosition().y, 2.15f);
  EXPECT_STREQ(m_finder.GetNodeName(0), "door");
  // The finder already holds a node here, so the count falling from 1 to 0 shows that a refused
  // file also drops the earlier graph. With no node left, index 0 is itself out of range and trips
  // the fatal check below.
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
  // The fields are centre x, y, z, inner radius, outer radius and id, as the checks further down
  // read them back.
  const std::vector<Entry> two = {{1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 77}, {6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 78}};
  const auto node = [] { return PathFileBuilder().AddNode(0.0f, 0.0f, 0.0f, "f"); };
  // A block is taken whole or not at all: "cut entry" and "left-over bytes" both contain a
  // complete first entry, yet the birds get just the default spot. `node()` builds a new file for
  // each row, so a block added in one row does not show up in another.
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
    // A new manager per case keeps the counts independent, while the finder is shared and has its
    // flight graph replaced on each load.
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
      // The second entry is the one checked, since it reads correctly only if the first was
      // stepped over by its exact size, which the id changes.
      EXPECT_EQ(birds.GetInterestingPositionCentre(1), XQVector3(6.0f, 7.0f, 8.0f));
      EXPECT_EQ(birds.GetInterestingPositionInnerRadius(1), 9.0f);
      EXPECT_EQ(birds.GetInterestingPositionOuterRadius(1), 10.0f);
      EXPECT_TRUE(birds.IsInterestingPositionEnabled(1));
    }
    // A refused file or a single node gives no flight.
    ZORPath path;
    m_finder.FindFlyPath(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 0.0f), path);
    EXPECT_EQ(path.GetNumPoints(), 0);
    // `GetNumNodes` counts the walking graph, which loading a flight file must leave alone.
    EXPECT_EQ(m_finder.GetNumNodes(), 0u);
  }
  ZORBirdManager birds;
  const std::vector<std::uint8_t> bytes = node().FlyBlock(two, 1).Bytes();
  m_finder.LoadFlightPathsFromMemory(bytes.data(), bytes.size(), birds);
  EXPECT_EQ(birds.GetInterestingPositionId(0), 77u);
  EXPECT_EQ(birds.GetInterestingPositionId(1), 78u);
  // The next set's file replaces the positions.
  const std::vector<std::uint8_t> next = node().FlyBlock({two[0]}, 1).Bytes();
  // The same manager is loaded a second time: the count goes from 2 to 1, not to 3, so the old
  // positions are dropped and not added to.
  m_finder.LoadFlightPathsFromMemory(next.data(), next.size(), birds);
  EXPECT_EQ(birds.GetNumInterestingPositions(), 1u);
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
  // The rows build on each other, as they all set node 0. Positive infinity is ignored, so its row
  // expects the 1e-7 left by the NaN row; put after 2.5 it would have to expect 2.5. The last row
  // sets 1, which answers the node's file cost, here also 1.
  const Case cases[] = {{2.5f, 2.5f},
                        {0.0f, 1e-7f},
                        {-4.0f, 1e-7f},
                        {std::nanf(""), 1e-7f},
                        {std::numeric_limits<float>::infinity(), 1e-7f},
                        {-std::numeric_limits<float>::infinity(), 1e-7f},
                        {1.0f, 1.0f}};
  for (const Case& c : cases) {
    m_finder.SetNodeCostScale(0, c.scale);
    EXPECT_EQ(m_finder.GetNodeCostScale(0), c.kept) << static_cast<double>(c.scale);
  }
  m_finder.SetNodeEnabled(false, "Gate");
  EXPECT_EQ(m_finder.GetNodeCostScale(0), 200.0f);
  EXPECT_EQ(m_finder.GetNodeCostScale(1), 200.0f);
  EXPECT_EQ(m_finder.GetNodeCostScale(2), 3.0f);
  // Enabling does not bring back an earlier scale, it sets 1. For this node a scale of 1 reads as
  // its file cost, so the answer goes from 200 back to 3.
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
  // B stands at z = 2 with a radius of 1, so its near edge is at z = 1. A limit of 0.5 lies
  // between that edge and the straight line from A to C at z = 0, which leaves room for pulling
  // and rounding to move the points.
  for (const XQVector3& p : Points(path)) overB = overB || p.z > 0.5f;
  EXPECT_TRUE(overB);
  path.Clear();
  // The lower-case name matches B and gives it the scale 200 against D's file cost of 2, so the
  // equally long way over D becomes the cheaper one.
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
  // Raised by 0.15 the nodes stand at 0.15, 1.65, 0 and, for "high", 10.15. With radius 1 the
  // level distances are 5 - 1 = 4 for "far", 1 - 1 = 0 for "near" and 2 - 1 = 1 for "mid". "high"
  // is as close as "near" in plan, but its height counts, which puts it last.
  file.AddNode(5.0f, 0.0f, 0.0f, "far").AddNode(1.0f, 1.5f, 0.0f, "near").AddNode(2.0f, -0.15f, 0.0f, "mid");
  file.AddNode(1.0f, 10.0f, 0.0f, "high");
  LoadWalk(file);
  Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
  m_finder.FindNearestNodes(XQVector3(0.0f, 0.0f, 0.0f), nearest, 3);
  ASSERT_EQ(nearest.GetCount(), 3u);
  // "near" stands 1.65 higher: measured at its height, 1 - radius 1 = 0.
  EXPECT_EQ(nearest[0].m_index, 1);
  EXPECT_FLOAT_EQ(nearest[0].m_distance, 0.0f);
  EXPECT_EQ(nearest[1].m_index, 2);
  EXPECT_FLOAT_EQ(nearest[1].m_distance, 1.0f);
  EXPECT_EQ(nearest[2].m_index, 0);
  // Asking for more nodes than the graph has gives all of them and no filler entries.
  m_finder.FindNearestNodes(XQVector3(0.0f, 0.0f, 0.0f), nearest, 10);
  ASSERT_EQ(nearest.GetCount(), 4u);
  EXPECT_EQ(nearest[3].m_index, 3);

  // A full list drops its farthest: the ten nearest of a grid, as a plain
  // sort of every distance gives them (equals in node order).
  LoadWalk(PathFileBuilder::Grid(12, 12));
  const XQVector3 from(4.3f, 0.0f, 7.6f);
  m_finder.FindNearestNodes(from, nearest, 10);
  std::vector<std::pair<float, std::int32_t>> all;
  // Each distance is taken at the node's own height, so only the plan distance orders the grid.
  for (std::uint32_t i = 0; i < m_finder.GetNumNodes(); ++i)
    all.emplace_back(
        m_finder.GetNode(i)->DistanceFrom(XQVector3(from.x, m_finder.GetNode(i)->GetPosition().y, from.z)),
        static_cast<std::int32_t>(i));
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  ASSERT_EQ(nearest.GetCount(), 10u);
  for (std::uint32_t k = 0; k < 10; ++k) EXPECT_EQ(nearest[k].m_index, all[k].second) << k;
}

TEST_F(ZORPathFinderTest, NearestNodesOfMixedShapesMatchAPlainSortEverywhere) {
  // Circles and boxes of many sizes at many heights; from many places the
  // ten nearest are those of a plain stable sort of every distance.
  std::uint32_t seed = 12345u;
  // A small linear congruential generator: the product wraps at 32 bits, and the upper 24 bits
  // divided by 2^24 give a fraction from 0 to below 1 that a float holds exactly. A fraction of
  // 0.5 turns the range -20 to 20 into 0. The low 8 bits are dropped because they repeat after few
  // steps. The order in which a call's arguments are drawn is up to the compiler, which does no
  // harm, as the expected values come from the loaded nodes.
  auto next = [&seed](float low, float high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  PathFileBuilder file;
  for (int i = 0; i < 300; ++i) {
    file.AddNode(next(-20.0f, 20.0f), next(-3.0f, 3.0f), next(-20.0f, 20.0f), "n");
    file.Last().extentA = next(0.0f, 3.0f);
    // Equal extents make a circle and unequal ones a box, so even nodes are circles and odd ones
    // boxes.
    file.Last().extentB = i % 2 == 0 ? file.Last().extentA : next(0.0f, 3.0f);
  }
  LoadWalk(file);
  Gui::GuiArray<ZORPathFinder::DistIndex> nearest;
  for (int q = 0; q < 50; ++q) {
    const XQVector3 from(next(-25.0f, 25.0f), next(-4.0f, 4.0f), next(-25.0f, 25.0f));
    m_finder.FindNearestNodes(from, nearest, 10);
    std::vector<std::pair<float, std::int32_t>> all;
    for (std::uint32_t i = 0; i < m_finder.GetNumNodes(); ++i) {
      const ZORAStarMarker* node = m_finder.GetNode(i);
      XQVector3 probe = from;
      // This restates the finder's height rule: a node less than 2 above or below is measured as
      // if level with the position, a farther one with its height included. Nodes lie between
      // -2.85 and 3.15 and positions between -4 and 4, so both branches occur.
      if (std::fabs(probe.y - node->GetPosition().y) < 2.0f) probe.y = node->GetPosition().y;
      all.emplace_back(node->DistanceFrom(probe), static_cast<std::int32_t>(i));
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ASSERT_EQ(nearest.GetCount(), 10u);
    for (std::uint32_t k = 0; k < 10; ++k) {
      EXPECT_EQ(nearest[k].m_index, all[k].second) << q << " " << k;
      // The floats are compared exactly, so a faster search must still report the very value
      // `DistanceFrom` gives and not one merely close to it.
      EXPECT_EQ(nearest[k].m_distance, all[k].first) << q << " " << k;
    }
  }
}

TEST_F(ZORPathFinderTest, WithoutNodesOrOnOneNodeTheWalkIsStraight) {
  ZORPath path;
  const XQVector3 from(0.0f, 0.0f, 0.0f);
  const XQVector3 to(3.0f, 0.0f, 1.0f);
  // The flags 10 are `kSmooth` and `kPassableHits`. No file has been loaded, so the walk consists
  // of its two ends.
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
  // Walk points carry no node index, unlike the points of a flight, which name the node they were
  // drawn in.
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) EXPECT_EQ(path.GetPoint(i)->m_nodeIndex, -1);
}

TEST_F(ZORPathFinderTest, PullingCutsStraightCorridorsAndKeepsCorners) {
  for (const float extentB : {1.0f, 0.5f}) {  // circles, then boxes
    SCOPED_TRACE(extentB);
    PathFileBuilder corridor;
    const auto add = [&](float x, float z, const char* name, const std::vector<std::uint32_t>& links) {
      // The file height of -0.15 cancels the walking offset, so the nodes stand at y = 0, level
      // with the ends of the walks.
      corridor.AddNode(x, -0.15f, z, name, links);
      corridor.Last().extentA = 1.0f;
      corridor.Last().extentB = extentB;
    };
    add(0.0f, 0.0f, "a", {1});
    add(2.0f, 0.0f, "b", {0, 2});
    add(4.0f, 0.0f, "c", {1, 3});
    add(4.0f, 4.0f, "d", {2});
    LoadWalk(corridor);
    for (std::uint32_t i = 0; i < m_finder.GetNumNodes(); ++i) {
      EXPECT_EQ(m_finder.GetNode(i)->GetShape(),
                extentB == 1.0f ? ZORAStarMarker::kCircular : ZORAStarMarker::kBox);
    }
    ZORPath straight;
    // The line z = 0 from x = -1 to 4.5 runs through the middle of a, b and c and ends inside c,
    // which reaches to x = 5. No node point is needed between the ends, so pulling leaves 2
    // points.
    m_finder.FindPath(XQVector3(-1.0f, 0.0f, 0.0f), XQVector3(4.5f, 0.0f, 0.0f), straight, 0);
    EXPECT_EQ(straight.GetNumPoints(), 2);
    ZORPath bent;
    m_finder.FindPath(XQVector3(-1.0f, 0.0f, 0.0f), XQVector3(4.0f, 0.0f, 4.5f), bent, 0);
    ASSERT_GT(bent.GetNumPoints(), 2);
    // The corner is cut inside the last straight node, never outside the
    // corridor.
    for (std::int32_t i = 0; i < bent.GetNumPoints(); ++i) {
      const XQVector3 p = bent.GetPointPosition(i);
      // The limits are the outer edges of the corridor: c and d reach to x = 4 + 1, and the
      // straight part to z = 0 - 1.
      EXPECT_LE(p.x, 5.0f);
      EXPECT_GE(p.z, -1.0f);
    }
  }
}

TEST_F(ZORPathFinderTest, FlyPathsHoldOnlyNodePointsWithinTheirNodes) {
  PathFileBuilder file;
  file.AddNode(0.0f, 5.0f, 0.0f, "a", {1}).AddNode(10.0f, 5.0f, 0.0f, "b", {0, 2});
  file.AddNode(20.0f, 5.0f, 0.0f, "c", {1});
  LoadFly(file.FlyBlock({Entry{}}));
  ZORPath path;
  m_finder.FindFlyPath(XQVector3(-1.0f, 5.0f, 0.0f), XQVector3(21.0f, 5.0f, 0.0f), path);
  // One point per node and nothing else: the asked places at x = -1 and 21 are not part of a
  // flight, whereas a walk begins and ends at its given places.
  ASSERT_EQ(path.GetNumPoints(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    const ZORPathPoint* point = path.GetPoint(i);
    EXPECT_EQ(point->m_nodeIndex, i);
    const float dx = point->m_position.x - 10.0f * static_cast<float>(i);
    EXPECT_LE(std::sqrt(dx * dx + point->m_position.z * point->m_position.z), 1.0f + 1e-5f);
    // The height equals the file's 5 exactly: flight nodes are not raised, and the random offset
    // moves a point only in x and z.
    EXPECT_EQ(point->m_position.y, 5.0f);
  }
}

// Answers the top of every range, and records the ranges asked.
class TopRandom : public XQRandom {
 public:
  // Returning the top of the range makes the offsets predictable: a full turn, which points along
  // +x, and the whole radius.
  std::int32_t IRandom(std::int32_t min, std::int32_t max) override {
    ranges.emplace_back(min, max);
    return max;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> ranges;
};

TEST_F(ZORPathFinderTest, NodeOffsetsDrawWholeDegreesAndThousandthsOfTheRadius) {
  TopRandom random;
  m_finder.SetRandomGenerator(&random);
  PathFileBuilder file;
  file.AddNode(0.0f, 0.0f, 0.0f, "a", {1}).AddNode(10.0f, 0.0f, 0.0f, "b", {0});
  file.Last().extentA = 0.5f;
  file.Last().extentB = 0.25f;
  LoadFly(file);
  ZORPath path;
  m_finder.FindFlyPath(XQVector3(0.0f, 0.0f, 0.0f), XQVector3(10.0f, 0.0f, 0.0f), path);
  // The finder belongs to the fixture and outlives the local generator, so the pointer is taken
  // back before `random` goes out of scope.
  m_finder.SetRandomGenerator(nullptr);
  ASSERT_EQ(path.GetNumPoints(), 2);
  // Goal first: 360 degrees and the whole radius, 500 thousandths.
  using Range = std::pair<std::int32_t, std::int32_t>;
  // The path is built from the goal back, so b draws first. Its radius is the first extent, 0.5,
  // which gives 500 thousandths and a point at 10 + 0.5; a follows with radius 1 and ends at x =
  // 1.
  EXPECT_EQ(random.ranges, (std::vector<Range>{{0, 360}, {0, 500}, {0, 360}, {0, 1000}}));
  EXPECT_NEAR(path.GetPointPosition(1).x, 10.5f, 1e-5f);
  EXPECT_NEAR(path.GetPointPosition(1).z, 0.0f, 1e-5f);
  EXPECT_NEAR(path.GetPointPosition(0).x, 1.0f, 1e-5f);
}

TEST_F(ZORPathFinderTest, SmoothingKeepsThePointsAsCornersAndInsertsSamples) {
  ZORPath path;
  const std::vector<XQVector3> points = {
      {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 4.0f}, {8.0f, 0.0f, 4.0f}};
  m_finder.SmoothPathCorners(path, points, 4, 0.025f);
  // Each of the two inner points becomes 4 samples, itself and 4 more samples, 9 in all, and the
  // two ends are kept as they are: 20 points. Index 0 is the start and 1 to 4 are samples, which
  // puts the first inner point at index 5.
  ASSERT_EQ(path.GetNumPoints(), 1 + 2 * 9 + 1);
  std::int32_t corners = 0;
  for (std::int32_t i = 0; i < path.GetNumPoints(); ++i) corners += path.GetPoint(i)->m_isCorner;
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(path.GetPoint(5)->m_isCorner, 1);
  EXPECT_EQ(path.GetPointPosition(5), points[1]);
  // The path still holds the 20 points from before, so the count of 2 shows that they are
  // replaced. Without an inner point there is no corner to round.
  m_finder.SmoothPathCorners(path, {points[0], points[3]}, 4, 0.025f);
  ASSERT_EQ(path.GetNumPoints(), 2);
  EXPECT_EQ(path.GetPointPosition(1), points[3]);
}

// The set's collision: quads in one mesh on one body of the default
// groups, each with its markup.
class ZORPathFinderCollisionTest : public ZORPathFinderTest {
 protected:
  // The body is taken out here because the members, the physics world among them, still exist
  // while a destructor's body runs.
  ~ZORPathFinderCollisionTest() override { RemoveBody(); }

  struct Quad {
    QyVector3 a, b, c, d;
    std::uint32_t markup;
  };
  // Replaces the whole collision, so a test can call it repeatedly and always has just one body. A
  // quad becomes the triangles abc and acd, and its markup is entered twice, as the list runs in
  // step with the triangles.
  void SetCollision(const std::vector<Quad>& quads) {
    RemoveBody();
    CollisionMeshBuilder builder;
    std::vector<std::uint32_t> markup;
    for (const Quad& q : quads) {
      builder.Triangle(q.a, q.b, q.c);
      builder.Triangle(q.a, q.c, q.d);
      markup.insert(markup.end(), {q.markup, q.markup});
    }
    m_mesh = LoadCollisionMesh(builder.Channel(9001, markup).Build());
    auto* body = new QySgRigidBodyNode;
    m_body = QyNodePtr(body);
    body->Setup(QyVector3(0.0f, 0.0f, 0.0f), QyVector3(0.0f, 0.0f, 0.0f), AsMesh(m_mesh), 0.0f, 0.5f, 0.5f);
    m_physics.AddRigidBody(body);
  }
  // A wall in the plane z = at, x from -5 to 5, y from y0 to y1, facing -z.
  static Quad WallZ(float at, float y0, float y1, std::uint32_t markup) {
    // The corner order sets the facing: (b - a) x (c - a) points along -z here and along -x in
    // `WallX`. Swapping corners would turn the wall around.
    return {{5.0f, y0, at}, {-5.0f, y0, at}, {-5.0f, y1, at}, {5.0f, y1, at}, markup};
  }
  // A wall in the plane x = at, z from z0 to z1, y from y0 to y1, facing -x.
  static Quad WallX(float at, float z0, float z1, float y0, float y1) {
    return {{at, y0, z0}, {at, y0, z1}, {at, y1, z1}, {at, y1, z0}, 0};
  }
  void RemoveBody() {
    // Without a body there is nothing to do, which covers the first `SetCollision` and a test that
    // never sets one.
    if (!m_body) return;
    m_physics.RemoveRigidBody(static_cast<QySgRigidBodyNode*>(m_body.Get()));
    m_body = QyNodePtr();
  }
  // Nodes of radius 0.1 at the given places (file heights, 0.15 lower).
  void LoadSmallNodes(const std::vector<XQVector3>& places) {
    PathFileBuilder file;
    for (const XQVector3& p : places) {
      // The offset is subtracted because loading adds it again, so the nodes end up at the heights
      // the test names.
      file.AddNode(p.x, p.y - ZORPathFinder::kWalkHeightOffset, p.z, "n");
      file.Last().extentA = file.Last().extentB = 0.1f;
    }
    LoadWalk(file);
  }

  QyPhysicsManager m_physics;
  QyNodePtr m_mesh;
  QyNodePtr m_body;
};

TEST_F(ZORPathFinderCollisionTest, TheFirstPassTakesTheNearestNodeNoWallHides) {
  struct Case {
    std::uint32_t markup;
    std::uint32_t flags;
    float behindX;  // where the line meets the wall: 0 there reads as a zero first field
    bool behind;
  };
  // Without flag 8 the wall blocks whatever its markup. With it, the markups 0x4000 and 0x400 let
  // the line through, while 0 and 0x40000 do so only where the hit's x is not 0.
  const Case cases[] = {
      {0, 0, 0.0f, false},      {0, 8, 0.0f, false},       {0x4000, 8, 0.0f, true},  {0x400, 8, 0.0f, true},
      {0x4000, 0, 0.0f, false}, {0x40000, 8, 0.0f, false}, {0x40000, 8, 1.0f, true}, {0, 8, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.markup << " " << c.flags << " " << c.behindX);
    SetCollision({WallZ(1.0f, -1.0f, 3.0f, c.markup)});
    // Node 0 is behind the wall at z = 2 and the line to it crosses z = 1 halfway, at x =
    // `behindX`. It is the nearer one, at 1.9 or 2.7 against 3.9 for the open node 1, so node 1 is
    // chosen only when the wall blocks.
    LoadSmallNodes({{2.0f * c.behindX, 0.0f, 2.0f}, {0.0f, 0.0f, -4.0f}});
    const std::int32_t node =
        m_finder.FindNearestNode(XQVector3(0.0f, 0.0f, 0.0f), m_finder.GetWalkGraph(), 4, c.flags);
    EXPECT_EQ(node, c.behind ? 0 : 1);
  }
}

TEST_F(ZORPathFinderCollisionTest, TheSecondPassPrefersANodeReachableLevel) {
  // A low wall where the way to "far" dips under it; a tall one before
  // "near".
  SetCollision({WallX(1.0f, -5.0f, 0.2f, -1.0f, 0.5f), WallX(1.0f, 0.2f, 5.0f, -1.0f, 3.0f)});
  LoadSmallNodes({{1.5f, 0.0f, 0.5f}, {2.0f, -1.0f, -0.5f}});
  const XQVector3 position(0.0f, 1.0f, 0.0f);
  // The line to node 0 meets x = 1 at y = 0.33, z = 0.33, in the tall wall, and the line to node 1
  // at y = 0, z = -0.25, in the low one, so the first pass finds neither. Held level at y = 1, the
  // way to node 1 clears the low wall's top of 0.5, while the tall wall still hides node 0. The
  // farther node therefore wins.
  EXPECT_EQ(m_finder.FindNearestNode(position, m_finder.GetWalkGraph(), 4, 0), 1);
  // When both stay hidden, the nearest one.
  SetCollision({WallX(1.0f, -5.0f, 5.0f, -1.0f, 3.0f)});
  EXPECT_EQ(m_finder.FindNearestNode(position, m_finder.GetWalkGraph(), 4, 0), 0);
  // One candidate is the answer whatever hides it.
  EXPECT_EQ(m_finder.FindNearestNode(XQVector3(0.0f, 1.0f, 10.0f), m_finder.GetWalkGraph(), 1, 0), 0);
}

// Hits on the scene nodes of logic objects: the one the player walks to and
// other agile characters never block; anything else is judged by its
// triangle (none here).
TEST(ZORPathFinderHitTest, TheWalkTargetAndOtherAgileCharactersNeverBlock) {
  ScopedThrowingFatalReporter fatal;
  GameLogicWorld world(GameObjectBlock("Anna", "\tS:\tloading_name_model = \"anna\"\r\n") +
                           GameObjectBlock("Bob", "\tS:\tloading_name_model = \"bob\"\r\n"),
                       {{"Door", 0x21000C}, {"Anna", 0xF0006}, {"Bob", ZOR_LOBTYPE_ACTOR_SIMPLE}});
  for (std::uint32_t id : {11u, 12u}) {
    auto* actor =
        dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(world.Object(id).GetTypedObject());
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(actor->GetGraphicObject(), nullptr);
  }
  // Makes a scene entity whose user data leads back to a logic object, the link by which a hit is
  // traced to its owner. A null owner gives an entity that has the link but stands for nobody.
  auto entityOf = [](XQLogicObject* owner) {
    QyNodePtr entity(new QySgEntityNode);
    auto* link = new XQInstanceUserData;
    link->m_value = owner;
    entity.Get()->SetUserData(link);
    return entity;
  };
  const QyNodePtr door = entityOf(&world.Object(10));
  const QyNodePtr annaNode = entityOf(&world.Object(11));
  const QyNodePtr bobNode = entityOf(&world.Object(12));
  const QyNodePtr nobody = entityOf(nullptr);
  // A part below the door's entity stands for the door.
  auto* handle = new QySgTransformNode;
  static_cast<QySgNode*>(door.Get())->AddChild(handle);
  ZORPointInteractMap& map = *world.Logic().GetPointInteractMap();
  ZORPathFinder finder;

  struct Case {
    const QyNodeBase* node;
    const char* name;
    const char* stateName;
    bool passable;
  };
  // The columns are hit node, target name, target state name and the expected answer. Either name
  // is enough to match the object, and case is ignored. Anna passes without being the target, Bob
  // only as the target. An entity without an owner, or a hit without a node, has nothing to match
  // and blocks even when the target is "Door".
  const Case cases[] = {
      {door.Get(), nullptr, nullptr, false},    {door.Get(), "door", nullptr, true},
      {door.Get(), nullptr, "DOOR", true},      {door.Get(), "window", "shutter", false},
      {handle, "Door", nullptr, true},          {annaNode.Get(), nullptr, nullptr, true},
      {bobNode.Get(), nullptr, nullptr, false}, {bobNode.Get(), "bob", nullptr, true},
      {nobody.Get(), "Door", "Door", false},    {nullptr, "Door", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.name ? c.name : "-") << " " << (c.stateName ? c.stateName : "-"));
    map.SetCurrentTarget(nullptr, c.name, c.stateName);
    QyCollHit hit;
    hit.m_ptrNode = QyNodePtr(const_cast<QyNodeBase*>(c.node));
    EXPECT_EQ(finder.IsHitPassable(hit), c.passable);
  }
  map.SetCurrentTarget(nullptr, nullptr, nullptr);
  handle->Detach();
}

}  // namespace
