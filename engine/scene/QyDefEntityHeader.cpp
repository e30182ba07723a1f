/*
 * Turns one stored chunk header into an entity definition in two steps. LoadStored decodes
 * little-endian words at fixed offsets from the header's start into members, and CreateDefNode
 * copies those members into a new node without going back to the bytes. Code that fills the
 * members in memory can therefore skip the first step.
 */
#include "engine/scene/QyDefEntityHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyEntityOwner.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefEntityHeader, QyChunkHeaderBase, "QEDH", 240, QyEntityOwner::Find())

bool QyDefEntityHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // Covers the whole header at once, because the reads below dereference their results without a
  // check. The last of them, at 232, ends at 236.
  if (!bytes.Has(offset, STORED_ENTITY_SIZE)) return false;
  const auto u32 = [&](std::uint32_t at) { return *bytes.ReadU32LE(offset + at); };
  const auto f32 = [&](std::uint32_t at) { return *bytes.ReadF32LE(offset + at); };
  m_uiTransformWord = u32(STORED_TRANSFORM_WORD);
  // Index i walks the rows: i = 13 is read at 92 + 52 = 144 and lands in m[3][1].
  for (std::uint32_t i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = f32(STORED_MATRIX + 4 * i);
  m_iChannel = *bytes.ReadI32LE(offset + STORED_CHANNEL);
  m_uiInstanceFlags = u32(STORED_INSTANCE_FLAGS);
  m_uiEntityFlags = u32(STORED_ENTITY_FLAGS);
  // The render block: id, four values and flags. Its node slot is left
  // empty: entity drawing never reads it.
  m_RenderBlock.Init();
  m_RenderBlock.m_iId = *bytes.ReadI32LE(offset + STORED_RENDER_BLOCK);
  for (std::uint32_t i = 0; i < 4; ++i) m_RenderBlock.m_afValues[i] = f32(STORED_RENDER_BLOCK + 4 + 4 * i);
  m_RenderBlock.m_uiFlags = u32(STORED_RENDER_BLOCK + 20);
  m_Fog.m_fNear = f32(STORED_FOG);
  m_Fog.m_fFar = f32(STORED_FOG + 4);
  m_Fog.m_fMin = f32(STORED_FOG + 8);
  m_Fog.m_fMax = f32(STORED_FOG + 12);
  m_Fog.m_vColour =
      QyVector4(f32(STORED_FOG + 16), f32(STORED_FOG + 20), f32(STORED_FOG + 24), f32(STORED_FOG + 28));
  m_uiExtraWord = u32(STORED_EXTRA_WORD);
  return true;
}

void QyDefEntityHeader::CreateDefNode() {
  auto* definition = new QyDefEntityNode;
  // Both clears have to precede AttachDefNode, which adds the header's masks to what is left. Done
  // afterwards, they would wipe the header's own bits.
  definition->SetBaseFlags(definition->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_TRIGGERMASK));
  definition->SetSecondFlags(definition->GetSecondFlags() & ~0x1Fu);
  // The header's masks are added, names given, the definition appended to
  // the entity manager's list, and header and definition linked.
  AttachDefNode(definition);
  definition->GetRenderBlock().m_iId = m_RenderBlock.m_iId;
  for (int i = 0; i < 4; ++i) definition->GetRenderBlock().m_afValues[i] = m_RenderBlock.m_afValues[i];
  definition->GetRenderBlock().m_uiFlags = m_RenderBlock.m_uiFlags;
  // Empty after LoadStored, so it carries a node only when code set it in memory.
  definition->GetRenderBlock().m_pReference = m_RenderBlock.m_pReference;
  definition->SetFog(m_Fog);
  definition->SetTransformWord(m_uiTransformWord);
  definition->SetMatrix(m_mLocal);
  definition->SetChannelIndex(m_iChannel);
  definition->SetInstanceFlags(m_uiInstanceFlags);
  definition->SetExtraWord(m_uiExtraWord);
  definition->SetEntityFlags(m_uiEntityFlags);
}
