#pragma once
// The definition of a set attribute.

#include "engine/core/QyDefNode.h"

/// The definition of a set attribute.
class QyDefSetAttr : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSetAttr();

  QY_DECLARE_CLASS(QyDefSetAttr);
};
