#pragma once
// The runtime bloom filter node.

#include "engine/core/QySgNode.h"

/// The runtime bloom filter node.
class QySgBloomFilter : public QySgNode {
 public:
  /// An object with the identity of its class's descriptor.
  QySgBloomFilter();

  QY_DECLARE_CLASS(QySgBloomFilter);
};
