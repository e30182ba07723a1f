#pragma once
// The chunk header of a data package from which a shadow projector
// definition is built.

#include "engine/render/QyDefRenderTargetHeader.h"

/// The chunk header of a shadow projector ("QSHH", 240 bytes, registered
/// under `QyChunkHeaderBase` with the shadow manager). It is stored exactly
/// as a render-target header (view at 160, render block at 176, fog at 208)
/// and read by that header's `LoadStored`; its definition is a
/// `QyDefShadowProjectorNode` with the header's flag masks, names, matrix,
/// render block and the four view values. Main thread only.
class QyDefShadowHeader : public QyDefRenderTargetHeader {
 public:
  QyDefShadowHeader() = default;

  QY_DECLARE_CLASS(QyDefShadowHeader);

  /// A new `QyDefShadowProjectorNode` (see the class comment).
  void CreateDefNode() override;
};
