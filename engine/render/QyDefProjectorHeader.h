#pragma once
// The chunk header of a data package from which a projector definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a projector definition is built.
class QyDefProjectorHeader : public QyChunkHeaderBase {
 public:
  QyDefProjectorHeader() = default;

  QY_DECLARE_CLASS(QyDefProjectorHeader);
};
