#pragma once
// The chunk header of a data package from which a reflector definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a reflector definition is built.
class QyDefReflectorHeader : public QyChunkHeaderBase {
 public:
  QyDefReflectorHeader() = default;

  QY_DECLARE_CLASS(QyDefReflectorHeader);
};
