#pragma once
// The definition of a screen flash.

#include "engine/core/QyDefNode.h"

/// The definition of a screen flash.
class QyDefSfxScreenFlash : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefSfxScreenFlash();

  QY_DECLARE_CLASS(QyDefSfxScreenFlash);
};
