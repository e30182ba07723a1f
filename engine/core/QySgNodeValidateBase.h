#pragma once
// The filter a class-restricted update walk asks about each node.

#include <cstdint>

class QySgNode;

/// Base of the filters passed to `QySgNode::UpdateTreeOfClass`: for each
/// node the walk reaches, the filter answers the flags to use for that
/// node's own update (bit 8, 0x100, lets it update). Implemented by the
/// layers above the engine.
class QySgNodeValidateBase {
 public:
  virtual ~QySgNodeValidateBase() = default;
  /// The flags to use for `node`, given the walk's mask (without bit 28).
  virtual std::uint32_t Validate(QySgNode* node, std::uint32_t mask) = 0;
};
