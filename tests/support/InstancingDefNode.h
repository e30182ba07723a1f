#pragma once
// A definition class for tests whose instances are plain scene-graph nodes.

#include <cstdint>

#include "engine/core/QyDefNode.h"

/// A definition whose instances are plain `QySgNode` objects.
class InstancingDefNode : public QyDefNode {
 public:
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
