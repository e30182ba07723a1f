/*
 * Draws and updates one scene tree, with the scene's fog, lights and projectors in force only
 * while its children are drawn. The update pass empties the light lists before walking the
 * children; the draw pass then runs the portal visibility step and pushes the scene's state around
 * a single walk from the first child. The Begin and End methods work as pairs on stacks shared
 * through the managers, so an override has to keep each push matched by its pop.
 */
#include "engine/scene/QySgSceneNode.h"

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyFrameWindows.h"
#include "engine/draw/QyProjectorStack.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"

// Each entry carries the address of a field in the fog block, not a copy of its value.
// "FogColourA" points at the fourth float of the same array as "FogColour", so both names reach
// one piece of storage.
void QyRegisterFogAttributes(QyAttributeList* attributes, QyFogBlock& fog) {
  if (!attributes) return;
  auto value = [&](const char* name, std::uint32_t type, void* address) {
    QyAttributeList::Desc desc;
    desc.m_pcName = name;
    desc.m_uiType = type;
    desc.m_pValue = address;
    attributes->Add(desc);
  };
  value("FogNear", 0x6, &fog.m_fNear);
  value("FogFar", 0x6, &fog.m_fFar);
  value("FogMin", 0x6, &fog.m_fMin);
  value("FogMax", 0x6, &fog.m_fMax);
  value("FogColour", 0x10, fog.m_afColour);
  value("FogColourA", 0x6, &fog.m_afColour[3]);
}

QySgSceneNode::QySgSceneNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QY_DEFINE_CLASS(QySgSceneNode, QySgNode, "QSCN", 236, QySceneGraphManager::Find())

void QySgSceneNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  QySgNode::RegisterAttributes(attributes, menu);
  // The icons are set even without an attribute list; the null check for the fog entries is in the
  // helper.
  StaticClassDesc()->SetIcons(QY_SCENE_ICON, QY_SCENE_ICON);
  QyRegisterFogAttributes(attributes, m_Fog);
}

// The windows let go of the scene while it is still whole, before the base teardown starts.
int QySgSceneNode::Destroy(int withChildren) {
  if (QyFrameWindows* windows = QyFrameWindows::Find()) windows->RemoveSceneRootFromAllWindows(this);
  return QySgNode::Destroy(withChildren);
}

void QySgSceneNode::RenderTree(std::uint32_t mask) {
  if (QySceneGraphManager::IsSceneTreeDrawingOff()) return;
  QySharedRenderState& state = QySceneGraphManager::GetRenderState();
  // Keeps the scene alive until this call returns, even if something run during the draw drops the
  // other references.
  const QyNodePtr hold(this);
  state.m_ptrCurrentScene.Reset(this);
  const std::uint32_t flags = GetBaseFlags();
  // Zero is tested apart because a mask of 0 would otherwise let a node without flags through.
  // Every mask bit must be present: flags 0x181 pass mask 0x180, flags 0x101 do not.
  if (flags == 0 || (flags & mask) != mask) return;
  Render();
  // The flags are read again because `Render` may have changed them.
  if (GetBaseFlags() & QY_BASEFLAG_ACTIVEDEBUGRENDER) DebugRender();

  QySgCameraNode* camera = nullptr;
  if (QyFrameWindows* windows = QyFrameWindows::Find()) camera = windows->GetDrawnWindowVisibilityCamera();
  if (!camera) {
    if (QyCameraManager* cameras = QyCameraManager::Find()) camera = cameras->GetActiveCamera();
  }
  // The camera can still be null here, when neither the window nor the camera manager has one.
  if (QyPortalManager* portals = QyPortalManager::Find()) portals->ProcessScene(this, camera);

  BeginRender();
  BeginRenderProjectors();
  if (QySgNode* child = GetFirstChild()) child->RenderTree(mask);
  // Undone in the reverse order of the pushes.
  EndRenderProjectors();
  EndRender();
  state.m_ptrCurrentScene.Release();
}

void QySgSceneNode::UpdateNode(std::uint32_t mask) {
  // The second-queue bit is not required of the scene itself, but the children still receive the
  // full mask.
  const std::uint32_t required = mask & ~QY_UPDATEMASK_SECOND_QUEUE;
  const std::uint32_t flags = GetBaseFlags();
  if (flags == 0 || (flags & required) != required) return;
  EmptyLightLists();
  if (QySgNode* child = GetFirstChild()) child->UpdateTree(mask);
  if (GetBaseFlags() & QY_BASEFLAG_FIRSTUPDATE) {
    FirstUpdate();
    // Cleared from freshly read flags, so that changes made inside `FirstUpdate` are kept.
    SetBaseFlags(GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_FIRSTUPDATE));
  }
  Update();
}

void QySgSceneNode::BeginRender() {
  QyLightManager* lights = QyLightManager::Find();
  if (!lights) return;
  // `EndRender` repeats this test, so FogFar must not cross zero between the two calls or pushes
  // and pops stop matching.
  if (m_Fog.m_fFar > 0.0f) lights->PushFog(&m_Fog);
  lights->PushNodeLights(this);
}

void QySgSceneNode::EndRender() {
  QyLightManager* lights = QyLightManager::Find();
  if (!lights) return;
  if (m_Fog.m_fFar > 0.0f && lights->GetFogStackSize() > 0) lights->PopFog();
  lights->PopNodeLights(this);
}

void QySgSceneNode::BeginRenderProjectors() {
  if (QyProjectorStack* projectors = QyProjectorStack::Find()) projectors->PushProjectors(this);
}

void QySgSceneNode::EndRenderProjectors() {
  if (QyProjectorStack* projectors = QyProjectorStack::Find()) projectors->PopProjectors(this);
}
