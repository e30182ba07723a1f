#include "game/interface/ZORCursorPick.h"

#include <cmath>

#include "engine/common/QyMatrix44.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QySgNode.h"
#include "engine/physics/QyCollHit.h"
#include "engine/physics/QyCollObject_Line.h"
#include "engine/physics/QyCollObject_Mesh.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QySgEntityNode.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/logic/ZORLogicObject.h"
#include "xq/graphics/XQInstanceUserData.h"
#include "xq/logic/XQLogicForChaptersForSetsObjectWithPosition.h"
#include "xq/logic/XQLogicObject.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQStringFunctions.h"

namespace {

// A normal no longer than this is left as it is.
constexpr float kShortestNormal = 1e-7f;
// A plane denominator below this: the segment runs along or away from it.
constexpr float kParallel = 1e-10f;

QyVector3 Scaled(const QyVector3& v, float s) {
  return QyVector3::Scale(s, v);
}

// The framework's link of a node, or null.
const XQInstanceUserData* LinkOf(const QyNodeBase* node) {
  return node ? dynamic_cast<const XQInstanceUserData*>(node->GetUserData()) : nullptr;
}

// The scene node that owns a hit entity: the entity itself, else its nearest
// owner of the entity class.
QyNodePtr OwningNode(const QyNodeBase* entity) {
  const auto* node = dynamic_cast<const QySgNode*>(entity);
  if (!node) return QyNodePtr();
  if (QyClassDesc::IsKindOf(node->GetClassDesc(), QySgEntityNode::StaticClassDesc()))
    return QyNodePtr(const_cast<QySgNode*>(node));
  return node->FindAncestorOfKind(QySgEntityNode::StaticClassDesc());
}

// Whether the node is part of the player character.
bool IsPlayers(const QyNodeBase* node) {
  const XQInstanceUserData* link = LinkOf(node);
  return link && link->m_value && link->m_value->GetType() == ZOR_LOBTYPE_PLAYER;
}

// The world matrix of the space the hit mesh was tested in: its body's, else
// the hit node's; null when there is neither.
const QyMatrix44* HitSpace(const QyCollHit& hit) {
  if (hit.m_pBody) return &hit.m_pBody->GetWorldMatrix();
  if (const auto* node = dynamic_cast<const QySgNode*>(hit.m_ptrNode.Get())) return &node->GetWorldMatrix();
  return nullptr;
}

// The surface flags of the hit triangle (0 without a table or an entry).
std::uint32_t SurfaceFlags(const QyCollHit& hit) {
  const QyCollTriangle* triangle = hit.m_pTriangle;
  const QyCollDataChannel* table = triangle && triangle->m_pMesh
                                       ? triangle->m_pMesh->FindEntryById(ZORCursorPick::kSurfaceFlagsTable)
                                       : nullptr;
  if (!table || triangle->m_uiIndex >= table->m_aValues.size()) return 0;
  return table->m_aValues[triangle->m_uiIndex];
}

QyVector3 WorldNormal(const QyVector3& normal, const QyMatrix44* world) {
  QyVector3 n = world ? QyVector3::TransformNormal(normal, *world) : normal;
  n.Normalise();
  return n;
}

// Where a line pick may land: none of the refusing flags (unless 6 and 11
// together); a back face only without bit 18 and within 46 degrees of level.
bool IsPickable(const QyCollHit& hit, std::uint32_t flags) {
  if ((flags & ZORCursorPick::kUnpickableFlags) != 0 &&
      (flags & ZORCursorPick::kPickableAgain) != ZORCursorPick::kPickableAgain)
    return false;
  if (hit.m_uiBackFace != 0) {
    if ((flags & ZORCursorPick::kNoBackFacePick) != 0) return false;
    if (!hit.m_pTriangle) return false;
    const QyVector3 normal = WorldNormal(hit.m_pTriangle->m_vNormal, HitSpace(hit));
    if (std::fabs(normal.y) < ZORCursorPick::kLevelCosine) return false;
  }
  return !IsPlayers(OwningNode(hit.m_ptrNode.Get()).Get());
}

// The coordinate of `value` within [low, high]: 0 without an extent.
float Within(float value, float low, float high) {
  const float extent = high - low;
  return extent != 0.0f ? (value - low) / extent : 0.0f;
}

// Which side of edge a-b the point lies on, against the triangle's normal.
bool InsideEdge(const QyVector3& a, const QyVector3& b, const QyVector3& p, const QyVector3& normal) {
  const QyVector3 edge = b - a;
  const QyVector3 toPoint = p - a;
  const float side = QyVector3::Dot(QyVector3::Cross(edge, toPoint), normal);
  // A point on the border counts, within the rounding of the product.
  const float tolerance = 1e-6f * QyVector3::Length(edge) * QyVector3::Length(toPoint);
  return side >= -tolerance;
}

}  // namespace

ZORCursorPick& ZORCursorPick::Instance() {
  static ZORCursorPick pick;
  return pick;
}

void ZORCursorPick::ResetForTest() {
  Clear();
  m_hit = 0;
  m_hitFlags = 0;
  m_clickFlags = 0;
  m_hitTag = 0;
  m_hitPoint = XQVector3(0.0f, 0.0f, 0.0f);
  m_hitCoordinates = XQVector3(0.0f, 0.0f, 0.0f);
  m_hitLogicObject = nullptr;
  m_rayOrigin = QyVector3();
  m_rayDirection = QyVector3();
  m_rayValid = 0;
}

void ZORCursorPick::SetRay(const Ray* ray) {
  if (!ray) {
    m_rayValid = 0;
    return;
  }
  m_rayOrigin = QyVector3(ray->origin.x, ray->origin.y, ray->origin.z);
  m_rayDirection = QyVector3(ray->direction.x, ray->direction.y, ray->direction.z);
  m_rayValid = 1;
}

void ZORCursorPick::Clear() {
  m_hitDefinitionNode = nullptr;
  m_hitNode = nullptr;
  // The picked logic object may go with the set: nothing may read it now.
  m_hitLogicObject = nullptr;
  m_computed = 0;
  m_hit = 0;
}

bool ZORCursorPick::Pick(XQVector3& point) {
  // 1.
  if (m_computed != 0) {
    point = m_hitPoint;
    return m_hit != 0;
  }
  // 2.-3.
  m_computed = 1;
  m_hit = 0;
  const std::uint32_t collectorFlags = QyCollObject_Mesh::GetCollectorFlags();
  QyCollObject_Mesh::SetCollectorFlags(collectorFlags | QY_COLLMESH_BACKFACES);
  const QyVector3 farEnd = m_rayOrigin + Scaled(m_rayDirection, kRayLength);
  QyCollObject_Line line(m_rayOrigin, farEnd);
  // 4.
  QyCollHit hits[kMaxHits];
  QyCollQuery query;
  query.m_pHits = hits;
  query.m_uiMaxHits = kMaxHits;
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  std::uint32_t count = 0;
  if (m_rayValid != 0 && physics && physics->LineQuery(&line, &query, kPickGroupMask, 0) != 0)
    count = query.m_uiHitCount < kMaxHits ? query.m_uiHitCount : kMaxHits;
  // 5.
  m_hitFlags = 0;
  m_hitLogicObject = nullptr;
  m_hitTag = 0;
  m_hitDefinitionNode = nullptr;
  // 6. The nearest pickable hit.
  const QyCollHit* kept = nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    const QyCollHit& hit = hits[i];
    const std::uint32_t flags = SurfaceFlags(hit);
    if (!IsPickable(hit, flags)) continue;
    if (!kept || hit.m_fDistance < kept->m_fDistance) {
      kept = &hit;
      m_hitFlags = flags;
    }
  }
  // 7.
  if (kept) {
    const QyMatrix44* world = HitSpace(*kept);
    const QyMatrix44 identity;
    const QyMatrix44& m = world ? *world : identity;
    if (const QyCollTriangle* triangle = kept->m_pTriangle; triangle && triangle->m_pMesh) {
      QyMatrix44 inverse = m;
      inverse.InverseAffine();
      const QyVector3 a = QyVector3::TransformPoint(m_rayOrigin, inverse);
      const QyVector3 b = QyVector3::TransformPoint(farEnd, inverse);
      const QyVector3 segment = b - a;
      QyVector3 normal = triangle->m_vNormal;
      float offset = triangle->m_fPlaneOffset;
      float denominator = -QyVector3::Dot(normal, segment);
      bool valid = true;
      if (denominator < kParallel) {
        // The back of the triangle: the plane with its normal reversed.
        normal = -normal;
        offset = -offset;
        denominator = -QyVector3::Dot(normal, segment);
        valid = denominator >= kParallel;
      }
      const float t = valid ? (QyVector3::Dot(normal, a) + offset) / denominator : -1.0f;
      const QyCollObject_Mesh* mesh = triangle->m_pMesh;
      if (valid && t >= 0.0f && t <= 1.0f) {
        const QyVector3 local = a + Scaled(segment, t);
        QyVector3 corner[3];
        for (int k = 0; k < 3; ++k) {
          const QyVector4& v = mesh->GetVertex(triangle->m_auiVertices[k]);
          corner[k] = QyVector3(v.x, v.y, v.z);
        }
        const QyVector3& facing = triangle->m_vNormal;
        if (InsideEdge(corner[0], corner[1], local, facing) &&
            InsideEdge(corner[1], corner[2], local, facing) &&
            InsideEdge(corner[2], corner[0], local, facing)) {
          QyVector3 low;
          QyVector3 high;
          mesh->GetBounds(low, high);
          // u rises with x; v falls from 1 at the bottom to 0 at the top.
          m_hitCoordinates =
              XQVector3(Within(local.x, low.x, high.x), Within(local.y, high.y, low.y), local.z);
          const QyVector3 surfaceNormal = WorldNormal(normal, world);
          const float lift = (m_hitFlags & kNearSurfaceFlags) != 0 ? kNearOffset : kFarOffset;
          const QyVector3 placed =
              m_rayOrigin + Scaled(farEnd - m_rayOrigin, t) + Scaled(surfaceNormal, lift);
          m_hitPoint = XQVector3(placed.x, placed.y, placed.z);
          m_hit = 1;
        }
      }
    } else {
      m_hitCoordinates = XQVector3(0.0f, 0.0f, 0.0f);
      const QyVector3 placed = kept->m_vFirstPoint;
      m_hitPoint = XQVector3(placed.x, placed.y, placed.z);
      m_hit = 1;
    }
  }
  // 8.
  if (m_hit != 0) {
    const QyNodePtr owner = OwningNode(kept->m_ptrNode.Get());
    const XQInstanceUserData* link = LinkOf(owner.Get());
    auto* logicObject = link ? dynamic_cast<ZORLogicObject*>(link->m_value) : nullptr;
    if (link) m_hitTag = link->m_tag;
    if (!(logicObject && !logicObject->IsInteractable())) {
      m_hitLogicObject = logicObject;
      m_hitNode = owner;
      const auto* node = dynamic_cast<const QySgNode*>(owner.Get());
      m_hitDefinitionNode = QyNodePtr(node ? node->GetDefinition() : nullptr);
    }
  }
  // 9.
  QyCollObject_Mesh::SetCollectorFlags(collectorFlags & ~QY_COLLMESH_BACKFACES);
  point = m_hitPoint;
  return m_hit != 0;
}

XQObject* ZORCursorPick::GetHitObject() const {
  const XQInstanceUserData* link = m_hit != 0 ? LinkOf(m_hitNode.Get()) : nullptr;
  if (!link) return nullptr;
  if (link->m_value) {
    if (auto* positioned =
            dynamic_cast<XQLogicForChaptersForSetsObjectWithPosition*>(link->m_value->GetTypedObject())) {
      if (XQObject* graphic = positioned->GetGraphicObject()) return graphic;
    }
  }
  return link->m_ownerObject;
}

std::int32_t ZORCursorPick::FindInteractable(const ZORInteractMapBase& map) const {
  const char* name = m_hitLogicObject ? m_hitLogicObject->GetName() : nullptr;
  if (!name) return -1;
  for (std::int32_t i = 0; i < map.GetNumInteractables(); ++i) {
    if (XQStringsEqualNoCase(map.GetInteractable(i).m_stateName, name)) return i;
  }
  return -1;
}

void ZORCursorPick::GetScreenCoordinates(float& u, float& v) const {
  u = -1.0f;
  v = -1.0f;
  const QyNodeBase* definition = m_hitDefinitionNode.Get();
  if (!definition) return;
  const char* name = definition->GetName() ? definition->GetName() : "NoName";
  if (!XQStringsEqualNoCase(name, kDeviceEntity)) return;
  u = m_hitCoordinates.x;
  v = m_hitCoordinates.y;
}
