#pragma once
// The definition of an entity.

#include "engine/render/QyDefRenderNode.h"

/// The definition of an entity.
class QyDefEntityNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefEntityNode();

  QY_DECLARE_CLASS(QyDefEntityNode);
};
