#pragma once
// The definition of a bloom luminance filter.

#include "engine/core/QyDefNode.h"

/// The definition of a bloom luminance filter; no attributes of its own.
class QyDefBloomFilter : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBloomFilter();

  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefBloomFilter);

  /// A new `QySgBloomFilter` under `parent`.
  void CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) override;
};
