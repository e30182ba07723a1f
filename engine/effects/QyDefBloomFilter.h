#pragma once
// The definition of a bloom filter.

#include "engine/core/QyDefNode.h"

/// The definition of a bloom filter.
class QyDefBloomFilter : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBloomFilter();

  QY_DECLARE_CLASS(QyDefBloomFilter);
};
