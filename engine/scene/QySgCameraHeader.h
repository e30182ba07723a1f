#pragma once
// The chunk header of a data package from which a camera definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a camera definition is built.
class QySgCameraHeader : public QyChunkHeaderBase {
 public:
  QySgCameraHeader() = default;

  QY_DECLARE_CLASS(QySgCameraHeader);
};
