#pragma once
// The definition of an effect placer.

#include "engine/core/QyDefNode.h"

/// The definition of an effect placer.
class QyDefSfxPlacer : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxPlacer();

  QY_DECLARE_CLASS(QyDefSfxPlacer);
};
