/*
 * Turns a stored cube environment map header into a definition. `LoadStored` fills `m_Stored` from
 * the block, and `CreateDefNode` then copies it into a new node, so the fields must be in place
 * first.
 */
#include "engine/render/QyDefCubeEnvHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDefCubeEnvNode.h"
#include "engine/render/QyEntityManager.h"
#include "engine/render/QySgCubeEnvNode.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCubeEnvHeader, QyChunkHeaderBase, "QCVH", 240, QyEntityManager::Find())

void QyDefCubeEnvHeader::RegisterAttributes(QyAttributeList* /*attributes*/, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons(QY_CUBE_ENV_ICON, QY_CUBE_ENV_ICON);
}

bool QyDefCubeEnvHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  // A failure in the common part ends the load before `m_Stored` is touched.
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  return m_Stored.Load(block.GetStoredBytes(), offset);
}

void QyDefCubeEnvHeader::CreateDefNode() {
  auto* definition = new QyDefCubeEnvNode;
  AttachDefNode(definition);
  m_Stored.ApplyTo(*definition);
  definition->SetView(m_Stored.m_View);
}
