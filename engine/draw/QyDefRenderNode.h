#pragma once
// The definition of a drawn node: the base of the drawn definitions.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a drawn node: the base of the drawn definitions.
class QyDefRenderNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefRenderNode();

  QY_DECLARE_CLASS(QyDefRenderNode);
};
