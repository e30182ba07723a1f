#pragma once
// The A* search over the connection lists of a graph.

#include <cstdint>
#include <vector>

#include "xq/astar/ASConnections.h"
#include "xq/astar/ASCost.h"
#include "xq/astar/ASPathBuilder.h"

namespace AStar {

/// Searches the cheapest path between two markers of a graph. The cost
/// object, the graph and the path builder are the caller's and must outlive
/// the search; none of them is owned. One search runs at a time (not for use
/// by several threads at once).
///
/// Order of the open nodes: ascending total f = g + h; nodes of equal f leave
/// in the order they were put in (a node whose path was improved is put in
/// again, behind the others of its new f). A found node is updated in place:
/// an open node takes a path that is cheaper or as cheap, a closed node is
/// opened again only for a strictly cheaper one, so cycles of zero-cost
/// edges (coincident nodes) end. A node never takes itself as a connection.
class Search {
 public:
  Search(Cost& cost, Connections& graph, PathBuilder& builder);
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  /// Searches from `startId` to `goalId` (marker ids). On success the
  /// builder's `AddNode` receives every id of the path from the goal back to
  /// the start (the start alone when it is the goal); with no route it
  /// receives nothing. A start outside the graph is reported through the
  /// graph's index assertion and nothing is searched.
  void FindPath(std::int32_t startId, std::int32_t goalId);

 private:
  enum class State : std::uint8_t { Unseen, Open, Closed };

  // One search node per marker id, valid for the search whose number it
  // holds, so that nothing is cleared between searches.
  struct SearchNode {
    float f = 0.0f;
    float g = 0.0f;
    float h = 0.0f;
    std::int32_t parent = -1;
    std::uint32_t search = 0;
    // The order number of the node's latest entry into the open list; older
    // entries of the heap no longer count.
    std::uint32_t order = 0;
    State state = State::Unseen;
  };

  struct OpenEntry {
    float f;
    std::uint32_t order;
    std::int32_t id;
  };

  SearchNode& NodeOf(std::int32_t id);
  void Open(std::int32_t id, SearchNode& node);
  // The open node of least f (earliest entry among equals), or -1.
  std::int32_t TakeFirstOpen();
  void BuildPath(std::int32_t goalId);

  Cost* m_cost;
  Connections* m_graph;
  PathBuilder* m_builder;
  std::vector<SearchNode> m_nodes;
  // The open list: a binary heap ordered as described above, holding stale
  // entries of nodes that were improved or closed since.
  std::vector<OpenEntry> m_open;
  std::uint32_t m_search = 0;
  std::uint32_t m_order = 0;
};

}  // namespace AStar
