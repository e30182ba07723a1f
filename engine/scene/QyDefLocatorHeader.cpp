/*
 * Reads a locator's chunk header out of a stored block and turns it into a locator definition.
 * LoadStored has to succeed before CreateDefNode, which copies the fields it left in this object;
 * otherwise the definition gets the member defaults.
 */
#include "engine/scene/QyDefLocatorHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefLocatorNode.h"
#include "engine/scene/QyEntityOwner.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefLocatorHeader, QyChunkHeaderBase, "QODH", 160, QyEntityOwner::Find())

void QyDefLocatorHeader::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_LOCATOR_ICON, QY_LOCATOR_ICON);
}

bool QyDefLocatorHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // This one check covers the reads below: the last field starts at 156 and ends at 160.
  if (!bytes.Has(offset, 160)) return false;
  m_uiTransformWord = *bytes.ReadU32LE(offset + 88);
  // Stored row by row: element 13 lies at offset 92 + 52 = 144 and lands in m[3][1].
  for (int i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = *bytes.ReadF32LE(offset + 92 + 4 * i);
  m_iChannel = *bytes.ReadI32LE(offset + 156);
  return true;
}

void QyDefLocatorHeader::CreateDefNode() {
  auto* definition = new QyDefLocatorNode;
  AttachDefNode(definition);
  definition->SetTransformWord(m_uiTransformWord);
  definition->SetMatrix(m_mLocal);
  definition->SetChannelIndex(m_iChannel);
}
