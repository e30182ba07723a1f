#pragma once
// The definition of a heat-haze effect.

#include "engine/core/QyDefNode.h"

/// The definition of a heat-haze effect.
class QyDefSfxHeatHaze : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxHeatHaze();

  QY_DECLARE_CLASS(QyDefSfxHeatHaze);
};
