#pragma once
// The definition of a motion blur.

#include "engine/core/QyDefNode.h"

/// The definition of a motion blur.
class QyDefMotionBlur : public QyDefNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyDefMotionBlur();

  QY_DECLARE_CLASS(QyDefMotionBlur);
};
