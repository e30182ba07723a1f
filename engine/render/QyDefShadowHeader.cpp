/*
 * Builds shadow projector definitions from the same 240-byte layout that render target headers
 * use.
 */
#include "engine/render/QyDefShadowHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyNodeBase.h"
#include "engine/render/QyDefShadowProjectorNode.h"
#include "engine/render/QyShadowManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefShadowHeader, QyChunkHeaderBase, "QSHH", 240, QyShadowManager::Find())

bool QyDefShadowHeader::LoadStored(const QyNodeBase& block, std::uint32_t offset) {
  // The common part goes first; if it fails, `m_Stored` keeps its earlier values.
  if (!QyChunkHeaderBase::LoadStored(block, offset)) return false;
  return m_Stored.Load(block.GetStoredBytes(), offset);
}

void QyDefShadowHeader::CreateDefNode() {
  auto* definition = new QyDefShadowProjectorNode;
  AttachDefNode(definition);
  m_Stored.ApplyTo(*definition);
  // Set separately, since `ApplyTo` does not carry the view.
  definition->SetView(m_Stored.m_View);
}
