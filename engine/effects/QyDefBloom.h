#pragma once
// The definition of a multi-level bloom.

#include "engine/core/QyDefNode.h"

/// The definition of a multi-level bloom; no attributes of its own.
class QyDefBloom : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBloom();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefBloom);

  /// A new `QySgBloom` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
