#pragma once
// The chunk header of a data package from which a collision definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a collision definition is built.
class QyDefCollisionHeader : public QyChunkHeaderBase {
 public:
  QyDefCollisionHeader() = default;

  QY_DECLARE_CLASS(QyDefCollisionHeader);
};
