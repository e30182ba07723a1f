/*
 * Reads a projector's stored header into `m_Stored` and builds a `QyDefProjectorNode` from those
 * fields, so they must be filled before `CreateDefNode` runs.
 */
#include "engine/render/QyDefProjectorHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDefProjectorNode.h"
#include "engine/render/QyProjectorManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefProjectorHeader, QyChunkHeaderBase, "QPDH", 240, QyProjectorManager::Find())

bool QyDefProjectorHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  // When the common part fails, `m_Stored` stays as it was.
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  return m_Stored.Load(block.GetStoredBytes(), offset);
}

void QyDefProjectorHeader::CreateDefNode() {
  auto* definition = new QyDefProjectorNode;
  AttachDefNode(definition);
  m_Stored.ApplyTo(*definition);
  definition->SetView(m_Stored.m_View);
}
