#pragma once
// The definition of a reflector.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a reflector.
class QyDefReflectorNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefReflectorNode();

  QY_DECLARE_CLASS(QyDefReflectorNode);
};
