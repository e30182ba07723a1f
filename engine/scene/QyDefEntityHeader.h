#pragma once
// The chunk header of a data package from which an entity definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which an entity definition is built.
class QyDefEntityHeader : public QyChunkHeaderBase {
 public:
  QyDefEntityHeader() = default;

  QY_DECLARE_CLASS(QyDefEntityHeader);
};
