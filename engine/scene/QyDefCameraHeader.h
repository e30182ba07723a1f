#pragma once
// The chunk header of a data package from which a camera definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a camera definition is built.
class QyDefCameraHeader : public QyChunkHeaderBase {
 public:
  QyDefCameraHeader() = default;

  QY_DECLARE_CLASS(QyDefCameraHeader);
};
