#include "engine/scene/QyLightManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDebugDraw.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/core/QySgNode.h"
#include "engine/core/QySharedRenderState.h"
#include "engine/draw/QyShaderGenerators.h"
#include "engine/physics/QyCollQuery.h"
#include "engine/physics/QyPhysicsManager.h"
#include "engine/physics/QySgRigidBodyNode.h"
#include "engine/scene/QyDefEntityNode.h"
#include "engine/scene/QyDefLightHeader.h"
#include "engine/scene/QyDefLightNode.h"
#include "engine/scene/QyResEntityBase.h"
#include "engine/scene/QySgEntityNode.h"
#include "engine/scene/QySgLightNode.h"

QyManagerBase* QyLightManager::ms_pInstance = nullptr;
bool QyLightManager::ms_bGlobalRayTest = true;

namespace {

// Colours of the selection's debug rays.
constexpr std::uint32_t kRayOutOfReach = 0x80FFFF00;
constexpr std::uint32_t kRayNotCast = 0x80FFFFFF;
constexpr std::uint32_t kRayHidden = 0x80FF0000;
constexpr std::uint32_t kRayVisible = 0x8000FF00;
// A record with every field at its initial value, copied over an output
// record before it is filled (a copy of a few vector moves, where clearing
// the record in place is a string store that is slow to start).
const QyShadowLightRecord kBlankRecord{};
// Base flag of an entity that is area geometry.
constexpr std::uint32_t kAreaGeometry = 0x8000000u;
// The candidate table of each recorded light type; -1 for types not recorded.
constexpr int TableOf(std::uint32_t type) {
  switch (type) {
    case QY_LIGHTTYPE_DIRECTIONAL:
      return 0;
    case QY_LIGHTTYPE_POINT:
      return 1;
    case QY_LIGHTTYPE_RADIAL:
      return 3;
    default:
      return -1;
  }
}

// True when a record's light is hidden from `entity` by the first contact of
// a ray of `length` from `origin` along the unit `direction`: a mesh contact
// of a body that is neither a child of the entity nor attached to it.
bool RayHidden(QyPhysicsManager& physics, const QySgEntityNode* entity, const QyVector3& origin,
               const QyVector3& direction, float length) {
  QyCollQuery query;
  if (physics.RayQuery(origin, direction, length, &query, 0, 0) == 0 || query.m_uiHitCount == 0) return false;
  const QyCollHit& hit = query.m_pHits[0];
  if (!hit.m_pTriangle) return false;
  const QySgRigidBodyNode* body = hit.m_pBody;
  if (!body) return true;
  return body->GetParent() != entity && body->GetAttachedNode() != entity;
}

// The shader generators' pixel-light limit: the working light manager's
// option, 2 (its default) while there is none.
std::uint32_t PixelLightLimit() {
  const QyLightManager* lights = QyLightManager::Find();
  return lights ? lights->GetMaxPixelLights() : 2u;
}

}  // namespace

QyLightManager::QyLightManager() {
  QyShaderSetMaxPixelLightsSource(&PixelLightLimit);
  m_aFogStack.reserve(16);
  if (!ms_pInstance) {
    ms_pInstance = this;
    SetFound(this);
    QyFrameState::SetLightDrawField(0);  // a new light set-up starts with its word clear
  }
}

QyLightManager::~QyLightManager() {
  if (ms_pInstance == this) {
    ms_pInstance = nullptr;
    SetFound(nullptr);
  }
}

QY_DEFINE_WORKING_MANAGER_CLASS(QyLightManager, QyManagerBase, "QLIM", 7028)

int QyLightManager::Init() {
  SetName("QyLightManager");
  SetClassIdentity(StaticClassDesc()->GetClassId());
  QyArray<QyClassDesc*>& classes = GetClasses();
  classes.Add(StaticClassDesc());
  classes.Add(QyDefLightHeader::StaticClassDesc());
  classes.Add(QyDefLightNode::StaticClassDesc());
  classes.Add(QySgLightNode::StaticClassDesc());
  return 1;
}

void QyLightManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* menu) {
  StaticClassDesc()->SetIcons(QY_LIGHT_ICON, QY_LIGHT_ICON);
  if (attributes) {
    attributes->AddValue("m_uiMaxDynamicVertexLightsPerEntity", QY_DATATYPE_U32,
                         &m_uiMaxDynamicVertexLightsPerEntity);
    attributes->AddValue("m_uiMaxDynamicPixelLightsPerEntity", QY_DATATYPE_U32,
                         &m_uiMaxDynamicPixelLightsPerEntity);
    attributes->AddValue("m_uiEnableFog", QY_DATATYPE_U32, &m_uiEnableFog);
    attributes->AddValue("m_uiAllowRayCasting", QY_DATATYPE_U32, &m_uiAllowRayCasting);
  }
  if (menu) menu->AddItem(QyEditorMenuItemDesc{"Add Light", true, 1, 1, QyMakeTag("QDLN"), nullptr});
}

// A node keeps its stack mark in 16 bits.
static_assert(QyLightManager::MAX_ACTIVE_LIGHTS <= 0xFFFF);

void QyLightManager::PushNodeLights(QySgNode* node) {
  if (!node) return;
  node->SetLightStackMark(m_uiActiveLightCount);
  const QyArray<QySgNode*>* lights = node->FindLights();
  if (!lights) return;
  for (std::uint32_t i = 0; i < lights->GetCount() && m_uiActiveLightCount < MAX_ACTIVE_LIGHTS; ++i) {
    QySgNode* light = (*lights)[i];
    if (light && (light->GetBaseFlags() & QY_BASEFLAG_ENABLED)) {
      m_apActiveLightNodes[m_uiActiveLightCount] = dynamic_cast<QySgLightNode*>(light);
      m_apActiveLights[m_uiActiveLightCount++] = light;
    }
  }
}

void QyLightManager::PopNodeLights(QySgNode* node) {
  if (!node) return;
  const std::uint32_t mark = node->GetLightStackMark();
  if (mark < m_uiActiveLightCount) m_uiActiveLightCount = mark;
}

void QyLightManager::PopFog() {
  if (!m_aFogStack.empty()) m_aFogStack.pop_back();
}

const QyFogBlock* QyLightManager::GetTopFog() const {
  return m_aFogStack.empty() ? nullptr : m_aFogStack.back();
}

void QyLightManager::ResetFrameState() {
  m_CurrentFog = QyFogBlock();
  m_TargetFog = QyFogBlock();
  m_uiFogFirstTime = 1;
}

void QyLightManager::SetFogTarget(const QyFogBlock& fog) {
  m_TargetFog = fog;
  if (m_uiFogFirstTime != 0 || m_uiFogBlending == 0) {
    m_CurrentFog = fog;
    m_uiFogFirstTime = 0;
  }
}

void QyLightManager::Update() {
  if (m_uiFogBlending == 0) {
    m_CurrentFog = m_TargetFog;
    return;
  }
  // A long frame (a load, a pause) reaches the target rather than passing it.
  const float step = std::min(QyGetSceneDelta() * FOG_BLEND_RATE, 1.0f);
  const auto follow = [step](float& current, float target) { current += (target - current) * step; };
  follow(m_CurrentFog.m_fNear, m_TargetFog.m_fNear);
  follow(m_CurrentFog.m_fFar, m_TargetFog.m_fFar);
  follow(m_CurrentFog.m_fMin, m_TargetFog.m_fMin);
  follow(m_CurrentFog.m_fMax, m_TargetFog.m_fMax);
  for (int i = 0; i < 3; ++i) follow(m_CurrentFog.m_afColour[i], m_TargetFog.m_afColour[i]);
  m_CurrentFog.m_afColour[3] = 0.0f;
}

// --- Per-entity light selection ---------------------------------------------------------------

void QyLightManager::SelectLightsForEntity(QySgEntityNode* entity) {
  m_vAmbient = QyVector4(0.0f, 0.0f, 0.0f, 1.0f);
  if ((GetBaseFlags() & QY_BASEFLAG_ENABLED) == 0) {
    SetDrawField(0);
    m_uiSelectionFlag = 0;
    return;
  }
  const QyResEntityBase* resource = entity ? entity->GetResource() : nullptr;
  if (!resource) return;

  // 2. The entity's centre and radius from its world box.
  const QyBounds& bounds = resource->GetBounds();
  const QyVector3& boxMin = bounds.GetWorldMin();
  const QyVector3& boxMax = bounds.GetWorldMax();
  const QyVector3 centre((boxMin.x + boxMax.x) * 0.5f, (boxMin.y + boxMax.y) * 0.5f,
                         (boxMin.z + boxMax.z) * 0.5f);
  const QyVector3 half = boxMax - centre;
  const float halfSquared = QyVector3::Dot(half, half);
  const float entityRadius = halfSquared > 0.001f ? std::sqrt(halfSquared) : halfSquared;
  const bool boxEmpty = boxMin.x > boxMax.x || boxMin.y > boxMax.y || boxMin.z > boxMax.z;
  const bool areaGeometry = (entity->GetBaseFlags() & kAreaGeometry) != 0;
  const std::uint32_t allowFlag = areaGeometry ? QY_LIGHTFLAG_RUNTIME_AREA : QY_LIGHTFLAG_RUNTIME_ENTITY;
  const bool hasNormals = resource->GetStreamCount(1) != 0;
  const QyDefEntityNode* entityDefinition = entity->GetEntityDefinition();
  const bool entityAllowsRays =
      !entityDefinition || (entityDefinition->GetEntityFlags() & QY_ENTITYFLAG_NO_RAYCAST_LIGHT) == 0;
  QyPhysicsManager* physics = QyPhysicsManager::Find();
  QyDebugDraw* debug = (GetDebugSelection() & QY_MANAGER_DEBUG_NODES) != 0 ? QyDebugDraw::Find() : nullptr;
  const QyMatrix44& toObject = QyFrameState::GetRenderState().m_mInverseOrthoWorld;

  // 3. The candidates.
  m_uiSelectionCounts = 0;
  SetDrawField(0);
  std::uint32_t candidates = 0;
  for (std::uint32_t& count : m_auiCandidateCounts) count = 0;
  for (std::uint32_t i = 0; i < m_uiActiveLightCount; ++i) {
    QySgLightNode* light = m_apActiveLightNodes[i];
    QyDefLightNode* definition = light ? light->GetLightDefinition() : nullptr;
    if (!definition) continue;
    const std::uint32_t flags = definition->GetFlags();
    if ((flags & allowFlag) == 0) continue;
    const std::uint32_t type = definition->GetType();
    // Once the tables are full only ambient lights still count.
    if (type != QY_LIGHTTYPE_AMBIENT && candidates >= MAX_CANDIDATES) continue;
    const float* colour = light->GetColour();
    const float mean = (colour[0] + colour[1] + colour[2]) / 3.0f;
    if (!(std::fabs(mean) >= 1.0f / 1024.0f)) continue;
    if (type == QY_LIGHTTYPE_AMBIENT) {
      m_vAmbient.x += colour[0];
      m_vAmbient.y += colour[1];
      m_vAmbient.z += colour[2];
      continue;
    }
    const QyMatrix44& world = light->GetWorldMatrix();
    const QyVector3 position(world.m[3][0], world.m[3][1], world.m[3][2]);
    const float dx = position.x - centre.x;
    const float dy = position.y - centre.y;
    const float dz = position.z - centre.z;
    const float distanceSquared = dx * dx + dy * dy + dz * dz;
    const float distance = std::sqrt(distanceSquared);
    const float radius = light->GetRadius();
    const bool directional = type == QY_LIGHTTYPE_DIRECTIONAL;
    float reachSquared = 0.0f;
    QyVector3 direction;  // a directional light's unit direction
    QyVector3 rayDirection;
    if (directional) {
      if (definition->GetDirectionSign() == 0) definition->SetDirectionSign(1);
      const float sign = static_cast<float>(definition->GetDirectionSign());
      direction = QyVector3(world.m[2][0] * sign, world.m[2][1] * sign, world.m[2][2] * sign);
      direction.Normalise();
      rayDirection = -direction;
    } else {
      // A radius of 0 or less (or NaN) reaches nothing.
      const float reach = radius + entityRadius;
      reachSquared = reach * reach;
      if (!(radius > 0.0f) || distanceSquared > reachSquared) {
        if (debug) debug->DrawLine(centre, position, QyRGBA(kRayOutOfReach));
        continue;
      }
      // The unit direction to the light, as Normalise makes it from the
      // length already known.
      rayDirection = QyVector3(dx, dy, dz);
      if (distance > 1e-7f) {
        const float inverse = 1.0f / distance;
        rayDirection = QyVector3(dx * inverse, dy * inverse, dz * inverse);
      }
    }

    // The ray test.
    std::uint32_t visible = 1;
    const bool rayTest = m_uiAllowRayCasting != 0 && ms_bGlobalRayTest &&
                         (flags & QY_LIGHTFLAG_NO_RAY_TEST) == 0 && entityAllowsRays && physics && !boxEmpty;
    const float rayLength = (flags & QY_LIGHTFLAG_FULL_RAY) != 0 && !directional ? distance : 2.0f;
    if (rayTest) {
      const bool hidden = RayHidden(*physics, entity, centre, rayDirection, rayLength);
      if (debug) {
        debug->DrawLine(centre, centre + QyVector3::Scale(rayLength, rayDirection),
                        QyRGBA(hidden ? kRayHidden : kRayVisible));
      }
      if (hidden) {
        if (!directional) continue;
        visible = 0;
      }
    } else if (debug) {
      debug->DrawLine(centre, directional ? centre + QyVector3::Scale(2.0f, rayDirection) : position,
                      QyRGBA(kRayNotCast));
    }

    const int table = TableOf(type);
    if (table < 0) continue;  // spot and area lights are not recorded
    if (!hasNormals && type != QY_LIGHTTYPE_RADIAL) continue;
    float strength = mean;
    if (!directional && distance > 1.0f) strength /= distance;

    // Into the table, and into its ranking after every candidate at least as
    // strong (so equal strengths keep the order of the active list); the
    // ranking keeps the strongest three, all that any selection takes.
    const std::uint32_t slot = m_auiCandidateCounts[table]++;
    Candidate& candidate = m_aCandidates[table][slot];
    candidate.strength = strength;
    candidate.visible = visible;
    candidate.light = light;
    candidate.definition = definition;
    candidate.position = directional ? direction : position;
    candidate.distanceSquared = distanceSquared;
    candidate.reachSquared = reachSquared;
    std::uint8_t* order = m_aauiCandidateOrder[table];
    std::uint32_t at = std::min(slot, RANKED);
    for (; at > 0 && m_aCandidates[table][order[at - 1]].strength < strength; --at) {
      if (at < RANKED) order[at] = order[at - 1];
    }
    if (at < RANKED) order[at] = static_cast<std::uint8_t>(slot);
    ++candidates;
  }

  // 4. Up to the vertex-light maximum (at most 3), taken in turns by type.
  m_uiMaxDynamicVertexLightsPerEntity = std::min(m_uiMaxDynamicVertexLightsPerEntity, RANKED);
  m_uiMaxDynamicPixelLightsPerEntity = std::min<std::uint32_t>(m_uiMaxDynamicPixelLightsPerEntity, 3);
  const std::uint32_t keep = std::min(candidates, m_uiMaxDynamicVertexLightsPerEntity);
  std::uint32_t taken[4] = {};
  for (std::uint32_t total = 0; total < keep;) {
    for (std::uint32_t t = 0; t < 4 && total < keep; ++t) {
      if (taken[t] < m_auiCandidateCounts[t]) {
        ++taken[t];
        ++total;
      }
    }
  }

  // 5. The output, grouped by type, each group strongest first: the records
  // of the chosen lights.
  std::uint32_t output = 0;
  for (std::uint32_t t = 0; t < 4; ++t) {
    for (std::uint32_t k = 0; k < taken[t]; ++k) {
      const Candidate& candidate = m_aCandidates[t][m_aauiCandidateOrder[t][k]];
      const QyDefLightNode* definition = candidate.definition;
      const std::uint32_t flags = definition->GetFlags();
      const std::uint32_t type = definition->GetType();
      const float* colour = candidate.light->GetColour();
      QyShadowLightRecord& record = m_aSelection[output++];
      record = kBlankRecord;
      if (type == QY_LIGHTTYPE_DIRECTIONAL) {
        record.m_vWorldPosition = candidate.position;
        QyVector3 local = QyVector3::TransformNormal(candidate.position, toObject);
        local.Normalise();
        record.m_vPosition = local;
      } else {
        record.m_fRange = 1.0f / candidate.light->GetRadius();
        record.m_vWorldPosition = candidate.position;
        record.m_vPosition = QyVector3::TransformPoint(candidate.position, toObject);
        record.m_fDistanceRatio = candidate.distanceSquared / candidate.reachSquared;
      }
      record.m_vColour = QyVector4(colour[0], colour[1], colour[2], colour[3]);
      record.m_fStrength = candidate.strength;
      record.m_uiVisible = candidate.visible;
      record.m_fShadowRadius = static_cast<float>(definition->GetShadowRadius());
      record.m_fShadowIntensity = definition->GetShadowIntensity();
      record.m_fShadowBlend = definition->GetShadowBlend();
      record.m_uiShadowCast = (flags & QY_LIGHTFLAG_SHADOW_CAST) != 0 ? 1 : 0;
      record.m_pLight = candidate.light;
      record.m_uiType = type;
      record.m_uiInstant = (flags & QY_LIGHTFLAG_INSTANT) != 0 ? 1 : 0;
    }
    m_uiSelectionCounts |= taken[t] << (4 * t);
  }
  SetDrawField(output);
}
