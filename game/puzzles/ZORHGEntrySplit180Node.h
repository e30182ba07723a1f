#pragma once
// The splitter whose outputs leave at right angles.

#include "game/puzzles/ZORHGEntrySplitNode.h"

/// The 180-degree splitter: outputs at o+2 and o-2; side inputs moving o+2
/// and o-2 (from its back diagonals' neighbours) combine.
class ZORHGEntrySplit180Node : public ZORHGEntrySplitNode {
 public:
  explicit ZORHGEntrySplit180Node(ZORHackingGrid* grid)
      : ZORHGEntrySplitNode(grid, SPLIT180, "hacking_split180") {}
};
