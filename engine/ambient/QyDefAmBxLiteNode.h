#pragma once
// The definition of the ambient-device connection node.

#include "engine/core/QyDefNode.h"

/// Makes `QySgAmBxLiteNode` instances. No fields of its own.
class QyDefAmBxLiteNode : public QyDefNode {
 public:
  QyDefAmBxLiteNode();
  QY_DECLARE_CLASS(QyDefAmBxLiteNode);

  /// A new `QySgAmBxLiteNode` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
