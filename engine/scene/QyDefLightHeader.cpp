/*
 * Decodes a stored light header and builds a light definition from it. As with the entity header,
 * LoadStored fills the members and CreateDefNode copies them to a new node, here with some shadow
 * values derived on the way.
 */
#include "engine/scene/QyDefLightHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyLightManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefLightHeader, QyChunkHeaderBase, "QLDH", 192, QyLightManager::Find())

void QyDefLightHeader::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {}

bool QyDefLightHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // The last read, the outer angle at 188, ends exactly at 192.
  if (!bytes.Has(offset, 192)) return false;
  m_uiTransformWord = *bytes.ReadU32LE(offset + 88);
  for (int i = 0; i < 16; ++i) m_mLocal.m[i / 4][i % 4] = *bytes.ReadF32LE(offset + 92 + 4 * i);
  m_iChannel = *bytes.ReadI32LE(offset + 156);
  m_uiFlags = *bytes.ReadU32LE(offset + 160);
  for (int i = 0; i < 4; ++i) m_afColour[i] = *bytes.ReadF32LE(offset + 164 + 4 * i);
  m_fRadius = *bytes.ReadF32LE(offset + 180);
  m_fInner = *bytes.ReadF32LE(offset + 184);
  m_fOuter = *bytes.ReadF32LE(offset + 188);
  return true;
}

void QyDefLightHeader::CreateDefNode() {
  auto* definition = new QyDefLightNode;
  AttachDefNode(definition);
  definition->SetTransformWord(m_uiTransformWord);
  definition->SetMatrix(m_mLocal);
  definition->SetChannelIndex(m_iChannel);
  definition->SetFlags(m_uiFlags);
  definition->SetColour(m_afColour[0], m_afColour[1], m_afColour[2], m_afColour[3]);
  definition->SetRadius(m_fRadius);
  // The angles keep their stored values even where the shadow values are replaced: 45 and 90 stay
  // the cone, but give intensity 0.4 and blend 0.
  definition->SetConeAngles(m_fInner, m_fOuter);
  // Both stored words also give the shadow values; the editor's untouched
  // cone angles stand for the default shadow values.
  definition->SetShadowValues(m_fInner == 45.0f ? 0.4f : m_fInner, m_fOuter == 90.0f ? 0.0f : m_fOuter);
  // The shadow radius comes out of the flag word, so this must follow SetFlags. A stored 0 or -1
  // becomes 4, and 7 stays.
  if (definition->GetShadowRadius() <= 0) definition->SetShadowRadius(4);
}
