#pragma once
// The chunk header of a data package from which a shadow definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a shadow definition is built.
class QyDefShadowHeader : public QyChunkHeaderBase {
 public:
  QyDefShadowHeader() = default;

  QY_DECLARE_CLASS(QyDefShadowHeader);
};
