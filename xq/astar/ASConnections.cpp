/*
 * Builds and owns the markers of an A* graph. Build passes each path node to the caller's factory
 * and numbers the markers it gets back, while each marker keeps its own list of links without
 * repeats.
 */
#include "xq/astar/ASConnections.h"

#include <algorithm>

#include "xq/util/XQFatalError.h"

namespace AStar {

// Links 3, 1, 3, 2 are kept as 3, 1, 2.
Connection::Connection(const std::vector<std::int32_t>& links) {
  m_connections.reserve(links.size());
  // At most 255 links per node: a linear look for repeats is the cheapest.
  for (const std::int32_t link : links) {
    if (std::find(m_connections.begin(), m_connections.end(), link) == m_connections.end())
      m_connections.push_back(link);
  }
}

Connection::~Connection() = default;

std::int32_t Connection::GetConnection(std::int32_t id) const {
  XQ_ASSERT(id >= 0 && id < GetNumConnections());
  if (id < 0 || id >= GetNumConnections()) return -1;
  return m_connections[static_cast<std::size_t>(id)];
}

void Connections::Build(const ASPathFile& pathFile, const Factory& factory) {
  m_lists.clear();
  std::vector<std::int32_t> links;
  for (std::int32_t i = 0; i < pathFile.GetNumNodes(); ++i) {
    const ASPathFile::Node& node = *pathFile.GetNode(i);
    links.assign(node.m_links.begin(), node.m_links.end());
    std::unique_ptr<Connection> marker = factory(node, links);
    if (!marker) continue;
    // Taking the count before the append makes the id equal the list index. If the factory skips
    // node 1 of three, nodes 0 and 2 get ids 0 and 1.
    marker->m_id = GetNumConnectionLists();
    m_lists.push_back(std::move(marker));
  }
}

Connection* Connections::GetConnectionList(std::int32_t index) const {
  XQ_ASSERT(index >= 0 && index < GetNumConnectionLists());
  if (index < 0 || index >= GetNumConnectionLists()) return nullptr;
  return m_lists[static_cast<std::size_t>(index)].get();
}

}  // namespace AStar
