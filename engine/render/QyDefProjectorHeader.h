#pragma once
// The chunk header of a data package from which a projector definition is built.

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/render/QyDefRenderTargetHeader.h"

/// The chunk header of a texture projector ("QPDH", 240 bytes, the fields
/// of `QyStoredTargetView`). Its definition is a `QyDefProjectorNode`,
/// registered with the projector manager, with the header's flag masks,
/// names, matrix, render block, fog and view. Main thread only.
class QyDefProjectorHeader : public QyChunkHeaderBase {
 public:
  QyDefProjectorHeader() = default;

  QY_DECLARE_CLASS(QyDefProjectorHeader);

  /// The common part, then the projector's fields; false when the header
  /// does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefProjectorNode` (see the class comment).
  void CreateDefNode() override;

  /// The stored fields, also set by code that builds a header in memory.
  QyStoredTargetView m_Stored;
};
