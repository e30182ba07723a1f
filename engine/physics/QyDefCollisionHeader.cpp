/*
 * Reads a collision chunk header from a stored block and builds the collision definition node from
 * it; the group read by `LoadStored` is passed on by `CreateDefNode`.
 */
#include "engine/physics/QyDefCollisionHeader.h"

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/physics/QyDefCollisionNode.h"
#include "engine/physics/QyPhysicsManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefCollisionHeader, QyChunkHeaderBase, "QCDH", 96, QyPhysicsManager::Find())

bool QyDefCollisionHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  const QyByteReader bytes = block.GetStoredBytes();
  if (!bytes.Has(offset, 96)) return false;
  // The word takes bytes 88 to 91 of the 96 just checked, so the read has a value to dereference.
  m_uiCollisionGroup = *bytes.ReadU32LE(offset + 88);
  return true;
}

void QyDefCollisionHeader::CreateDefNode() {
  auto* definition = new QyDefCollisionNode;
  AttachDefNode(definition);
  definition->SetCollisionGroup(m_uiCollisionGroup);
}
