#pragma once
// The texture resource.

#include "engine/render/QyResTextureBase.h"

/// The texture resource.
class QyResTexture : public QyResTextureBase {
 public:
  /// An object with the identity of its class's descriptor.
  QyResTexture();

  QY_DECLARE_CLASS(QyResTexture);
};
