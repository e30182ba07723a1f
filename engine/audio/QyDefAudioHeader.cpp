/*
 * Reads the stored header of an audio definition from a package block and builds the definition
 * from it. LoadStored must succeed before CreateDefNode, which copies the loaded fields.
 */
#include "engine/audio/QyDefAudioHeader.h"

#include "engine/audio/QyAudioAttributes.h"
#include "engine/audio/QyAudioManager.h"
#include "engine/audio/QyDefAudioNode.h"
#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefAudioHeader, QyChunkHeaderBase, "QAUH", 160, QyAudioManager::Find())

void QyDefAudioHeader::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_AUDIO_NODE_ICON, QY_AUDIO_NODE_ICON);
}

bool QyDefAudioHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // This check covers all the reads below, whose results are used untested; the last field ends at
  // 156 + 4 = 160.
  if (!bytes.Has(offset, 160)) return false;
  m_uiTransformWord = *bytes.ReadU32LE(offset + 88);
  // The matrix is stored row by row: element 5, at offset + 112, goes to m[1][1].
  for (int i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = *bytes.ReadF32LE(offset + 92 + 4 * i);
  m_iChannel = *bytes.ReadI32LE(offset + 156);
  return true;
}

void QyDefAudioHeader::CreateDefNode() {
  auto* definition = new QyDefAudioNode;
  AttachDefNode(definition);
  definition->SetTransformWord(m_uiTransformWord);
  definition->SetMatrix(m_mLocal);
  definition->SetChannelIndex(m_iChannel);
  // Without a manager the definition is still made and attached, but not listed.
  if (QyAudioManagerBase* manager = QyAudioManagerBase::Find()) manager->AppendDefNode(definition);
}
