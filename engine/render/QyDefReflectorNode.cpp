#include "engine/render/QyDefReflectorNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/render/QySgReflectorNode.h"
#include "engine/scene/QyEntityManager.h"
#include "engine/scene/QySgCameraNode.h"

QyDefReflectorNode::QyDefReflectorNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefReflectorNode, QyDefEntityNode, "QRDN", 388, QyEntityManager::Find())

void QyDefReflectorNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name,
                                        QySgNode* parent) {
  QyNodePtr made(new QySgReflectorNode);
  auto* node = static_cast<QySgReflectorNode*>(made.Get());
  InitInstance(node, uid, name, parent);
  InitInstanceTransform(node, GetChannelIndex());
  if (QySgCameraNode* clip = node->GetClipCamera()) clip->SetName(GetName() ? GetName() : "NoName");
  const QyEntityFog& fog = GetFog();
  QyRenderParams& params = node->GetRenderParams();
  params.m_fFogNear = fog.m_fNear;
  params.m_fFogFar = fog.m_fFar;
  params.m_fFogMin = fog.m_fMin;
  params.m_fFogMax = fog.m_fMax;
  params.m_vFogColour = fog.m_vColour;
  out = made;
}
