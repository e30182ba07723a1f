/*
 * Copies the camera fields of a stored chunk header into members and builds a camera definition
 * from them, so LoadStored has to succeed before CreateDefNode is called.
 */
#include "engine/scene/QyDefCameraHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefCameraNode.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCameraHeader, QyChunkHeaderBase, "QCEH", 184, QyCameraManager::Find())

bool QyDefCameraHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // The last field, the channel at 180, ends at 184, so the unchecked reads below stay in range.
  if (!bytes.Has(offset, 184)) return false;
  for (int i = 0; i < 4; ++i) m_afLens[i] = *bytes.ReadF32LE(offset + 96 + 4 * i);
  m_uiTransformWord = *bytes.ReadU32LE(offset + 112);
  // Stored row by row: element 12, at 116 + 48 = 164, becomes m[3][0], the x translation.
  for (int i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = *bytes.ReadF32LE(offset + 116 + 4 * i);
  m_iChannel = *bytes.ReadI32LE(offset + 180);
  return true;
}

void QyDefCameraHeader::CreateDefNode() {
  auto* definition = new QyDefCameraNode;
  AttachDefNode(definition);
  definition->SetVertFov(m_afLens[0]);
  definition->SetHorizFov(m_afLens[1]);
  definition->SetNearZ(m_afLens[2]);
  definition->SetFarZ(m_afLens[3]);
  definition->SetTransformWord(m_uiTransformWord);
  definition->SetMatrix(m_mLocal);
  definition->SetChannelIndex(m_iChannel);
  // The header stores no aspect ratio, so this replaces the definition's default of 1.
  definition->SetAspectRatio(0.75f);
}
