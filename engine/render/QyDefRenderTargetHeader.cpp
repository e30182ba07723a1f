/*
 * Decodes the fields shared by the render-to-texture headers and copies them into an entity
 * definition. Loading only fills the header; `CreateDefNode` later makes the definition from those
 * fields, so they can equally be set in memory.
 */
#include "engine/render/QyDefRenderTargetHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDefRenderTargetNode.h"
#include "engine/render/QyEntityManager.h"

bool QyStoredTargetView::Load(const QyByteReader& bytes, std::uint32_t offset) {
  // One check covers the reads below: the last, the fog colour's fourth value, is at 208 + 28 =
  // 236 and ends at 240. On failure no field has been changed.
  if (!bytes.Has(offset, STORED_SIZE)) return false;
  const auto f32 = [&](std::uint32_t at) { return *bytes.ReadF32LE(offset + at); };
  m_uiTransformWord = *bytes.ReadU32LE(offset + STORED_TRANSFORM_WORD);
  // Row by row: i = 14 is read at 92 + 56 = 148 into m[3][2], the z translation.
  for (std::uint32_t i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = f32(STORED_MATRIX + 4 * i);
  m_View.m_fHorizontalFov = f32(STORED_VIEW);
  m_View.m_fVerticalFov = f32(STORED_VIEW + 4);
  m_View.m_fNear = f32(STORED_VIEW + 8);
  m_View.m_fFar = f32(STORED_VIEW + 12);
  // The render block: id, four values and flags; its node slot is left
  // empty, as for entities.
  m_RenderBlock.Init();
  // The id is at 176, the values at 180 to 192 and the flags at 196; the bytes from 200 up to the
  // fog at 208 are not read.
  m_RenderBlock.m_iId = *bytes.ReadI32LE(offset + STORED_RENDER_BLOCK);
  for (std::uint32_t i = 0; i < 4; ++i) m_RenderBlock.m_afValues[i] = f32(STORED_RENDER_BLOCK + 4 + 4 * i);
  m_RenderBlock.m_uiFlags = *bytes.ReadU32LE(offset + STORED_RENDER_BLOCK + 20);
  m_Fog.m_fNear = f32(STORED_FOG);
  m_Fog.m_fFar = f32(STORED_FOG + 4);
  m_Fog.m_fMin = f32(STORED_FOG + 8);
  m_Fog.m_fMax = f32(STORED_FOG + 12);
  m_Fog.m_vColour =
      QyVector4(f32(STORED_FOG + 16), f32(STORED_FOG + 20), f32(STORED_FOG + 24), f32(STORED_FOG + 28));
  return true;
}

// The view is not applied here, because it belongs to the derived definitions; each
// `CreateDefNode` passes it on with its own `SetView`.
void QyStoredTargetView::ApplyTo(QyDefEntityNode& definition) const {
  QyDefRenderParams& block = definition.GetRenderBlock();
  block.m_iId = m_RenderBlock.m_iId;
  for (int i = 0; i < 4; ++i) block.m_afValues[i] = m_RenderBlock.m_afValues[i];
  block.m_uiFlags = m_RenderBlock.m_uiFlags;
  block.m_pReference = m_RenderBlock.m_pReference;
  definition.SetFog(m_Fog);
  definition.SetTransformWord(m_uiTransformWord);
  definition.SetMatrix(m_mLocal);
}

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefRenderTargetHeader, QyChunkHeaderBase, "QTDH", 240, QyEntityManager::Find())

bool QyDefRenderTargetHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  return m_Stored.Load(block.GetStoredBytes(), offset);
}

void QyDefRenderTargetHeader::CreateDefNode() {
  auto* definition = new QyDefRenderTargetNode;
  AttachDefNode(definition);
  m_Stored.ApplyTo(*definition);
  definition->SetView(m_Stored.m_View);
}
