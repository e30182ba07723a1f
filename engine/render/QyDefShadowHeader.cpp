#include "engine/render/QyDefShadowHeader.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QyDefShadowProjectorNode.h"
#include "engine/render/QyShadowManager.h"

QY_DEFINE_CHUNK_HEADER_CLASS(QyDefShadowHeader, QyChunkHeaderBase, "QSHH", 240, QyShadowManager::Find())

void QyDefShadowHeader::CreateDefNode() {
  auto* definition = new QyDefShadowProjectorNode;
  AttachDefNode(definition);
  QyDefRenderParams& block = definition->GetRenderBlock();
  block.m_iId = m_RenderBlock.m_iId;
  for (int i = 0; i < 4; ++i) block.m_afValues[i] = m_RenderBlock.m_afValues[i];
  block.m_uiFlags = m_RenderBlock.m_uiFlags;
  block.m_pReference = m_RenderBlock.m_pReference;
  definition->SetMatrix(m_mLocal);
  definition->SetView(m_fHorizontalFov, m_fVerticalFov, m_fNear, m_fFar);
}
