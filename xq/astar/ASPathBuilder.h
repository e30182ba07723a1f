#pragma once
// Where an A* search hands the path it found.

#include <cstdint>

namespace AStar {

/// Implemented by the user of `AStar::Search`: receives the marker ids of a
/// found path one by one, from the goal back to the start.
class PathBuilder {
 public:
  virtual ~PathBuilder() = default;
  /// The next id of the path, going from the goal towards the start.
  virtual void AddNode(std::int32_t id) = 0;
};

}  // namespace AStar
