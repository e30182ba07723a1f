#pragma once
// The chunk header of a data package from which a cube environment map definition is built.

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/render/QyDefRenderTargetHeader.h"

/// The chunk header of a cube environment map ("QCVH", 240 bytes, the
/// fields of `QyStoredTargetView`). Its definition is a `QyDefCubeEnvNode`
/// with the header's flag masks, names, matrix, render block, fog and view.
/// Main thread only.
class QyDefCubeEnvHeader : public QyChunkHeaderBase {
 public:
  QyDefCubeEnvHeader() = default;

  /// Registered with tag "QCVH", instance size 240, the entity manager; the
  /// cube environment icon.
  QY_DECLARE_CLASS_WITH_ATTRIBUTES(QyDefCubeEnvHeader);

  /// The common part, then the cube map's fields; false when the header
  /// does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefCubeEnvNode` (see the class comment).
  void CreateDefNode() override;

  /// The stored fields, also set by code that builds a header in memory.
  QyStoredTargetView m_Stored;
};
