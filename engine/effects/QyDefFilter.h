#pragma once
// The definition of a filter.

#include "engine/core/QyDefNode.h"

/// The definition of a filter.
class QyDefFilter : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefFilter();

  QY_DECLARE_CLASS(QyDefFilter);
};
