#pragma once
// The base of texture resources.

#include "engine/core/QyResNode.h"

/// The base of texture resources.
class QyResTextureBase : public QyResNode {
 public:
  /// An object with the identity of its class's descriptor.
  QyResTextureBase();

  QY_DECLARE_CLASS(QyResTextureBase);
};
