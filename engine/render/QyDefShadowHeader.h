#pragma once
// The chunk header of a data package from which a shadow projector
// definition is built.

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/render/QyDefRenderTargetHeader.h"

/// The chunk header of a shadow projector ("QSHH", 240 bytes; the fields of
/// `QyStoredTargetView`, read as a render-target header's). Its definition
/// is a `QyDefShadowProjectorNode` with the header's flag masks, names,
/// matrix, render block and the four view values. Main thread only.
class QyDefShadowHeader : public QyChunkHeaderBase {
 public:
  QyDefShadowHeader() = default;

  /// Registered with tag "QSHH", instance size 240, the shadow manager.
  QY_DECLARE_CLASS(QyDefShadowHeader);

  /// The common part, then the stored view fields; false when the header
  /// does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefShadowProjectorNode` (see the class comment).
  void CreateDefNode() override;

  /// The stored fields, also set by code that builds a header in memory.
  QyStoredTargetView m_Stored;
};
