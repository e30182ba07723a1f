// The framework's A* search against a plain A* over std::priority_queue, in
// the same run, on the same graph with the same costs:
// - a grid of 25 x 20 = 500 path nodes one unit apart, each linked to its
//   four neighbours, read from a path file built by the test builder; the
//   cost of an edge is its length times the cost scale of the node it enters
//   (all different, from 1 to 1.5), the estimate the straight distance;
// - one search from a corner to the opposite corner.
// A search runs once per click and must fit in a frame: the goal is at most
// 5 ms, and within 20 times the plain search. Before timing, both are
// checked to find the same path.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "bench/BenchCheck.h"
#include "tests/support/PathFileBuilder.h"
#include "xq/astar/ASConnections.h"
#include "xq/astar/ASPathFile.h"
#include "xq/astar/ASSearch.h"

namespace {

constexpr std::uint32_t kColumns = 25;
constexpr std::uint32_t kRows = 20;
constexpr std::int32_t kStart = 0;
constexpr std::int32_t kGoal = static_cast<std::int32_t>(kColumns * kRows - 1);

class Marker : public AStar::Connection {
 public:
  Marker(const ASPathFile::Node& node, const std::vector<std::int32_t>& links)
      : Connection(links), m_position(node.m_position), m_scale(node.m_costScale) {}
  XQVector3 m_position;
  float m_scale;
};

// Distinct scales from 1 to 1.5, so that the cheapest path is unique.
float Scale(std::uint32_t index) {
  const double golden = 0.6180339887498949;
  const double fraction =
      static_cast<double>(index) * golden - std::floor(static_cast<double>(index) * golden);
  return 1.0f + 0.5f * static_cast<float>(fraction);
}

class Grid : public AStar::Cost, public AStar::PathBuilder {
 public:
  Grid() {
    const std::vector<std::uint8_t> bytes = PathFileBuilder::Grid(kColumns, kRows, Scale).Bytes();
    ASPathFile file;
    BenchCheck(file.Load(bytes.data(), bytes.size(), 0.0f) == bytes.size(), "the grid's path file loads");
    m_graph.Build(file, [](const ASPathFile::Node& node, const std::vector<std::int32_t>& links) {
      return std::make_unique<Marker>(node, links);
    });
    for (std::int32_t i = 0; i < m_graph.GetNumConnectionLists(); ++i)
      m_markers.push_back(static_cast<const Marker*>(m_graph.GetConnectionList(i)));
  }

  float GetEstimate(std::int32_t fromId, std::int32_t toId) override { return Distance(fromId, toId); }
  float GetCost(std::int32_t fromId, std::int32_t toId) override {
    return Distance(fromId, toId) * m_markers[static_cast<std::size_t>(toId)]->m_scale;
  }
  void AddNode(std::int32_t id) override { m_path.push_back(id); }

  const std::vector<std::int32_t>& FindPath() {
    m_path.clear();
    m_search.FindPath(kStart, kGoal);
    return m_path;
  }

  // A* as a textbook writes it: a priority queue of (f, id) with stale
  // entries skipped, g and parent per node, a closed flag.
  const std::vector<std::int32_t>& FindPathPlain() {
    const std::size_t count = m_markers.size();
    m_g.assign(count, INFINITY);
    m_parent.assign(count, -1);
    m_closed.assign(count, 0);
    using Entry = std::pair<float, std::int32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    m_g[kStart] = 0.0f;
    open.push({GetEstimate(kStart, kGoal), kStart});
    m_path.clear();
    while (!open.empty()) {
      const std::int32_t q = open.top().second;
      open.pop();
      if (m_closed[static_cast<std::size_t>(q)]) continue;
      if (q == kGoal) {
        for (std::int32_t id = kGoal; id >= 0; id = m_parent[static_cast<std::size_t>(id)])
          m_path.push_back(id);
        break;
      }
      m_closed[static_cast<std::size_t>(q)] = 1;
      const Marker& marker = *m_markers[static_cast<std::size_t>(q)];
      for (std::int32_t i = 0; i < marker.GetNumConnections(); ++i) {
        const std::int32_t c = marker.GetConnection(i);
        const float e = m_g[static_cast<std::size_t>(q)] + GetCost(q, c);
        if (m_closed[static_cast<std::size_t>(c)] || e >= m_g[static_cast<std::size_t>(c)]) continue;
        m_g[static_cast<std::size_t>(c)] = e;
        m_parent[static_cast<std::size_t>(c)] = q;
        open.push({e + GetEstimate(c, kGoal), c});
      }
    }
    return m_path;
  }

 private:
  float Distance(std::int32_t a, std::int32_t b) const {
    const XQVector3& p = m_markers[static_cast<std::size_t>(a)]->m_position;
    const XQVector3& q = m_markers[static_cast<std::size_t>(b)]->m_position;
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
  }

  AStar::Connections m_graph;
  std::vector<const Marker*> m_markers;
  AStar::Search m_search{*this, m_graph, *this};
  std::vector<std::int32_t> m_path;
  std::vector<float> m_g;
  std::vector<std::int32_t> m_parent;
  std::vector<std::uint8_t> m_closed;
};

Grid& SharedGrid() {
  static Grid grid;
  static const bool checked = [] {
    const std::vector<std::int32_t> ours = grid.FindPath();
    const std::vector<std::int32_t> plain = grid.FindPathPlain();
    BenchCheck(!ours.empty() && ours.front() == kGoal && ours.back() == kStart, "the search finds a path");
    BenchCheckEqual(ours.size(), plain.size(), "path length in nodes");
    BenchCheck(ours == plain, "both searches find the same path");
    return true;
  }();
  (void)checked;
  return grid;
}

void BM_AStarSearchFindPath500(benchmark::State& state) {
  Grid& grid = SharedGrid();
  for (auto _ : state) benchmark::DoNotOptimize(grid.FindPath().size());
}
BENCHMARK(BM_AStarSearchFindPath500)->Unit(benchmark::kMicrosecond);

void BM_PlainPriorityQueueAStar500(benchmark::State& state) {
  Grid& grid = SharedGrid();
  for (auto _ : state) benchmark::DoNotOptimize(grid.FindPathPlain().size());
}
BENCHMARK(BM_PlainPriorityQueueAStar500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
