#include "xq/astar/ASSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/PathFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

class Marker : public AStar::Connection {
 public:
  using Connection::Connection;
};

// A graph given by its links, with a cost per edge (1 unless given) and an
// estimate per node (0 unless given). It records the node each edge cost was
// asked from, which is the order in which nodes were expanded.
class TestGraph : public AStar::Cost, public AStar::PathBuilder {
 public:
  explicit TestGraph(const std::vector<std::vector<std::uint32_t>>& links) : m_estimates(links.size(), 0.0f) {
    PathFileBuilder builder(4);
    for (const auto& nodeLinks : links) builder.AddNode(0.0f, 0.0f, 0.0f, "n", nodeLinks);
    const std::vector<std::uint8_t> bytes = builder.Bytes();
    ASPathFile file;
    EXPECT_EQ(file.Load(bytes.data(), bytes.size(), 0.0f), bytes.size());
    m_graph.Build(file, [](const ASPathFile::Node&, const std::vector<std::int32_t>& nodeLinks) {
      return std::make_unique<Marker>(nodeLinks);
    });
  }

  // Sets the cost of the edge both ways.
  void SetCost(std::int32_t a, std::int32_t b, float cost) {
    m_costs[{a, b}] = cost;
    m_costs[{b, a}] = cost;
  }

  float GetEstimate(std::int32_t fromId, std::int32_t) override { return m_estimates[fromId]; }
  float GetCost(std::int32_t fromId, std::int32_t toId) override {
    if (m_expanded.empty() || m_expanded.back() != fromId) m_expanded.push_back(fromId);
    const auto found = m_costs.find({fromId, toId});
    return found == m_costs.end() ? 1.0f : found->second;
  }
  void AddNode(std::int32_t id) override { m_path.push_back(id); }

  std::vector<std::int32_t> FindPath(std::int32_t start, std::int32_t goal) {
    m_path.clear();
    m_expanded.clear();
    m_search.FindPath(start, goal);
    return m_path;
  }

  AStar::Connections m_graph;
  std::vector<float> m_estimates;
  std::map<std::pair<std::int32_t, std::int32_t>, float> m_costs;
  std::vector<std::int32_t> m_path;
  std::vector<std::int32_t> m_expanded;
  AStar::Search m_search{*this, m_graph, *this};
};

using Ids = std::vector<std::int32_t>;

TEST(AStarSearchTest, FindsTheCheapestPathAndHandsItFromGoalToStart) {
  // 0 - 1 - 2 - 3 costs 3, the direct edge 0 - 3 costs 5.
  TestGraph graph({{1, 3}, {0, 2}, {1, 3}, {2, 0}});
  graph.SetCost(0, 3, 5.0f);
  EXPECT_EQ(graph.FindPath(0, 3), (Ids{3, 2, 1, 0}));
  graph.SetCost(0, 3, 2.5f);
  EXPECT_EQ(graph.FindPath(0, 3), (Ids{3, 0}));
  // The search can be run again, in the other direction.
  EXPECT_EQ(graph.FindPath(3, 1), (Ids{1, 2, 3}));
}

TEST(AStarSearchTest, StartAtTheGoalGivesTheStartAloneAndNoRouteGivesNothing) {
  TestGraph graph({{1}, {0}, {3}, {2}});
  EXPECT_EQ(graph.FindPath(2, 2), (Ids{2}));
  EXPECT_TRUE(graph.m_expanded.empty());
  EXPECT_EQ(graph.FindPath(0, 3), Ids{});
  EXPECT_EQ(graph.m_expanded, (Ids{0}));
  // A goal outside the graph is never reached either.
  EXPECT_EQ(graph.FindPath(0, 9), Ids{});
}

TEST(AStarSearchTest, NodesOfEqualFLeaveInTheOrderTheyWereOpened) {
  // The start opens 2 before 1; both lead to the goal 3 at the same cost.
  TestGraph graph({{2, 1}, {0, 3}, {0, 3}, {1, 2}});
  EXPECT_EQ(graph.FindPath(0, 3), (Ids{3, 1, 0}));
  EXPECT_EQ(graph.m_expanded, (Ids{0, 2, 1}));
  // The goal, first reached from 2, took the path through 1 as it was as
  // cheap, and went behind the others of its f.
}

TEST(AStarSearchTest, TheOrderIsAscendingFWhateverTheOrderOfOpening) {
  // 1, 2 and 3 each lead on to a leaf that the estimate holds back.
  TestGraph graph({{1, 2, 3}, {0, 4}, {0, 5}, {0, 6}, {1}, {2}, {3}});
  graph.m_estimates = {0.0f, 3.0f, 1.0f, 2.0f, 100.0f, 100.0f, 100.0f};
  EXPECT_EQ(graph.FindPath(0, 9), Ids{});
  EXPECT_EQ(graph.m_expanded, (Ids{0, 2, 3, 1}));
}

TEST(AStarSearchTest, ACycleOfZeroCostEdgesEnds) {
  // 1, 2 and 3 are coincident: zero-cost edges round a cycle; 4 hangs off 3.
  TestGraph graph({{1}, {0, 2, 3}, {1, 3}, {2, 1, 4}, {3}});
  graph.SetCost(1, 2, 0.0f);
  graph.SetCost(2, 3, 0.0f);
  graph.SetCost(3, 1, 0.0f);
  // Without a route the search ends once every node is closed.
  EXPECT_EQ(graph.FindPath(0, 5), Ids{});
  EXPECT_EQ(graph.m_expanded, (Ids{0, 1, 2, 3}));
  // 3 was first reached from 1, then as cheaply through 2 while still open.
  EXPECT_EQ(graph.FindPath(0, 4), (Ids{4, 3, 2, 1, 0}));
}

TEST(AStarSearchTest, AReopenedNodeKeepsItsChildren) {
  // 0 reaches 1 first at cost 5; its child 2 leads to the goal 3. The
  // estimate holds back 4, through which 1 costs 2: 1 is opened again after
  // its children were made, and the path is built through it.
  TestGraph graph({{1, 4}, {0, 4, 2}, {1, 3}, {2}, {0, 1}});
  graph.SetCost(0, 1, 5.0f);
  graph.SetCost(2, 3, 10.0f);
  graph.m_estimates = {0.0f, 0.0f, 0.0f, 0.0f, 10.0f};
  EXPECT_EQ(graph.FindPath(0, 3), (Ids{3, 2, 1, 4, 0}));
  // 1 and 2 were each expanded twice: before and after the cheaper path.
  EXPECT_EQ(graph.m_expanded, (Ids{0, 1, 2, 4, 1, 2}));
}

TEST(AStarSearchTest, AClosedNodeIsNotReopenedAtEqualCost) {
  // Two routes of equal cost to 1: it is expanded once.
  TestGraph graph({{1, 2}, {0, 2, 3}, {0, 1}, {1}});
  graph.SetCost(0, 1, 2.0f);
  graph.SetCost(1, 2, 1.0f);
  graph.SetCost(1, 3, 10.0f);
  graph.m_estimates = {0.0f, 0.0f, 5.0f, 0.0f};
  EXPECT_EQ(graph.FindPath(0, 3), (Ids{3, 1, 0}));
  EXPECT_EQ(graph.m_expanded, (Ids{0, 1, 2}));
}

TEST(AStarSearchTest, AStartOutsideTheGraphIsAsserted) {
  TestGraph graph({{1}, {0}});
  EXPECT_EQ(QyFatalTextOf([&] { graph.FindPath(2, 0); }),
            "Assert failure: (index >= 0 && index < GetNumConnectionLists())");
  EXPECT_TRUE(graph.m_path.empty());
}

}  // namespace
