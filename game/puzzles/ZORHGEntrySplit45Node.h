#pragma once
// The splitter whose outputs leave at 45 degrees.

#include "game/puzzles/ZORHGEntrySplitNode.h"

/// The 45-degree splitter: outputs at o+1 and o-1; side inputs moving o+3
/// and o-3 combine into o+4.
class ZORHGEntrySplit45Node : public ZORHGEntrySplitNode {
 public:
  explicit ZORHGEntrySplit45Node(ZORHackingGrid* grid)
      : ZORHGEntrySplitNode(grid, SPLIT45, "hacking_split45") {}
};
