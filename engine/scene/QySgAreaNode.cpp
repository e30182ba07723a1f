/*
 * Carries an area through its time in the scene: its portals are linked on creation, its contents
 * are updated and drawn, and cameras and portals let go of it when it leaves. An update pass has
 * two stages, because `UpdateNode` only stores the mask and hands over a job, and `ProcessJob`
 * then reads that mask to walk the children. Drawing publishes the area in the shared render state
 * for as long as its subtree draws.
 */
#include "engine/scene/QySgAreaNode.h"

#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QyRefArray.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/core/QyThreadManager.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySgCameraNode.h"

QySgAreaNode::QySgAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
  SetBaseFlags(GetBaseFlags() | QY_AREA_PER_FRAME | QY_AREA_UPDATE_VISIBLE | QY_AREA_GEOMETRY);
}

QySgAreaNode::~QySgAreaNode() = default;

QY_DEFINE_CLASS(QySgAreaNode, QySgEntityNode, "QSAN", 1896, QyAreaManager::Find())

QyDefAreaNode* QySgAreaNode::GetAreaDefinition() const {
  return QyDefAreaNode::From(GetDefinition());
}

int QySgAreaNode::ContainsPoint(const QyVector3& point) {
  const QyDefAreaNode* definition = GetAreaDefinition();
  return definition && definition->GetBounds().Contains(point) ? 1 : 0;
}

int QySgAreaNode::PostCreate() {
  if (QyPortalManager* portals = QyPortalManager::Find()) portals->LinkArea(this);
  return 1;
}

int QySgAreaNode::Destroy(int withChildren) {
  // The handle holds a reference for the whole call, so that references dropped elsewhere on the
  // way cannot free the area before the base class has finished.
  const QyNodePtr hold(this);
  if (QyCameraManager* cameras = QyCameraManager::Find()) cameras->DetachArea(this);
  if (QyPortalManager* portals = QyPortalManager::Find()) portals->UnlinkArea(this);
  return QySgEntityNode::Destroy(withChildren);
}

int QySgAreaNode::Detach() {
  const QyNodePtr hold(this);
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    cameras->DetachArea(this);
    for (QySgNode* node = cameras->GetFirstSgNode(); node; node = node->GetNextNode()) {
      auto* camera = dynamic_cast<QySgCameraNode*>(node);
      if (camera && camera->GetArea() == this) camera->SetArea(nullptr);
    }
  }
  return QySgEntityNode::Detach();
}

void QySgAreaNode::DebugRender() {
  QyDefNode* definition = GetDefinition();
  if (!definition) return;
  // The definition draws for whichever instance is current, so the earlier one is remembered and
  // put back.
  QySgNode* const previous = definition->GetCurrentInstance();
  definition->SetCurrentInstance(this);
  definition->DebugRender();
  definition->SetCurrentInstance(previous);
}

void QySgAreaNode::UpdateNode(std::uint32_t mask) {
  const std::uint32_t flags = GetBaseFlags();
  // The whole mask must be present: flags 0x400 against mask 0x600 give 0x400, which differs from
  // the mask, so the area is skipped.
  if (flags == 0 || (flags & mask) != mask) return;
  EmptyLightLists();
  // Stored before the job is handed over, since `ProcessJob` reads it and may run within that
  // call.
  m_uiUpdateMask = mask | (flags & QY_AREA_EXCLUDED);
  if ((flags & QY_AREA_UPDATE_VISIBLE) != 0 || (flags & QY_AREA_PER_FRAME) == 0)
    QyThreadManager::QueueJobOrRun(this, 0);
}

void QySgAreaNode::ProcessJob(std::uint32_t /*argument*/) {
  const QyNodePtr hold(this);
  if (m_uiUpdateMask & QY_UPDATEMASK_SECOND_QUEUE)
    QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_SECOND).Add(this);
  QyFrameState::GetRenderQueue(QY_RENDER_QUEUE_MAIN).Add(this);
  // One call on the first child is enough, because `UpdateTree` goes on to the siblings.
  if (QySgNode* child = GetFirstChild()) child->UpdateTree(m_uiUpdateMask);
  if (GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE) {
    FirstUpdate();
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FIRSTUPDATE));
  }
  Update();
  if (GetBaseFlags() & QY_AREA_PER_FRAME) SetBaseFlags(GetBaseFlags() & ~QY_AREA_UPDATE_VISIBLE);
}

void QySgAreaNode::RenderNode(std::uint32_t mask) {
  QySharedRenderState& state = QyFrameState::GetRenderState();
  state.m_pCurrentArea = this;
  state.m_uiCurrentAreaFlag = GetBaseFlags() & QY_AREA_EXCLUDED;
  QySgEntityNode::RenderNode(mask);
  state.m_pCurrentArea = nullptr;
  state.m_uiCurrentAreaFlag = 0;
}
