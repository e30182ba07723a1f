/*
 * Finds the areas a camera can see by walking from the camera's area through linked portals.
 * ProcessScene fetches the scene's area list, marks areas without portals, settles which area the
 * camera is in, and then has Walk clip the view volume at each portal and store the narrowed
 * volume on the area behind it. With the manager disabled, all listed areas are marked instead.
 * Linking and unlinking areas raises a counter that makes the cached area list stale. The visit
 * counts that limit the walk live on the portals and are reset through m_aTouched when it ends.
 */
#include "engine/scene/QyPortalManager.h"

#include <cmath>
#include <cstdio>

#include "engine/common/QyClipSegmentToPlane.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyFrameState.h"
#include "engine/draw/QyFrustumDebugDraw.h"
#include "engine/scene/QyAreaManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QyPortal.h"
#include "engine/scene/QySceneDebugView.h"
#include "engine/scene/QySgAreaNode.h"
#include "engine/scene/QySgCameraNode.h"
#include "engine/scene/QyShortNodeName.h"

QyPortalManager* QyPortalManager::ms_pInstance = nullptr;

namespace {

// Both bits are set together, so an area marked for rendering is marked for updating as well.
constexpr std::uint32_t kMarked = QY_AREA_RENDER_VISIBLE | QY_AREA_UPDATE_VISIBLE;
// Visit counts that close a portal for the rest of the frame.
constexpr std::uint32_t kCameraVolumeVisits = 128;
constexpr std::uint32_t kDuplicateVisits = 256;
// The deepest stack entry that is still walked.
constexpr std::uint32_t kDepthLimit = 99;
// Room of the clipping buffers: four corners, one more per plane, closed.
constexpr std::uint32_t kPolygonRoom = QyPortal::CORNERS + QyFrustum::MAX_PLANES + 1;
constexpr float kFarReach = 1000.0f;
// Start value of the nearest-area search; a squared distance has to lie below it to be chosen.
constexpr float kNoDistance = 3.4028235e37f;

QyVector3 PositionOf(const QyMatrix44& m) {
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

// Zero is a sign of its own, so a point exactly on a plane counts as being on neither side.
float SignOf(float value) {
  return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f);
}

float Distance(const QyPlane& plane, const QyVector3& p) {
  return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.d;
}

// Whether `x` lies on the inner side of every directed edge of the triangle
// a, b, c seen along `normal`.
bool InsideTriangle(const QyVector3& x, const QyVector3& a, const QyVector3& b, const QyVector3& c,
                    const QyVector3& normal) {
  const QyVector3 corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    const QyVector3& from = corners[k];
    const QyVector3& to = corners[(k + 1) % 3];
    // A point on an edge counts as inside, so the diagonal shared by a quad's two triangles leaves
    // no gap. The distance from the triangle's plane is not tested; the caller has to pass a point
    // on it.
    if (QyVector3::Dot(x - from, QyVector3::Cross(to - from, normal)) > 0.0f) return false;
  }
  return true;
}

// Compares plane by plane in order, so the same planes in another order count as different.
bool SamePlanes(const QyFrustum& a, const QyFrustum& b) {
  if (a.GetPlaneCount() != b.GetPlaneCount()) return false;
  for (std::uint32_t i = 0; i < a.GetPlaneCount(); ++i) {
    const QyPlane& p = a.GetPlanes()[i];
    const QyPlane& q = b.GetPlanes()[i];
    const float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z, dd = p.d - q.d;
    // Written as a negated "less than" so that a difference that is not a number also counts as
    // different.
    if (!(dx * dx + dy * dy + dz * dz + dd * dd < 0.001f)) return false;
  }
  return true;
}

QySceneDebugView* DebugView() {
  const QyAreaManager* areas = QyAreaManager::Find();
  return areas ? areas->GetDebugView() : nullptr;
}

bool IsSwitchedOn(const QySgAreaNode* area) {
  return (area->GetBaseFlags() & QY_BASEFLAG_ENABLED) != 0;
}

}  // namespace

QyPortalManager::QyPortalManager() {
  SetName("QyPortalManager");
  SetBaseFlags(GetBaseFlags() & ~0x8u);
  m_aTouched.Reserve(16);
  ms_pInstance = this;
}

QyPortalManager::~QyPortalManager() {
  // A manager constructed later may have taken the slot, and then keeps it.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

int QyPortalManager::Init() {
  m_aTouched.Reserve(100);
  return 1;
}

// Drawing a portal also clears its passed flag, so this has to run after the walk to show which
// portals were passed.
void QyPortalManager::DebugRender() {
  const QyAreaManager* areas = QyAreaManager::Find();
  if (!areas) return;
  for (QyDefNode* node = areas->GetFirstDefNode(); node; node = node->GetNextNode()) {
    const auto* area = dynamic_cast<const QyDefAreaNode*>(node);
    if (!area) continue;
    for (std::uint32_t i = 0; i < area->GetPortalCount(); ++i) area->GetPortal(i)->DebugDraw();
  }
}

// --- Pairing -------------------------------------------------------------------------------------

void QyPortalManager::LinkArea(QySgAreaNode* area) {
  // Raised before the early returns, so even a call that links nothing makes AreasOf read its list
  // again.
  ++m_uiAreaLinks;
  const QyDefAreaNode* definition = area ? area->GetAreaDefinition() : nullptr;
  if (!definition) return;
  // On the first call this gives the area's portals their owner. The second loop then offers the
  // area to the portals of the other areas, where one successful match fills in both sides.
  for (std::uint32_t i = 0; i < definition->GetPortalCount(); ++i) definition->GetPortal(i)->Link(i, area);
  const QyAreaManager* areas = QyAreaManager::Find();
  if (!areas) return;
  for (QySgNode* node = areas->GetFirstSgNode(); node; node = node->GetNextNode()) {
    auto* other = dynamic_cast<QySgAreaNode*>(node);
    const QyDefAreaNode* otherDefinition = other && other != area ? other->GetAreaDefinition() : nullptr;
    if (!otherDefinition) continue;
    for (std::uint32_t i = 0; i < otherDefinition->GetPortalCount(); ++i)
      otherDefinition->GetPortal(i)->Link(i, area);
  }
}

void QyPortalManager::UnlinkArea(QySgAreaNode* area) {
  ++m_uiAreaLinks;
  const QyDefAreaNode* definition = area ? area->GetAreaDefinition() : nullptr;
  if (!definition) return;
  // The portals hold counted references to their owner. Clearing them could drop the last one
  // while the loop still reads this area's definition.
  const QyNodePtr hold(area);
  for (std::uint32_t i = 0; i < definition->GetPortalCount(); ++i) definition->GetPortal(i)->ClearLinks();
}

// --- The camera's area ---------------------------------------------------------------------------

void QyPortalManager::GiveCameraArea(QySgCameraNode* camera, QySgAreaNode* area) {
  // Taking the camera out of the tree may drop the parent's reference, and the camera is still
  // needed afterwards. It is not hung under the new area here; HangCamera does that at the end of
  // the pass.
  const QyNodePtr hold(camera);
  if (camera->GetParent()) camera->Destroy(0);
  camera->SetArea(area);
}

// Whether an area is switched on or off does not change which area the
// camera stands in: the walk starts there either way, and reaches through a
// switched-off room's portals the rooms seen through it. But the update walk
// leaves out a switched-off area with its subtree, so a camera hung under
// one would keep its old world placement and view. While its area is off
// the camera stands outside the tree, where its window refreshes it each
// frame as it does any camera without a parent; it is hung under the area
// again, as its first child, on the first pass that finds the area on. Each
// pass ends here, once the camera's area is settled.
void QyPortalManager::HangCamera(QySgCameraNode* camera) {
  auto* area = dynamic_cast<QySgAreaNode*>(camera->GetArea());
  if (!area) return;
  QySgNode* parent = camera->GetParent();
  if (IsSwitchedOn(area)) {
    // A camera that still has a parent stays where it is, even if that parent is not its area.
    if (!parent) area->AddChildFirst(camera);
  } else if (parent == area) {
    const QyNodePtr hold(camera);
    camera->Destroy(0);
  }
}

void QyPortalManager::UpdateCameraArea(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas) {
  if (!camera) return;
  const QyNodePtr hold(camera);
  const QyCameraManager* cameras = QyCameraManager::Find();
  // The debug camera goes through steps 1 and 2 even when it has not moved.
  const bool debugCamera = cameras && cameras->GetDebugCameraSlot().Get() == camera;
  const QyVector3 current = PositionOf(camera->GetWorldMatrix());
  // The XOR flips between frame buffers 0 and 1, so this reads the camera's position from the
  // buffer not being updated, that of the frame before.
  const QyVector3 previous =
      PositionOf(camera->GetWorldMatrixOfBuffer(QyFrameState::GetUpdateBufferIndex() ^ 1u));
  const QyVector3 move = current - previous;
  // A squared length: the limit of 1.0 in step 2 stands for a move of one unit.
  const float moved = QyVector3::Dot(move, move);

  // 1. Tracking through the portals of the camera's area that it crossed.
  auto* area = dynamic_cast<QySgAreaNode*>(camera->GetArea());
  const QyDefAreaNode* definition = area ? area->GetAreaDefinition() : nullptr;
  if (definition && (moved > 0.0f || debugCamera)) {
    const float length = std::sqrt(moved);
    QyVector3 direction = move;
    direction.Normalise();
    float t = length > 0.0f ? 1.0f / length : 0.0f;
    for (std::uint32_t i = 0; i < definition->GetPortalCount(); ++i) {
      const QyPortal& portal = *definition->GetPortal(i);
      // Only a portal with an area behind it leads anywhere.
      QySgAreaNode* target = portal.GetTarget();
      if (!portal.GetLinked() || !target) continue;
      const QyPlane& plane = portal.GetPlane();
      const QyVector3 normal(plane.x, plane.y, plane.z);
      const float before = Distance(plane, previous);
      // Going from distance 2 to -1 changes the sign and counts as crossing; so does going from 2
      // to exactly 0. Going from 2 to 1 does not.
      if (SignOf(before) == SignOf(Distance(plane, current))) continue;
      const float towards = -QyVector3::Dot(direction, normal);
      // The distance to the plane divided by the approach per unit of travel. From distance 2,
      // with a direction that closes in by 0.5 per unit, the plane is reached after t = 4.
      if (towards >= 1e-10f) t = before / towards;
      const QyVector3 crossing = previous + QyVector3::Scale(t, direction);
      const QyVector3& c0 = portal.GetCorner(0);
      const QyVector3& c1 = portal.GetCorner(1);
      const QyVector3& c2 = portal.GetCorner(2);
      const QyVector3& c3 = portal.GetCorner(3);
      // The plane is endless, so the crossing point must also lie in the quad, tested as two
      // triangles that share the diagonal from corner 0 to corner 2.
      if (InsideTriangle(crossing, c0, c1, c2, normal) || InsideTriangle(crossing, c0, c2, c3, normal)) {
        GiveCameraArea(camera, target);
        // The definition still belongs to the area just left, so its remaining portals say nothing
        // about the new one.
        break;
      }
    }
  }

  // 2. A camera that left its area (checked after a long move) drops it.
  area = dynamic_cast<QySgAreaNode*>(camera->GetArea());
  if (area && (moved > 1.0f || debugCamera)) {
    definition = area->GetAreaDefinition();
    // An area without a definition has no bounds to test and is dropped too.
    if (!definition || !definition->GetBounds().Contains(current)) {
      if (camera->GetParent()) camera->Destroy(0);
      camera->SetArea(nullptr);
    }
  }

  // 3. Without an area: the area holding the camera, else the nearest.
  if (!camera->GetArea()) SearchCameraArea(camera, areas, current);
  HangCamera(camera);
}

// Runs through the whole list even after the area is found, because it also marks the areas that
// have no definition or no portals. The first area in list order that contains the position wins
// over any nearer centre; excluded areas are never chosen but can still be marked.
void QyPortalManager::SearchCameraArea(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas,
                                       const QyVector3& current) {
  QySgAreaNode* chosen = nullptr;
  bool containing = false;
  float best = kNoDistance;
  for (QySgAreaNode* candidate : areas) {
    const QyDefAreaNode* candidateDefinition = candidate->GetAreaDefinition();
    if (!candidateDefinition) {
      candidate->SetBaseFlags(candidate->GetBaseFlags() | kMarked);
      continue;
    }
    if (!containing && (candidate->GetBaseFlags() & QY_AREA_EXCLUDED) == 0) {
      const QyBounds& bounds = candidateDefinition->GetBounds();
      if (bounds.Contains(current)) {
        chosen = candidate;
        containing = true;
      } else {
        // The middle of the bounds: a box from (0, 0, 0) to (10, 4, 10) gives (5, 2, 5). Squared
        // distances are enough to find the nearest.
        const QyVector3 centre = QyVector3::Scale(0.5f, bounds.GetWorldMin() + bounds.GetWorldMax());
        const QyVector3 offset = current - centre;
        const float distance = QyVector3::Dot(offset, offset);
        if (distance < best) {
          best = distance;
          chosen = candidate;
        }
      }
    }
    if (candidateDefinition->GetPortalCount() == 0)
      candidate->SetBaseFlags(candidate->GetBaseFlags() | kMarked);
  }
  // No area qualified: the camera keeps none and stays where it is.
  if (chosen) GiveCameraArea(camera, chosen);
}

// --- Marking -------------------------------------------------------------------------------------

void QyPortalManager::MarkAllAreasVisible(QySgCameraNode* camera, const std::vector<QySgAreaNode*>& areas) {
  const QyVector3 position = PositionOf(camera->GetWorldMatrix());
  QySgAreaNode* holding = nullptr;
  // Each area gets the whole camera volume, since no portal narrows it here. If several areas
  // contain the camera, the last in the list becomes its area; if none does, it keeps the one it
  // had.
  for (QySgAreaNode* area : areas) {
    area->ClearVisibleVolumes();
    area->AddVisibleVolume(camera->GetFrustum());
    area->SetBaseFlags(area->GetBaseFlags() | kMarked);
    const QyDefAreaNode* definition = area->GetAreaDefinition();
    if (!definition) continue;
    // Marked as passed although nothing was walked, so that linked portals are drawn as open.
    for (std::uint32_t i = 0; i < definition->GetPortalCount(); ++i) definition->GetPortal(i)->SetPassed(1);
    if (definition->GetBounds().Contains(position) && (area->GetBaseFlags() & QY_AREA_EXCLUDED) == 0)
      holding = area;
  }
  if (holding) GiveCameraArea(camera, holding);
  HangCamera(camera);
}

void QyPortalManager::MarkPortallessAreasVisible(QySgCameraNode* camera,
                                                 const std::vector<QySgAreaNode*>& areas) {
  for (QySgAreaNode* area : areas) {
    // Clears the volumes of all areas, including those with portals. Under a resting camera,
    // volumes left from the last pass would equal the new ones, and Walk would take them for
    // duplicates and close the portals.
    area->ClearVisibleVolumes();
    const QyDefAreaNode* definition = area->GetAreaDefinition();
    if (definition && definition->GetPortalCount() == 0) {
      area->AddVisibleVolume(camera->GetFrustum());
      area->SetBaseFlags(area->GetBaseFlags() | kMarked);
    }
  }
}

// --- The visibility pass -------------------------------------------------------------------------

const std::vector<QySgAreaNode*>& QyPortalManager::AreasOf(QySgNode* scene) {
  // The list holds no references: while the scene's child-list stamp is the
  // one it was read under, each area on it is still the scene's child, held
  // by its sibling links.
  if (scene == m_pAreasScene && scene->GetChildListStamp() == m_uiAreasStamp &&
      m_uiAreaLinks == m_uiAreasLinks)
    return m_aAreas;
  m_aAreas.clear();
  const QyNodePtr firstArea =
      QySgNode::FindSiblingOfClass(scene->GetFirstChild(), QySgAreaNode::StaticClassDesc());
  // Kept beside the list so that a cached answer also tells ProcessScene whether there is anything
  // to do.
  m_bFirstArea = firstArea.Get() != nullptr;
  for (auto* node = static_cast<QySgNode*>(firstArea.Get()); node; node = node->GetNextSibling()) {
    if (auto* area = dynamic_cast<QySgAreaNode*>(node)) m_aAreas.push_back(area);
  }
  // The scene pointer is only compared on later calls, never followed. A change of scene,
  // child-list stamp or link counter leads to a new reading.
  m_pAreasScene = scene;
  m_uiAreasStamp = scene->GetChildListStamp();
  m_uiAreasLinks = m_uiAreaLinks;
  return m_aAreas;
}

void QyPortalManager::ProcessScene(QySgNode* scene, QySgCameraNode* camera) {
  if (!scene) return;
  // A reference to the cached list itself, valid until AreasOf next rebuilds it.
  const std::vector<QySgAreaNode*>& areas = AreasOf(scene);
  if (!m_bFirstArea) return;
  QyNodePtr frozen;
  if (GetDebugBits() & QY_PORTAL_FREEZE_CAMERA) {
    if (const QyCameraManager* cameras = QyCameraManager::Find()) {
      // While frozen, visibility is worked out for the default camera, whichever camera was passed
      // in. It may be null, so the null check comes after this.
      frozen = cameras->GetDefaultCamera();
      camera = static_cast<QySgCameraNode*>(frozen.Get());
    }
  }
  if (!camera) return;
  const QyNodePtr hold(camera);
  if ((GetBaseFlags() & QY_BASEFLAG_ENABLED) == 0) {
    MarkAllAreasVisible(camera, areas);
    return;
  }
  // The order matters: old volumes are cleared first, then the camera's area is settled, and only
  // then can the walk start from it. A camera without an area leaves just the areas marked so far.
  MarkPortallessAreasVisible(camera, areas);
  UpdateCameraArea(camera, areas);
  if (auto* start = dynamic_cast<QySgAreaNode*>(camera->GetArea())) Walk(camera, start);
}

// A depth-first walk with its own stack instead of recursion. Each entry holds an area, the volume
// through which it is seen, and the portal on its side through which it was entered.
void QyPortalManager::Walk(QySgCameraNode* camera, QySgAreaNode* start) {
  QySceneDebugView* view = (GetDebugBits() & QY_PORTAL_DEBUG) != 0 ? DebugView() : nullptr;
  char text[512];
  m_aStack[0].m_pArea = start;
  m_aStack[0].m_Volume = camera->GetFrustum();
  m_aStack[0].m_pSource = nullptr;
  std::uint32_t depth = 1;
  std::uint32_t steps = 0;
  start->SetBaseFlags(start->GetBaseFlags() | kMarked);
  start->AddVisibleVolume(camera->GetFrustum());
  if (view) {
    std::snprintf(text, sizeof text, "Portal Debugging On: Root:%s Freeze Camera: %s",
                  QyShortNodeName(start->GetName()),
                  (GetDebugBits() & QY_PORTAL_FREEZE_CAMERA) != 0 ? "On" : "Off");
    view->DrawText(10.0f, 10.0f, 0xFF00FF00u, text);
    float y = 0.0f;
    std::uint32_t state = 0;
    if (view->GetCursor(y, state) && (state & QY_SCENE_CURSOR_SELECT) != 0)
      m_iSelectedLine = static_cast<std::int32_t>((y - 25.0f) / 15.0f);
  }

  while (depth > 0) {
    // The entry is copied out: the portals below push into its slot.
    const WalkEntry entry = m_aStack[--depth];
    const QyDefAreaNode* definition = entry.m_pArea->GetAreaDefinition();
    if (!definition) continue;
    for (std::uint32_t e = 0; e < definition->GetPortalCount(); ++e) {
      QyPortal& portal = *definition->GetPortal(e);
      QySgAreaNode* target = portal.GetTarget();
      // The walk does not turn straight back through the portal it entered by and never enters the
      // start area again. Other cycles between areas are possible, and the step and visit limits
      // end those.
      if (!portal.GetLinked() || &portal == entry.m_pSource || !target || target == start ||
          steps >= MAX_STEPS || portal.GetVisitCount() >= MAX_VISITS) {
        continue;
      }
      // Clips straight into the next free stack slot. When the portal is skipped, depth stays as
      // it is and the next portal overwrites the slot.
      QyFrustum& next = m_aStack[depth].m_Volume;
      const std::uint32_t clipped = ClipPortal(portal, entry.m_Volume, next);
      // No planes means that nothing behind the portal can be seen: the eye is behind it or the
      // clipping left no opening.
      if (next.GetPlaneCount() == 0) continue;
      QyPortal* opposite = portal.GetOpposite();

      // A volume the target already holds closes both portals for the frame.
      bool duplicate = false;
      for (const QyFrustum& held : target->GetVisibleVolumes())
        duplicate = duplicate || SamePlanes(held, next);
      // Walking on with an equal volume would only repeat the work done for the held one.
      if (duplicate) {
        portal.SetVisitCount(kDuplicateVisits);
        m_aTouched.Add(&portal);
        if (opposite) {
          opposite->SetVisitCount(kDuplicateVisits);
          m_aTouched.Add(opposite);
        }
        continue;
      }

      portal.SetPassed(1);
      portal.SetVisitCount(portal.GetVisitCount() + 1);
      if (opposite) {
        opposite->SetVisitCount(opposite->GetVisitCount() + 1);
        // Both sides are counted together, so the first visit is the moment to note them for the
        // reset. Later visits find them already noted.
        if (opposite->GetVisitCount() == 1) {
          m_aTouched.Add(opposite);
          m_aTouched.Add(&portal);
        }
      } else if (portal.GetVisitCount() == 1) {
        m_aTouched.Add(&portal);
      }
      // The from-camera mark comes along when ClipPortal hands the camera's volume on whole. The
      // target is then seen through that full volume, so the narrower ones it held are dropped and
      // the portal pair is closed against further visits.
      if (next.GetFromCamera() != 0) {
        portal.SetVisitCount(kCameraVolumeVisits);
        if (opposite) opposite->SetVisitCount(kCameraVolumeVisits);
        target->ClearVisibleVolumes();
      }
      target->SetBaseFlags(target->GetBaseFlags() | kMarked);
      target->AddVisibleVolume(next);
      m_aStack[depth].m_pArea = target;
      // The opposite portal belongs to the target's own definition, which is how the walk
      // recognises the way back when it reaches that area.
      m_aStack[depth].m_pSource = opposite;
      if (view) {
        const bool cameraVolume = opposite && opposite->GetVisitCount() == kCameraVolumeVisits;
        std::snprintf(
            text, sizeof text, "[L:%02d %02d (C:%03d)] %s -- P:%d --> %s Clipped:%s CameraFrustum:%s",
            static_cast<int>(steps), static_cast<int>(depth), static_cast<int>(portal.GetVisitCount()),
            QyShortNodeName(portal.GetOwner() ? portal.GetOwner()->GetName() : nullptr), static_cast<int>(e),
            QyShortNodeName(target->GetName()), clipped ? "Yes" : "No", cameraVolume ? "Yes" : "No");
        const float y = 25.0f + 15.0f * static_cast<float>(steps);
        view->DrawText(10.0f, y, 0x4FFFFFFFu, text);
        if (static_cast<std::int32_t>(steps) == m_iSelectedLine) {
          QyDebugDrawFrustum(next);
          portal.DebugDraw();
          if (opposite) opposite->DebugDraw();
          view->DrawText(10.0f, y, 0xFF00FF00u, text);
        }
      }
      // With depth at 99 the area is still marked and keeps its volume, but the entry is not
      // pushed, so its own portals are not walked.
      if (depth < kDepthLimit) ++depth;
      ++steps;
    }
  }
  m_uiLastSteps = steps;

  // A count left standing would keep the portal closed in later passes, so every portal whose
  // count was raised has to be in this array.
  for (QyPortal* touched : m_aTouched) touched->SetVisitCount(0);
  m_aTouched.Empty();
}

// --- Clipping ------------------------------------------------------------------------------------

std::uint32_t QyPortalManager::ClipPortal(const QyPortal& portal, const QyFrustum& volume,
                                          QyFrustum& result) const {
  // The result is 1 only when a new volume was built from the clipped opening. Both an unseen
  // portal and a volume handed on whole give 0, so the caller has to look at the plane count to
  // tell them apart.
  const QyVector3& apex = volume.GetApex();
  const QyPlane& plane = portal.GetPlane();
  // The eye's distance from the portal along its normal. At -0.5 the portal is dropped, at 0.05
  // the volume passes whole, at 2 it is clipped. So close to the portal, planes through the eye
  // and the portal's edges would nearly coincide.
  const float facing = QyVector3::Dot(QyVector3(plane.x, plane.y, plane.z), apex - portal.GetCentre());
  if (facing < -0.001f) {  // the eye is behind the portal
    result.DropPlanes();
    return 0;
  }
  if (facing < 0.1f) {  // the eye is at the portal
    result = volume;
    return 0;
  }

  // 3. The portal's corners clipped by each plane of the volume.
  QyVector3 buffers[2][kPolygonRoom];
  // Each plane reads one buffer and writes the other; the two are swapped after it.
  QyVector3* polygon = buffers[0];
  QyVector3* clippedPolygon = buffers[1];
  std::uint32_t count = QyPortal::CORNERS;
  for (std::uint32_t k = 0; k < count; ++k) polygon[k] = portal.GetCorner(k);
  std::uint32_t outsideEdges = 0;
  bool overflow = false;
  for (std::uint32_t p = 0; p < volume.GetPlaneCount() && !overflow; ++p) {
    // For a from-camera volume, planes 4 and 5 take no part in the clipping. Volumes built further
    // down consist of edge planes, and all of those are applied.
    if (volume.GetFromCamera() != 0 && (p == 4 || p == 5)) continue;
    const QyPlane& clip = volume.GetPlanes()[p];
    std::uint32_t emitted = 0;
    const auto emit = [&](const QyVector3& point) {
      if (emitted < kPolygonRoom) {
        clippedPolygon[emitted++] = point;
      } else {
        overflow = true;
      }
    };
    for (std::uint32_t k = 0; k < count; ++k) {
      const QyVector3& a = polygon[k];
      const QyVector3& b = polygon[(k + 1) % count];
      QyVector3 crossing;
      // Each edge adds the points that remain of it, without its start, which the edge before has
      // added. A square with one corner cut off gives 1 + 1 + 2 + 1 = 5 points.
      switch (QyClipSegmentToPlane(a, b, crossing, clip)) {
        case 0:
          ++outsideEdges;
          break;
        case 1:
          emit(crossing);
          break;
        case 2:
          emit(crossing);
          emit(b);
          break;
        default:
          emit(b);
          break;
      }
    }
    std::swap(polygon, clippedPolygon);
    count = emitted;
    if (count == 0) break;
  }

  // 4. Too few or too many points.
  result.DropPlanes();
  // Handing on the whole volume may show too much behind the portal, but it hides nothing that can
  // be seen.
  if (overflow || count > QyFrustum::MAX_CORNERS) {
    result = volume;
    return 0;
  }
  if (count < 3) {
    if (outsideEdges == 8) result = volume;
    return 0;
  }

  // 5. A volume from the eye through the polygon's usable edges; the apex
  //    and the first seven far points fill the point slots.
  result.StartAt(apex);
  for (std::uint32_t k = 0; k < count; ++k) {
    const QyVector3& a = polygon[k];
    const QyVector3& b = polygon[(k + 1) % count];
    const QyVector3 edge = b - a;
    // Edges shorter than 0.01 are left out: their two ends and the eye lie almost on one line and
    // give no dependable plane.
    if (QyVector3::Dot(edge, edge) < 0.0001f) continue;
    // The order of the points sets the direction of the normal; swapping a and b would turn the
    // plane round.
    result.AddPlane(QyPlane::FromPoints(apex, b, a));
    QyVector3 direction = a - apex;
    direction.Normalise();
    const QyVector3 far = apex + QyVector3::Scale(kFarReach, direction);
    result.GrowBox(far);
    result.AddCorner(far);
  }
  // Fewer than three planes cannot enclose a view from the eye, so the portal counts as unseen,
  // although the return value is still 1.
  if (result.GetPlaneCount() < 3) result.DropPlanes();
  return 1;
}
