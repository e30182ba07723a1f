#pragma once
// The chunk header of a data package from which a light definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a light definition is built.
class QyDefLightHeader : public QyChunkHeaderBase {
 public:
  QyDefLightHeader() = default;

  QY_DECLARE_CLASS(QyDefLightHeader);
};
