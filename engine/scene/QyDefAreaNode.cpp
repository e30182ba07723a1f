#include "engine/scene/QyDefAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyResEntityBase.h"

QyDefAreaNode::QyDefAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QyDefAreaNode, QyDefEntityNode, "QDAN", 448, QyAreaManager::Find())

void QyDefAreaNode::Render() {
  m_Bounds.Transform(QyFrameState::GetRenderState().m_mWorld);
  const QyCameraView* camera = QyFrameState::GetCurrentCameraView();
  if (camera && !m_Bounds.IsInFrustum(camera->GetFrustum())) return;
  if (auto* resource = dynamic_cast<QyResEntityBase*>(GetResource())) resource->Render();
  m_uiStateBits |= STATE_RENDERED;
}
