#pragma once
// The chunk header of a data package from which a reflector definition is built.

#include <cstdint>

#include "engine/core/QyChunkHeaderBase.h"
#include "engine/render/QyDefRenderTargetHeader.h"

/// The chunk header of a planar reflector ("QRDH", 248 bytes): the fields
/// of `QyStoredTargetView`, then the reflector flags word at 240 (bit 0:
/// refraction) and a further word at 244. Its definition is a
/// `QyDefReflectorNode` with the header's flag masks, names, matrix, render
/// block, fog, view and reflector flags. Main thread only.
class QyDefReflectorHeader : public QyChunkHeaderBase {
 public:
  enum StoredReflectorOffset : std::uint32_t {
    STORED_REFLECTOR_FLAGS = 240,
    STORED_FURTHER_WORD = 244,
    STORED_REFLECTOR_SIZE = 248,
  };

  QyDefReflectorHeader() = default;

  QY_DECLARE_CLASS(QyDefReflectorHeader);

  /// The common part, then the reflector's fields; false when the header
  /// does not fit its block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefReflectorNode` (see the class comment).
  void CreateDefNode() override;

  /// The stored fields, also set by code that builds a header in memory.
  QyStoredTargetView m_Stored;
  std::uint32_t m_uiReflectorFlags = 0;
  /// Carried only.
  std::uint32_t m_uiFurtherWord = 0;
};
