#include "xq/astar/ASSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace AStar {

namespace {

// The f by which the open list is ordered: NaN (from a cost or estimate that
// is not a number) sorts last, so the order stays a strict one.
float OrderKey(float f) {
  return std::isnan(f) ? std::numeric_limits<float>::infinity() : f;
}

struct Later {
  template <typename Entry>
  bool operator()(const Entry& a, const Entry& b) const {
    const float fa = OrderKey(a.f);
    const float fb = OrderKey(b.f);
    return fa > fb || (fa == fb && a.order > b.order);
  }
};

}  // namespace

Search::Search(Cost& cost, Connections& graph, PathBuilder& builder)
    : m_cost(&cost), m_graph(&graph), m_builder(&builder) {}

Search::SearchNode& Search::NodeOf(std::int32_t id) {
  SearchNode& node = m_nodes[static_cast<std::size_t>(id)];
  if (node.search != m_search) {
    node = SearchNode{};
    node.search = m_search;
  }
  return node;
}

void Search::Open(std::int32_t id, SearchNode& node) {
  node.state = State::Open;
  node.order = m_order++;
  m_open.push_back(OpenEntry{node.f, node.order, id});
  std::push_heap(m_open.begin(), m_open.end(), Later{});
}

std::int32_t Search::TakeFirstOpen() {
  while (!m_open.empty()) {
    std::pop_heap(m_open.begin(), m_open.end(), Later{});
    const OpenEntry entry = m_open.back();
    m_open.pop_back();
    const SearchNode& node = m_nodes[static_cast<std::size_t>(entry.id)];
    if (node.state == State::Open && node.order == entry.order) return entry.id;
  }
  return -1;
}

void Search::FindPath(std::int32_t startId, std::int32_t goalId) {
  if (!m_graph->GetConnectionList(startId)) return;
  const std::int32_t count = m_graph->GetNumConnectionLists();
  m_nodes.resize(static_cast<std::size_t>(count));
  m_open.clear();
  m_order = 0;
  if (++m_search == 0) {
    // After 2^32 searches the numbers start again: forget every node first.
    for (SearchNode& node : m_nodes) node.search = 0;
    m_search = 1;
  }

  SearchNode& start = NodeOf(startId);
  start.g = 0.0f;
  start.h = m_cost->GetEstimate(startId, goalId);
  start.f = start.g + start.h;
  start.parent = -1;
  Open(startId, start);

  for (std::int32_t q = TakeFirstOpen(); q >= 0; q = TakeFirstOpen()) {
    if (q == goalId) {
      BuildPath(goalId);
      break;
    }
    SearchNode& current = m_nodes[static_cast<std::size_t>(q)];
    current.state = State::Closed;
    const std::int32_t parentId = current.parent;
    const float g = current.g;
    const Connection* marker = m_graph->GetConnectionList(q);
    const std::int32_t connections = marker->GetNumConnections();
    for (std::int32_t i = 0; i < connections; ++i) {
      const std::int32_t c = marker->GetConnection(i);
      if (c == parentId || c == q) continue;
      // A link that names no marker (the factory skipped nodes) is reported
      // by the graph's assertion and not followed.
      if (c < 0 || c >= count) {
        m_graph->GetConnectionList(c);
        continue;
      }
      const float e = g + m_cost->GetCost(q, c);
      SearchNode& node = NodeOf(c);
      if (node.state == State::Unseen) {
        node.h = m_cost->GetEstimate(c, goalId);
      } else if (!(node.state == State::Open ? node.g >= e : node.g > e)) {
        continue;
      }
      node.g = e;
      node.f = node.g + node.h;
      node.parent = q;
      Open(c, node);
    }
  }
  m_open.clear();
}

void Search::BuildPath(std::int32_t goalId) {
  // Parents always lead back to the start with costs that are not negative;
  // the bound keeps a negative cycle from walking for ever.
  std::size_t steps = m_nodes.size();
  for (std::int32_t id = goalId; id >= 0 && steps > 0; --steps) {
    m_builder->AddNode(id);
    id = m_nodes[static_cast<std::size_t>(id)].parent;
  }
}

}  // namespace AStar
