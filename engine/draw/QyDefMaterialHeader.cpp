/*
 * Reads a material's chunk header out of a stored block and builds a material definition from it.
 * Loading checks that the header and its stage records fit the block, then copies them into
 * members. Building creates a node, attaches it, applies the members and runs its PostCreate.
 * Stages carry chunk indices rather than textures until PostCreate resolves them, so the members
 * must be applied before it.
 */
#include "engine/draw/QyDefMaterialHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefMaterialHeader, QyChunkHeaderBase, "QMDH", 208, QyMaterialManager::Find())

bool QyDefMaterialHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // The fixed fields lie within this range, which is why the reads below dereference their results
  // unchecked.
  if (!bytes.Has(offset, STORED_MATERIAL_SIZE)) return false;
  // Sizes in 64 bits: a count from the file never wraps a size.
  const std::uint64_t count = *bytes.ReadU32LE(offset + STORED_STAGE_COUNT);
  // Records go into a local list first, so a refused header leaves the material's own fields as
  // they were.
  std::vector<StageRecord> stages;
  if (count > 0) {
    const std::optional<std::uint32_t> at = block.GetRelocatedTarget(offset + STORED_STAGES);
    // The check comes before the resize, so a huge count allocates nothing. In 32 bits a count of
    // 0x10000001 would wrap to a size of 16 bytes.
    if (!at || !bytes.Has(*at, count * STORED_STAGE_RECORD)) return false;
    stages.resize(count);
    for (std::uint64_t i = 0; i < count; ++i) {
      const std::uint64_t record = *at + i * STORED_STAGE_RECORD;
      stages[i].m_uiFlags = *bytes.ReadU32LE(record);
      stages[i].m_iChunkIndex = *bytes.ReadI32LE(record + 8);
    }
  }
  m_uiKeyWord0 = *bytes.ReadU32LE(offset + STORED_KEY_WORD0);
  m_uiState = *bytes.ReadU32LE(offset + STORED_STATE);
  m_fConstantAlpha = *bytes.ReadF32LE(offset + STORED_CONSTANT_ALPHA);
  m_usSpecularPower = *bytes.ReadU16LE(offset + STORED_SPECULAR_POWER);
  m_usGlossScale = *bytes.ReadU16LE(offset + STORED_GLOSS_SCALE);
  m_ColourMul = QyVector4(
      *bytes.ReadF32LE(offset + STORED_COLOUR_MUL), *bytes.ReadF32LE(offset + STORED_COLOUR_MUL + 4),
      *bytes.ReadF32LE(offset + STORED_COLOUR_MUL + 8), *bytes.ReadF32LE(offset + STORED_COLOUR_MUL + 12));
  for (std::uint32_t i = 0; i < 11; ++i) m_auiShading[i] = *bytes.ReadU32LE(offset + STORED_SHADING + 4 * i);
  m_aStages = std::move(stages);
  return true;
}

void QyDefMaterialHeader::ApplyTo(QyDefMaterialNode& material) const {
  // With stored word 0x1017 the index is 11: clearing bits 3 to 11 and setting bits 1 and 2 gives
  // 0x1007, so bit 0 and the bits from 12 up survive.
  std::uint32_t word0 = m_uiKeyWord0;
  // A generator index above 10 names no generator: it becomes 3.
  if (((word0 >> 1) & 0x7FFu) > 10) word0 = (word0 & ~0xFF8u) | 0x6u;
  material.GetKey().m_auiWords[0] = word0;
  material.SetRenderStateWord(m_uiState);
  material.m_fConstantAlpha = m_fConstantAlpha;
  material.m_fSpecularPower = static_cast<float>(m_usSpecularPower);
  // A stored 2048 becomes 0.5.
  material.m_fGlossScale = static_cast<float>(m_usGlossScale) / 4096.0f;
  const QyVector4& mul = m_ColourMul;
  const bool plainWhite = mul.x == 1.0f && mul.y == 1.0f && mul.z == 1.0f && !(mul.w > 0.0f && mul.w < 1.0f);
  material.m_ColourMul = !plainWhite && (m_uiKeyWord0 & 1u) == 0 ? QyVector4(1.0f, 1.0f, 1.0f, 1.0f) : mul;
  material.m_ColourAdd = QyVector4(0.0f, 0.0f, 0.0f, 0.0f);
  for (std::uint32_t i = 0; i < 11; ++i) material.m_auiShadingParameters[i] = m_auiShading[i];
  // Old stages go first, so applying a header twice does not double them.
  material.ClearStages();
  for (const StageRecord& record : m_aStages) {
    QyMaterialTextureStage stage;
    stage.m_uiFlags = record.m_uiFlags;
    stage.m_iChunkIndex = record.m_iChunkIndex;
    material.AddStage(stage);
  }
}

void QyDefMaterialHeader::CreateDefNode() {
  auto* material = new QyDefMaterialNode;
  AttachDefNode(material);
  ApplyTo(*material);
  material->PostCreate();
}
