#pragma once
// The definition of a spline lightning effect.

#include "engine/core/QyDefTransformNode.h"

/// The definition of a spline lightning effect.
class QyDefSfxSplineLightningNode : public QyDefTransformNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxSplineLightningNode();

  QY_DECLARE_CLASS(QyDefSfxSplineLightningNode);
};
