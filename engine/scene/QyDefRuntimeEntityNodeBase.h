#pragma once
// The definition of a runtime entity node base.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a runtime entity node base.
class QyDefRuntimeEntityNodeBase : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRuntimeEntityNodeBase();

  QY_DECLARE_CLASS(QyDefRuntimeEntityNodeBase);
};
