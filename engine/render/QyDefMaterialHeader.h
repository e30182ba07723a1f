#pragma once
// The chunk header of a data package from which a material definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a material definition is built.
class QyDefMaterialHeader : public QyChunkHeaderBase {
 public:
  QyDefMaterialHeader() = default;

  QY_DECLARE_CLASS(QyDefMaterialHeader);
};
