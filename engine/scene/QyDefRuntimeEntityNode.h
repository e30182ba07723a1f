#pragma once
// The definition of a runtime entity.

#include "engine/scene/QyDefRuntimeEntityNodeBase.h"

/// The definition of a runtime entity.
class QyDefRuntimeEntityNode : public QyDefRuntimeEntityNodeBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRuntimeEntityNode();

  QY_DECLARE_CLASS(QyDefRuntimeEntityNode);
};
