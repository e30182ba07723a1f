/*
 * Reads a reflector's stored header out of a package block and then makes the definition from it.
 * The shared view fields are loaded and applied by `QyStoredTargetView`; the view and the flags
 * are set separately.
 */
#include "engine/render/QyDefReflectorHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDefReflectorNode.h"
#include "engine/render/QyEntityManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefReflectorHeader, QyChunkHeaderBase, "QRDH", 248, QyEntityManager::Find())

bool QyDefReflectorHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // `Load` checks 240 bytes; this check reaches 248, so the two words read below (244 + 4 = 248)
  // are in range when dereferenced.
  if (!bytes.Has(offset, STORED_REFLECTOR_SIZE) || !m_Stored.Load(bytes, offset)) return false;
  m_uiReflectorFlags = *bytes.ReadU32LE(offset + STORED_REFLECTOR_FLAGS);
  m_uiFurtherWord = *bytes.ReadU32LE(offset + STORED_FURTHER_WORD);
  return true;
}

void QyDefReflectorHeader::CreateDefNode() {
  auto* definition = new QyDefReflectorNode;
  AttachDefNode(definition);
  m_Stored.ApplyTo(*definition);
  definition->SetView(m_Stored.m_View);
  definition->SetReflectorFlags(m_uiReflectorFlags);
}
