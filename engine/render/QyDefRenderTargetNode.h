#pragma once
// The definition of a render target.

#include "engine/scene/QyDefEntityNode.h"

/// The definition of a render target.
class QyDefRenderTargetNode : public QyDefEntityNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderTargetNode();

  QY_DECLARE_CLASS(QyDefRenderTargetNode);
};
