#pragma once
// The connection lists of an A* graph: one marker per path node, each with
// the ids of the markers it connects to.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "xq/astar/ASPathFile.h"

namespace AStar {

class Connections;

/// The base of a node marker: the marker's id (its index in the connection
/// lists) and its connections. The user's marker derives from it and adds
/// what its costs need (position, shape, cost scale); the class is abstract.
class Connection {
 public:
  /// Keeps `links` with repeated values removed, first occurrences in order.
  /// The id is set when the marker joins the connection lists.
  explicit Connection(const std::vector<std::int32_t>& links);
  virtual ~Connection() = 0;

  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  std::int32_t GetId() const { return m_id; }
  std::int32_t GetNumConnections() const { return static_cast<std::int32_t>(m_connections.size()); }
  /// Connection `id`. Asserts "id >= 0 && id < GetNumConnections()"; -1 when
  /// the reporter returns.
  std::int32_t GetConnection(std::int32_t id) const;

 private:
  friend class Connections;
  std::int32_t m_id = -1;
  std::vector<std::int32_t> m_connections;
};

/// The connection lists: the markers, owned, in the order they were made.
class Connections {
 public:
  /// Makes the marker of one node from the node and its links (the file's
  /// links as they stand, repeats included); null makes none for that node.
  using Factory = std::function<std::unique_ptr<Connection>(const ASPathFile::Node& node,
                                                            const std::vector<std::int32_t>& links)>;

  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;

  /// Empties the lists, then asks `factory` for the marker of every node of
  /// the file in order. A marker made gets as id the number of markers made
  /// before it and is appended. Links name node indices: once the factory
  /// has skipped a node, the ids of later markers no longer match them.
  void Build(const ASPathFile& pathFile, const Factory& factory);

  /// Destroys every marker.
  void Clear() { m_lists.clear(); }

  std::int32_t GetNumConnectionLists() const { return static_cast<std::int32_t>(m_lists.size()); }
  /// Marker `index`. Asserts "index >= 0 && index < GetNumConnectionLists()";
  /// null when the reporter returns.
  Connection* GetConnectionList(std::int32_t index) const;

 private:
  std::vector<std::unique_ptr<Connection>> m_lists;
};

}  // namespace AStar
