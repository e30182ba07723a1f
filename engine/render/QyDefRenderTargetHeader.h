#pragma once
// The chunk header of a data package from which a render target definition is built.

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a data package from which a render target definition is built.
class QyDefRenderTargetHeader : public QyChunkHeaderBase {
 public:
  QyDefRenderTargetHeader() = default;

  QY_DECLARE_CLASS(QyDefRenderTargetHeader);
};
