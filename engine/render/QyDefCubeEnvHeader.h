#pragma once
// The chunk header of a data package from which a cube environment map definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a cube environment map definition is built.
class QyDefCubeEnvHeader : public QyChunkHeaderBase {
 public:
  QyDefCubeEnvHeader() = default;

  QY_DECLARE_CLASS(QyDefCubeEnvHeader);
};
