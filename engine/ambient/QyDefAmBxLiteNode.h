#pragma once
// The definition of the ambient-device connection node.

#include "engine/core/QyDefNode.h"

/// Makes `QySgAmBxLiteNode` instances. No fields of its own.
class QyDefAmBxLiteNode : public QyDefNode {
 public:
  QyDefAmBxLiteNode();
  /// Sets the class's icon only.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefAmBxLiteNode);

  /// A new `QySgAmBxLiteNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
