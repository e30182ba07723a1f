// Checks A* path files: a refused file is refused without a read outside it
// and keeps no node; an accepted one is read again with a trailer reader,
// built into connection lists, searched between some of its nodes with
// distance costs, and each path found is smoothed by the rounded spline.
//
// Input: the file bytes themselves.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/QyByteReader.h"
#include "fuzz/support/FuzzReporter.h"
#include "fuzz/support/FuzzSeeds.h"
#include "tests/support/LittleEndianBytes.h"
#include "tests/support/PathFileBuilder.h"
#include "xq/astar/ASConnections.h"
#include "xq/astar/ASPathFile.h"
#include "xq/astar/ASSearch.h"
#include "xq/astar/SplineRoundedNonUniform.h"
#include "xq/astar/XQLineSegment.h"

namespace {

class Marker : public AStar::Connection {
 public:
  Marker(const ASPathFile::Node& node, const std::vector<std::int32_t>& links)
      : Connection(links), m_position(node.m_position), m_scale(node.m_costScale) {
    // Costs must not be negative: the scale is raised as the game raises it.
    if (!(m_scale >= 1e-7f)) m_scale = 1e-7f;
  }
  XQVector3 m_position;
  float m_scale;
};

class DistanceCosts : public AStar::Cost, public AStar::PathBuilder {
 public:
  explicit DistanceCosts(const AStar::Connections& graph) : m_graph(graph) {}
  float GetEstimate(std::int32_t fromId, std::int32_t toId) override { return Distance(fromId, toId); }
  float GetCost(std::int32_t fromId, std::int32_t toId) override {
    return Distance(fromId, toId) * static_cast<const Marker*>(m_graph.GetConnectionList(toId))->m_scale;
  }
  void AddNode(std::int32_t id) override { m_path.push_back(id); }

  std::vector<std::int32_t> m_path;

 private:
  const XQVector3& Position(std::int32_t id) const {
    return static_cast<const Marker*>(m_graph.GetConnectionList(id))->m_position;
  }
  float Distance(std::int32_t a, std::int32_t b) const {
    const XQVector3& p = Position(a);
    const XQVector3& q = Position(b);
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
  }
  const AStar::Connections& m_graph;
};

// A trailer as the flight paths have one: a count, then that many records of
// 20 bytes.
void ReadRecords(const QyByteReader& data, std::size_t& index) {
  const auto count = data.ReadU32LE(index);
  if (!count || !data.Has(index + 4, std::size_t{*count} * 20)) return;
  index += 4 + std::size_t{*count} * 20;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetThrowingFuzzReporter();
  ASPathFile file;
  const std::size_t read = file.Load(data, size, 0.15f);
  if (read == 0 && file.GetNumNodes() != 0) return 1;
  ASPathFile withTrailer;
  const std::size_t readWithTrailer = withTrailer.Load(data, size, 0.0f, ReadRecords);
  if (readWithTrailer == 0 && withTrailer.GetNumNodes() != 0) return 1;
  if (read == 0) return 0;

  AStar::Connections graph;
  graph.Build(file, [](const ASPathFile::Node& node, const std::vector<std::int32_t>& links) {
    return std::make_unique<Marker>(node, links);
  });
  DistanceCosts costs(graph);
  AStar::Search search(costs, graph, costs);
  const std::int32_t nodes = graph.GetNumConnectionLists();
  // A file may be accepted with no nodes: there is nothing to search.
  if (nodes == 0) return 0;
  const std::int32_t pairs[][2] = {{0, nodes - 1}, {nodes - 1, 0}, {nodes / 2, 0}, {0, 0}};
  for (const auto& pair : pairs) {
    costs.m_path.clear();
    search.FindPath(pair[0], pair[1]);
    if (!costs.m_path.empty() && (costs.m_path.front() != pair[1] || costs.m_path.back() != pair[0]))
      return 1;
    if (costs.m_path.size() > static_cast<std::size_t>(nodes)) return 1;

    Spline::RoundedNonUniform spline;
    for (const std::int32_t id : costs.m_path)
      spline.AddNode(static_cast<const Marker*>(graph.GetConnectionList(id))->m_position);
    spline.BuildSpline();
    std::vector<XQVector3> points;
    std::vector<std::int32_t> flags;
    spline.Create(points, 4, 0.025f, &flags);
    if (points.size() != flags.size()) return 1;
    for (std::size_t i = 1; i < points.size(); ++i) {
      XQVector3 out;
      const XQLineSegment segment(points[i - 1], points[i]);
      segment.IntersectXZ(XQLineSegment(points[0], points.back()), out);
      segment.ClosestPointWithin(points[0], 1.0f, out);
    }
  }
  return 0;
}

std::vector<FuzzSeed> FuzzSeeds() {
  PathFileBuilder three(3);
  three.AddNode(0.0f, 0.0f, 0.0f, "start", {1, 1});
  three.AddNode(2.0f, 0.0f, 0.0f, "corner", {0, 2});
  three.AddNode(2.0f, 0.0f, 2.0f, "end", {1});

  PathFileBuilder longName = three;
  longName.Last().name = std::string(300, 'n');
  longName.Last().linkCountHighBytes = 0x010203;

  std::vector<std::uint8_t> records;
  PutU32(records, 0, 2);
  records.resize(4 + 2 * 20, 0x3F);
  PathFileBuilder withTrailer = PathFileBuilder::Grid(3, 3);
  withTrailer.Trailer(records);

  PathFileBuilder badLink = three;
  badLink.Last().links = {3};

  return {{"version3", three.Bytes()},
          {"no_nodes", PathFileBuilder(3).Bytes()},
          {"grid", PathFileBuilder::Grid(
                       4, 4, [](std::uint32_t i) { return 1.0f + 0.1f * static_cast<float>(i % 3); })
                       .Bytes()},
          {"long_name", longName.Bytes()},
          {"trailer", withTrailer.Bytes()},
          {"cut_short", PathFileBuilder::Grid(2, 2).CutShort(5).Bytes()},
          {"bad_link", badLink.Bytes()},
          {"version2", PathFileBuilder(2).Bytes()}};
}
