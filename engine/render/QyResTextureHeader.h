#pragma once
// The chunk header of a data package from which a texture definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a texture definition is built.
class QyResTextureHeader : public QyChunkHeaderBase {
 public:
  QyResTextureHeader() = default;

  QY_DECLARE_CLASS(QyResTextureHeader);
};
