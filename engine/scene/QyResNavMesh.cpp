#include "engine/scene/QyResNavMesh.h"

#include <optional>

#include "engine/common/QyByteReader.h"
#include "engine/core/QyClassDesc.h"
#include "engine/scene/QyNavMeshManager.h"

QyResNavMesh::QyResNavMesh() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyResNavMesh, QyCollObject_Mesh, "QNRN", 224, QyNavMeshManager::Find())

// Stored form: the collision mesh image (0-207), then four reserved 32-bit
// words at 208, 212, 216 and 220.
bool QyResNavMesh::LoadStoredFields() {
  const QyByteReader bytes = GetStoredBytes();
  // The words must lie inside the stored object, not in the arrays after it.
  const std::optional<std::uint32_t> instanceSize = bytes.ReadU32LE(STORED_CLASS_ID + 12);
  if (!instanceSize || *instanceSize < STORED_NAVMESH_SIZE || !bytes.Has(0, STORED_NAVMESH_SIZE))
    return false;
  for (std::uint32_t i = 0; i < RESERVED_WORDS; ++i)
    m_auiReserved[i] = *bytes.ReadU32LE(STORED_RESERVED + 4 * i);
  return QyCollObject_Mesh::LoadStoredFields();
}
