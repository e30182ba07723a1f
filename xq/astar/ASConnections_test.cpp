/*
 * Checks how a graph of markers is built from a path file and read back by index. A test encodes
 * nodes with PathFileBuilder, decodes them through LoadedFile and passes the result to Build with
 * a factory, which returns a marker for a node or null to leave it out. The lists are then
 * compared with the links given, in content and order, and indices out of range are expected to
 * raise assertions.
 */
#include "xq/astar/ASConnections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PathFileBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"

namespace {

// A marker that remembers the name of its node.
class NamedMarker : public AStar::Connection {
 public:
  // The name is copied into a string because GetName points into the node's own buffer, which goes
  // away with the file.
  NamedMarker(const ASPathFile::Node& node, const std::vector<std::int32_t>& links)
      : Connection(links), m_name(node.GetName()) {}
  std::string m_name;
};

std::vector<std::int32_t> ConnectionsOf(const AStar::Connection& marker) {
  std::vector<std::int32_t> ids;
  ids.reserve(static_cast<std::size_t>(marker.GetNumConnections()));
  for (std::int32_t i = 0; i < marker.GetNumConnections(); ++i) ids.push_back(marker.GetConnection(i));
  return ids;
}

// The file outlives `bytes` because Load decodes into its own nodes and keeps no pointer to the
// data. The check is an EXPECT since gtest's ASSERT macros need a function that returns void.
ASPathFile LoadedFile(const PathFileBuilder& builder) {
  const std::vector<std::uint8_t> bytes = builder.Bytes();
  ASPathFile file;
  EXPECT_EQ(file.Load(bytes.data(), bytes.size(), 0.0f), bytes.size());
  return file;
}

TEST(AStarConnectionsTest, RepeatedLinksAreDroppedKeepingFirstOccurrencesInOrder) {
  PathFileBuilder builder(3);
  builder.AddNode(0.0f, 0.0f, 0.0f, "a", {3, 1, 3, 2, 1, 3});
  builder.AddNode(1.0f, 0.0f, 0.0f, "b", {0, 0});
  builder.AddNode(2.0f, 0.0f, 0.0f, "c", {});
  builder.AddNode(3.0f, 0.0f, 0.0f, "d", {0});
  const ASPathFile file = LoadedFile(builder);

  std::vector<std::vector<std::int32_t>> given;
  AStar::Connections graph;
  graph.Build(file, [&given](const ASPathFile::Node& node, const std::vector<std::int32_t>& links) {
    given.push_back(links);
    return std::make_unique<NamedMarker>(node, links);
  });

  // The factory sees the file's links as they stand; the marker keeps each once.
  EXPECT_EQ(given[0], (std::vector<std::int32_t>{3, 1, 3, 2, 1, 3}));
  ASSERT_EQ(graph.GetNumConnectionLists(), 4);
  // From 3, 1, 3, 2, 1, 3 the second 3, the second 1 and the last 3 fall away, leaving 3, 1, 2.
  // Sorting to find repeats would give 1, 2, 3 and fail here.
  EXPECT_EQ(ConnectionsOf(*graph.GetConnectionList(0)), (std::vector<std::int32_t>{3, 1, 2}));
  EXPECT_EQ(ConnectionsOf(*graph.GetConnectionList(1)), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(ConnectionsOf(*graph.GetConnectionList(2)), (std::vector<std::int32_t>{}));
  for (std::int32_t i = 0; i < 4; ++i) EXPECT_EQ(graph.GetConnectionList(i)->GetId(), i);
}

TEST(AStarConnectionsTest, IdsCountTheMarkersMadeAndBuildStartsAfresh) {
  PathFileBuilder builder(4);
  // The skipped nodes sit between kept ones, so ids and file indices drift apart: keep1 is node 2
  // but marker 1, keep2 is node 4 but marker 2.
  for (const char* name : {"keep0", "skip", "keep1", "skip", "keep2"})
    builder.AddNode(0.0f, 0.0f, 0.0f, name, {0});
  const ASPathFile file = LoadedFile(builder);

  AStar::Connections graph;
  const auto keepSome = [](const ASPathFile::Node& node,
                           const std::vector<std::int32_t>& links) -> std::unique_ptr<AStar::Connection> {
    if (std::string(node.GetName()) == "skip") return nullptr;
    return std::make_unique<NamedMarker>(node, links);
  };
  graph.Build(file, keepSome);
  // A second build that added to the first would leave six lists, or ids going on from 3.
  graph.Build(file, keepSome);
  ASSERT_EQ(graph.GetNumConnectionLists(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    const auto& marker = static_cast<const NamedMarker&>(*graph.GetConnectionList(i));
    EXPECT_EQ(marker.GetId(), i);
    EXPECT_EQ(marker.m_name, "keep" + std::to_string(i));
  }

  // A file that was not loaded has no nodes, so the three earlier markers must go and none replace
  // them.
  graph.Build(ASPathFile(), keepSome);
  EXPECT_EQ(graph.GetNumConnectionLists(), 0);
}

TEST(AStarConnectionsTest, ListAndConnectionIndicesAreAsserted) {
  PathFileBuilder builder(4);
  builder.AddNode(0.0f, 0.0f, 0.0f, "a", {0});
  const ASPathFile file = LoadedFile(builder);
  AStar::Connections graph;
  graph.Build(file, [](const ASPathFile::Node& node, const std::vector<std::int32_t>& links) {
    return std::make_unique<NamedMarker>(node, links);
  });
  const char* listAssert = "Assert failure: (index >= 0 && index < GetNumConnectionLists())";
  // The graph holds one marker, so 1 is the first index past the end.
  EXPECT_EQ(QyFatalTextOf([&] { graph.GetConnectionList(1); }), listAssert);
  EXPECT_EQ(QyFatalTextOf([&] { graph.GetConnectionList(-1); }), listAssert);
  const char* connectionAssert = "Assert failure: (id >= 0 && id < GetNumConnections())";
  // List 0 exists, so the failure comes from the marker's own check on its single link.
  EXPECT_EQ(QyFatalTextOf([&] { graph.GetConnectionList(0)->GetConnection(1); }), connectionAssert);
  EXPECT_EQ(QyFatalTextOf([&] { graph.GetConnectionList(0)->GetConnection(-1); }), connectionAssert);
}

}  // namespace
