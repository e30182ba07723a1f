#pragma once
// The costs an A* search asks of its user.

#include <cstdint>

namespace AStar {

/// Implemented by the user of `AStar::Search`: the estimate that guides the
/// search and the cost of one edge, between marker ids. Costs are expected
/// not to be negative (a negative cycle would make every search endless); an
/// estimate that never exceeds the true remaining cost gives the cheapest path.
class Cost {
 public:
  virtual ~Cost() = default;
  /// The estimated cost from `fromId` to `toId` (the goal).
  virtual float GetEstimate(std::int32_t fromId, std::int32_t toId) = 0;
  /// The cost of the edge from `fromId` to its connection `toId`.
  virtual float GetCost(std::int32_t fromId, std::int32_t toId) = 0;
};

}  // namespace AStar
