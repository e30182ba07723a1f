/*
 * Holds an area's portals, bounds and fog, draws its mesh, and creates its scene instances. The
 * bounds belong to the definition, and Render moves their world box to wherever the current
 * instance stands. Changes to them raise a counter shared by all areas, which tells the area
 * manager's index to rebuild. Render sets the rendered bit and DebugRender shows and clears it, so
 * Render has to come first in a frame.
 */
#include "engine/scene/QyDefAreaNode.h"

#include <bit>
#include <cstdint>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyBoundsDebugDraw.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgAreaNode.h"

QyDefAreaNode::QyDefAreaNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

QyDefAreaNode::~QyDefAreaNode() = default;

QY_DEFINE_CLASS(QyDefAreaNode, QyDefEntityNode, "QDAN", 448, QyAreaManager::Find())

void QyDefAreaNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  // Set before the null test, so the icons are registered even when no attribute list is passed.
  StaticClassDesc()->SetIcons(QY_AREA_ICON, QY_AREA_ICON);
  if (!attributes) return;
  attributes->AddValue("FogNear", QY_DATATYPE_F32, &m_fFogNear);
  attributes->AddValue("FogFar", QY_DATATYPE_F32, &m_fFogFar);
  attributes->AddValue("FogMin", QY_DATATYPE_F32, &m_fFogMin);
  attributes->AddValue("FogMax", QY_DATATYPE_F32, &m_fFogMax);
  attributes->AddValue("FogColour", QY_DATATYPE_FRGBA, &m_vFogColour);
}

void QyDefAreaNode::SetFog(float nearDistance, float farDistance, float minimum, float maximum,
                           const QyVector4& colour) {
  m_fFogNear = nearDistance;
  m_fFogFar = farDistance;
  m_fFogMin = minimum;
  m_fFogMax = maximum;
  m_vFogColour = colour;
}

QyPortal* QyDefAreaNode::GetPortal(std::uint32_t index) const {
  // An index equal to the count is already out of range, and without portals every index gives
  // null.
  return index < m_uiPortalCount ? &m_pPortals[index] : nullptr;
}

// Pointers from an earlier GetPortal or GetPortals are invalid after this call. A count of zero
// drops the old portals and returns null.
QyPortal* QyDefAreaNode::MakePortals(std::uint32_t count) {
  m_pPortals.reset();
  m_uiPortalCount = 0;
  if (count == 0) return nullptr;
  m_pPortals = std::make_unique<QyPortal[]>(count);
  m_uiPortalCount = count;
  return m_pPortals.get();
}

void QyDefAreaNode::OnRelease() {
  m_pPortals.reset();
  // Reset together with the array, so GetPortal answers null after the release instead of indexing
  // freed memory.
  m_uiPortalCount = 0;
  QyDefRenderNode::OnRelease();
}

void QyDefAreaNode::Render() {
  // Copies, because Transform overwrites the world box they are compared with.
  const QyVector3 oldMin = m_Bounds.GetWorldMin();
  const QyVector3 oldMax = m_Bounds.GetWorldMax();
  m_Bounds.Transform(QyFrameState::GetRenderState().m_mWorld);
  // A world box that moved is an edit the area manager's index must see; a
  // box that stays where it was leaves the index alone.
  const auto same = [](const QyVector3& a, const QyVector3& b) {
    // Comparing bits makes a NaN equal to itself, so a box holding one does not count as moved on
    // every frame. In return, 0.0 and -0.0 count as different.
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
  };
  if (!same(oldMin, m_Bounds.GetWorldMin()) || !same(oldMax, m_Bounds.GetWorldMax())) ++ms_uiBoundsEdits;
  const QyCameraView* camera = QyFrameState::GetCurrentCameraView();
  // Without a current camera nothing is culled and the area draws. The world box is already
  // updated when a culled area returns here.
  if (camera && !m_Bounds.IsInFrustum(camera->GetFrustum())) return;
  if (auto* resource = dynamic_cast<QyResEntityBase*>(GetResource())) resource->Render();
  // Set for an area that passed the view test even if it has no mesh to draw.
  m_uiStateBits |= STATE_RENDERED;
}

void QyDefAreaNode::DebugRender() {
  if (auto* resource = dynamic_cast<QyResEntityBase*>(GetResource())) resource->DebugRender();
  const std::uint8_t alpha = (m_uiStateBits & STATE_RENDERED) != 0 ? 0x80 : 0x40;
  const QyRGBA colour = (m_uiStateBits & STATE_OVERLAP) != 0 ? QyRGBA(0x25, 0x20, 0x00, alpha)
                                                             : QyRGBA(0x08, 0x15, 0x08, alpha);
  QyDebugDrawBounds(m_Bounds, colour);
  m_uiStateBits &= ~STATE_RENDERED;
}

void QyDefAreaNode::CreateInstance(QyNodePtr& out, std::uint32_t uid, const char* name, QySgNode* parent) {
  QyNodePtr made(new QySgAreaNode);
  auto* area = static_cast<QySgAreaNode*>(made.Get());
  InitInstance(area, uid, name, parent);
  // This is the mutable GetBounds, so each instance made with a mesh counts as a bounds edit.
  // Without a mesh the bounds from the header stay.
  if (const auto* mesh = dynamic_cast<const QyResEntityBase*>(GetResource())) GetBounds() = mesh->GetBounds();
  QyRenderParams& params = area->GetRenderParams();
  // The fog is copied by value; a later SetFog on the definition does not reach instances that
  // already exist.
  params.m_fFogNear = m_fFogNear;
  params.m_fFogFar = m_fFogFar;
  params.m_fFogMin = m_fFogMin;
  params.m_fFogMax = m_fFogMax;
  params.m_vFogColour = m_vFogColour;
  out = made;
}
