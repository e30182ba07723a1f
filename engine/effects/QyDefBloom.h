#pragma once
// The definition of a bloom.

#include "engine/core/QyDefNode.h"

/// The definition of a bloom.
class QyDefBloom : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefBloom();

  QY_DECLARE_CLASS(QyDefBloom);
};
