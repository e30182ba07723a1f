/*
 * Loads a navigation mesh's chunk header and builds the matching definition from it. The collision
 * group is the one field read here beyond the common part, and CreateDefNode passes it on after
 * attaching the new definition.
 */
#include "engine/scene/QyDefNavMeshHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyDefNavMeshNode.h"
#include "engine/scene/QyNavMeshManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefNavMeshHeader, QyChunkHeaderBase, "QNDH", 96, QyNavMeshManager::Find())

bool QyDefNavMeshHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  // The full 96 bytes have to be present, although the group read below ends at 92.
  if (!bytes.Has(offset, 96)) return false;
  m_uiCollisionGroup = *bytes.ReadU32LE(offset + 88);
  return true;
}

void QyDefNavMeshHeader::CreateDefNode() {
  auto* definition = new QyDefNavMeshNode;
  AttachDefNode(definition);
  definition->SetCollisionGroup(m_uiCollisionGroup);
}
