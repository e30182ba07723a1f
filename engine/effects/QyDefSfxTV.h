#pragma once
// The definition of a television effect.

#include "engine/core/QyDefNode.h"

/// The definition of a television effect.
class QyDefSfxTV : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxTV();

  QY_DECLARE_CLASS(QyDefSfxTV);
};
