#pragma once
// The chunk header of a data package from which a navigation-mesh definition is built.

#include <cstdint>

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a navigation mesh ("QNDH", 96 bytes, the layout of
/// the collision header): after the common part, the collision group at 88
/// and a reserved word at 92. The mesh is the resource block the header
/// names. Main thread only.
class QyDefNavMeshHeader : public QyChunkHeaderBase {
 public:
  QyDefNavMeshHeader() = default;

  QY_DECLARE_CLASS(QyDefNavMeshHeader);

  /// The common part, then the group; false when the header does not fit
  /// its 96 bytes inside the block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefNavMeshNode` with the header's flag masks OR-ed in, its
  /// names and its group, appended to the navigation-mesh manager's
  /// definitions.
  void CreateDefNode() override;

  std::uint32_t GetCollisionGroup() const { return m_uiCollisionGroup; }

 private:
  std::uint32_t m_uiCollisionGroup = 0xF0000;
};
