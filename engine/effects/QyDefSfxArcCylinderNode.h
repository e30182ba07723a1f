#pragma once
// The definition of an arc cylinder effect.

#include "engine/render/QyDefRenderNode.h"

/// The definition of an arc cylinder effect.
class QyDefSfxArcCylinderNode : public QyDefRenderNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxArcCylinderNode();

  QY_DECLARE_CLASS(QyDefSfxArcCylinderNode);
};
