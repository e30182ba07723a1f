#pragma once
// The chunk header of a data package from which a material definition is built.

#include <cstdint>
#include <vector>

#include "engine/common/QyVector4.h"
#include "engine/core/QyChunkHeaderBase.h"

/// The chunk header of a material ("QMDH", 208 bytes): after the common
/// part, key word 0 at 88, the state word at 92, the constant alpha at 96,
/// the specular power (u16) at 100, the gloss scale (u16, 1/4096) at 102,
/// the colour multiplier at 104, eleven shading parameters at 136, the
/// stage-record count at 184 and the slot of the records at 200 (16 bytes
/// each: flags, a word, the texture's chunk index or -1, a word). A header
/// whose records do not lie inside its block is refused. Main thread only.
class QyDefMaterialHeader : public QyChunkHeaderBase {
 public:
  enum StoredMaterialOffset : std::uint32_t {
    STORED_KEY_WORD0 = 88,
    STORED_STATE = 92,
    STORED_CONSTANT_ALPHA = 96,
    STORED_SPECULAR_POWER = 100,
    STORED_GLOSS_SCALE = 102,
    STORED_COLOUR_MUL = 104,
    STORED_SHADING = 136,
    STORED_STAGE_COUNT = 184,
    STORED_STAGES = 200,
    STORED_MATERIAL_SIZE = 208,
    /// Bytes of one stage record.
    STORED_STAGE_RECORD = 16,
  };

  /// One stored stage: its flags and the chunk index of its texture.
  struct StageRecord {
    std::uint32_t m_uiFlags = 0;
    std::int32_t m_iChunkIndex = -1;
  };

  QyDefMaterialHeader() = default;

  QY_DECLARE_CLASS(QyDefMaterialHeader);

  /// The common part, then the material's fields; false when the header or
  /// its stage records do not fit the block.
  bool LoadStored(const QyNodeBase& block, std::uint32_t offset) override;
  /// A new `QyDefMaterialNode` appended to the material manager's
  /// definitions (see `ApplyTo`), then its PostCreate.
  void CreateDefNode() override;
  /// Gives `material` the stored fields: a multiplier other than
  /// (1, 1, 1, a) with a outside (0, 1) becomes (1, 1, 1, 1) unless key bit
  /// 0 is set; the addend is 0; a generator index above 10 becomes 3; one
  /// stage per record, holding its chunk index.
  void ApplyTo(class QyDefMaterialNode& material) const;

  // The stored fields, also set by code that builds a header in memory.
  std::uint32_t m_uiKeyWord0 = 6;
  std::uint32_t m_uiState = 0x841C61;
  float m_fConstantAlpha = 1.0f;
  std::uint16_t m_usSpecularPower = 64;
  std::uint16_t m_usGlossScale = 0;
  QyVector4 m_ColourMul{1.0f, 1.0f, 1.0f, 1.0f};
  std::uint32_t m_auiShading[11] = {};
  std::vector<StageRecord> m_aStages;
};
