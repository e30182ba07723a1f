#pragma once
// The chunk header of a data package from which a collision definition is built.

#include <cstdint>

#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a collision ("QCDH", 96 bytes): after the common
/// part, the collision group at 88 (0xF0000 by default) and a reserved word.
/// The collision mesh is the resource block the header names. Main thread
/// only.
class QyDefCollisionHeader : public QyChunkHeaderBase {
 public:
  QyDefCollisionHeader() = default;

  QY_DECLARE_CLASS(QyDefCollisionHeader);

  /// The common part, then the group; false when the header does not fit
  /// its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefCollisionNode` with the header's flag masks OR-ed in, its
  /// names and its group, appended to the physics manager's definitions.
  void CreateDefNode() override;

  std::uint32_t GetCollisionGroup() const { return m_uiCollisionGroup; }

 private:
  std::uint32_t m_uiCollisionGroup = 0xF0000;
};
