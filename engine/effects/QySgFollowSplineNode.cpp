/*
 * Flies a point along a cubic Bezier curve, carrying a spawned instance and drawing a
 * camera-facing ribbon behind it, as the definition's flags ask. Trigger starts a flight through
 * Launch, which sets the control points and the speed; Update advances m_fT from 0 to 1, places
 * the riding instance and samples the trail; Render builds the ribbon from that trail. When m_fT
 * passes 1, EndFlight deals with the riding instance and may spawn another at the last control
 * point. Between flights Update just counts down to the end instance's removal.
 */
#include "engine/effects/QySgFollowSplineNode.h"

#include <cmath>

#include "engine/common/QyMatrixParts.h"
#include "engine/common/QyRand.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyDefNode.h"
#include "engine/core/QyScenePause.h"
#include "engine/effects/QyDefFollowSplineNode.h"
#include "engine/effects/QyEffectMaths.h"
#include "engine/effects/QySfxManager.h"
#include "engine/render/QyDebugManager.h"
#include "engine/render/QyPrimManager.h"
#include "engine/render/QySgWindowBaseNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QySgCameraNode.h"

namespace {

// Matrices here keep the translation in row 3, the axes in rows 0 to 2.
QyVector3 Translation(const QyMatrix44& m) {
  return QyVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

// The cubic Bezier blend of four points at t.
QyVector3 BezierBlend(const QyVector3 p[4], float t) {
  // The four weights add up to 1. At t = 0 only p[0] counts, at t = 1 only p[3], and at t = 0.5
  // they are 1/8, 3/8, 3/8 and 1/8.
  const float s = 1.0f - t;
  const float k[4] = {s * s * s, 3.0f * t * s * s, 3.0f * t * t * s, t * t * t};
  return QyVector3(k[0] * p[0].x + k[1] * p[1].x + k[2] * p[2].x + k[3] * p[3].x,
                   k[0] * p[0].y + k[1] * p[1].y + k[2] * p[2].y + k[3] * p[3].y,
                   k[0] * p[0].z + k[1] * p[1].z + k[2] * p[2].z + k[3] * p[3].z);
}

// The local pointer holds the node while Detach takes it out of the tree, so the last reference
// cannot go in the middle of that call. An empty slot is left alone.
void DetachAndDrop(QyNodePtr& slot) {
  if (!slot) return;
  const QyNodePtr node = std::move(slot);
  node->Detach();
}

void SetEnabled(QyNodeBase& node, bool on) {
  const std::uint32_t flags = node.GetBaseFlags();
  node.SetBaseFlags(on ? flags | QY_BASEFLAG_ENABLED
                       : flags & ~static_cast<std::uint32_t>(QY_BASEFLAG_ENABLED));
}

}  // namespace

QySgFollowSplineNode::QySgFollowSplineNode() {
  SetClassIdentity(StaticClassDesc()->GetClassId());
}

// Covers a node destroyed without OnRelease; slots that are already empty are skipped.
QySgFollowSplineNode::~QySgFollowSplineNode() {
  DetachAndDrop(m_ptrRiding);
  DetachAndDrop(m_ptrEndInstance);
}

QY_DEFINE_CLASS(QySgFollowSplineNode, QySgTransformNode, "QXFs", 976, QySfxManager::Find())

void QySgFollowSplineNode::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  StaticClassDesc()->SetIcons("Icons/QySfx.bmp", "Icons/QySfx.bmp");
  // The icons belong to the class and are set even when there is no list to fill.
  if (!attributes) return;
  attributes->AddValue("IgnoreDefControlPoints", 0x404, &m_uiIgnoreDefControlPoints);
  static const char* const kPoints[4] = {"CPA", "CPB", "CPC", "CPD"};
  for (int i = 0; i < 4; ++i) attributes->AddValue(kPoints[i], 14, &m_aControl[i]);
}

// Null when there is no definition or it is of another class; callers give up in that case.
QyDefFollowSplineNode* QySgFollowSplineNode::GetFollowDef() const {
  return dynamic_cast<QyDefFollowSplineNode*>(GetDefinition());
}

int QySgFollowSplineNode::PostCreate() {
  return 1;
}

void QySgFollowSplineNode::OnRelease() {
  // Both instances hang under this node's parent, not under the node itself, so they have to be
  // detached here by hand.
  DetachAndDrop(m_ptrRiding);
  DetachAndDrop(m_ptrEndInstance);
  QySgTransformNode::OnRelease();
}

int QySgFollowSplineNode::Reset() {
  const int result = QySgTransformNode::Reset();
  // Stops the flight without running EndFlight: a riding instance stays where it is and is used
  // again by the next launch.
  m_fT = 0.0f;
  m_uiFlying = 0;
  return result;
}

int QySgFollowSplineNode::Trigger() {
  SetBaseFlags(GetBaseFlags() | QY_BASEFLAG_TRIGGERMASK);
  // A trigger during a flight sets the flags but does not start the flight over.
  if (!m_uiFlying) Launch();
  return 1;
}

QyVector3 QySgFollowSplineNode::RandomOffset(float radius) {
  const auto component = [radius]() { return static_cast<float>(QyRand() % 2000 - 100) * 0.001f * radius; };
  // Drawn one after another because the order in which constructor arguments are evaluated is not
  // fixed, and the random sequence would then fall on the axes differently.
  const float x = component();
  const float y = component();
  const float z = component();
  return QyVector3(x, y, z);
}

QyVector3 QySgFollowSplineNode::CurveAt(float t) const {
  return BezierBlend(m_aControl, t);
}

void QySgFollowSplineNode::Launch() {
  QyDefFollowSplineNode* d = GetFollowDef();
  if (!d) return;
  // Has to come before the spawn definition and the control nodes are asked for below.
  d->ResolveReferences();
  // An instance kept from an earlier flight is used again, so repeated launches do not pile up
  // instances.
  if (d->Has(QyDefFollowSplineNode::SPAWN_INST) && d->GetSpawnDef() && !m_ptrRiding) {
    QyNodePtr made;
    static_cast<QyDefNode*>(d->GetSpawnDef())->CreateInstance(made, 0, nullptr, nullptr);
    m_ptrRiding = made;
    if (QySgNode* parent = GetParent(); parent && made)
      parent->AddChildFirst(static_cast<QySgNode*>(made.Get()));
  }
  // The end of the last flight may have disabled a kept instance.
  if (m_ptrRiding) SetEnabled(*m_ptrRiding, true);
  if (d->Has(QyDefFollowSplineNode::TRACER)) {
    QySgNode* child = GetFirstChild();
    // Child k of this node gives point k, and a control node of the definition then overrides it
    // unless those are ignored. With neither, the point keeps its earlier value, such as one set
    // through the CPA to CPD attributes.
    for (int k = 0; k < 4; ++k) {
      if (child && child->GetTransformNode()) {
        m_aControl[k] = Translation(child->GetWorldMatrix()) + RandomOffset(d->m_fCPRandRadius[k]);
      }
      if (!m_uiIgnoreDefControlPoints) {
        if (const auto* control = static_cast<const QySgNode*>(d->GetControlNode(k))) {
          m_aControl[k] = Translation(control->GetWorldMatrix()) + RandomOffset(d->m_fCPRandRadius[k]);
        }
      }
      if (child) child = child->GetNextSibling();
    }
    // Gathers the whole trail at the start, so that the ribbon does not stretch back to where the
    // last flight ended.
    for (QyVector3& point : m_aTrail) point = m_aControl[0];
  }
  // The speed set below is in curve parameter per second: a flight time of 2 gives 0.5.
  m_uiFlying = 1;
  // A flight time of 0 or less (or none at all) ends at the first update.
  m_fSpeed = d->m_fFlightTime > 0.0f ? 1.0f / d->m_fFlightTime : -1.0f;
  m_fT = 0.0f;
}

void QySgFollowSplineNode::EndFlight(QyDefFollowSplineNode& d) {
  if (m_ptrRiding && d.Has(QyDefFollowSplineNode::DISABLE_SPAWNED_AT_END)) SetEnabled(*m_ptrRiding, false);
  if (m_ptrRiding && d.Has(QyDefFollowSplineNode::CLEANUP_SPAWNED_AT_END)) DetachAndDrop(m_ptrRiding);
  // Set even when no end instance is made; Update counts it down once the flight is over.
  m_fEndCleanupTimer = d.m_fEndSpawnCleanupWait;
  if (!d.Has(QyDefFollowSplineNode::END_SPAWN_INST) || !d.GetEndSpawnDef()) return;
  QyNodePtr made;
  static_cast<QyDefNode*>(d.GetEndSpawnDef())->CreateInstance(made, 0, nullptr, GetParent());
  // An earlier end instance is let go where it stands.
  m_ptrEndInstance = made;
  auto* node = static_cast<QySgNode*>(made.Get());
  // A failed creation leaves the slot empty and there is nothing to place.
  if (!node) return;
  const QyVector3& end = m_aControl[3];
  // The new instance is moved to the last control point in both matrices before the change is
  // passed on, so it does not first show up at its default place.
  for (QyMatrix44* matrix : {node->GetLocalMatrixForWrite(), node->GetWorldMatrixForWrite()}) {
    if (!matrix) continue;
    matrix->m[3][0] = end.x;
    matrix->m[3][1] = end.y;
    matrix->m[3][2] = end.z;
  }
  node->UpdateWorldMatrix();
  node->PropagateChange(0);
}

void QySgFollowSplineNode::OrientRiding(QyDefFollowSplineNode& d, QySgNode& riding, const QyVector3& at) {
  QyMatrix44* local = riding.GetLocalMatrixForWrite();
  if (!local) return;
  local->m[3][0] = at.x;
  local->m[3][1] = at.y;
  local->m[3][2] = at.z;
  // The position above is written in any case; turning needs the flag and the definition's control
  // nodes.
  if (!d.Has(QyDefFollowSplineNode::ORIENT_SPAWN_ON_CURVE) || m_uiIgnoreDefControlPoints) return;
  // The up vector blends the y axes of the four control nodes: without all
  // four the instance is left unturned.
  QyVector3 ups[4];
  for (int k = 0; k < 4; ++k) {
    const auto* control = static_cast<const QySgNode*>(d.GetControlNode(k));
    if (!control) return;
    ups[k] = QyMatrixRow(control->GetWorldMatrix(), 1);
  }
  // The direction is taken from a point 0.01 earlier on the curve, for example 0.49 for 0.5, and
  // held at 0 near the start so that the curve is not sampled before its beginning.
  const float before = m_fT - 0.01f > 0.0f ? m_fT - 0.01f : 0.0f;
  const QyVector3 f = QyNormalised(at - CurveAt(before));
  const QyVector3 up = QyNormalised(BezierBlend(ups, before));
  const QyVector3 x = QyVector3::Cross(up, f);
  // The blended up vector need not be at right angles to the direction of flight, so y is made
  // anew from f and x.
  const QyVector3 y = QyVector3::Cross(f, x);
  const QyVector3 rows[3] = {x, y, f};
  for (int r = 0; r < 3; ++r) {
    local->m[r][0] = rows[r].x;
    local->m[r][1] = rows[r].y;
    local->m[r][2] = rows[r].z;
    local->m[r][3] = 0.0f;
  }
  local->m[3][3] = 1.0f;
}

void QySgFollowSplineNode::Update() {
  if (g_scenePaused) return;
  QyDefFollowSplineNode* d = GetFollowDef();
  if (!d) return;
  const float dt = GetLocalDelta();
  if (!m_uiFlying) {
    // A wait of 0 never starts the countdown, so the end instance is then not removed here.
    if (m_fEndCleanupTimer > 0.0f) {
      m_fEndCleanupTimer -= dt;
      if (m_fEndCleanupTimer <= 0.0f && d->Has(QyDefFollowSplineNode::END_SPAWN_CLEANUP) &&
          m_ptrEndInstance) {
        DetachAndDrop(m_ptrEndInstance);
      }
    }
    return;
  }
  float step = dt * m_fSpeed;
  if (m_fSpeed < 0.0f) {
    // 2 carries any position from 0 to 1 past the end, so the flight is over in this one update.
    step = 2.0f;
  } else if (d->Has(QyDefFollowSplineNode::SPEED_COMPENSATION)) {
    const float l1 = QyVector3::Length(m_aControl[1] - m_aControl[0]);
    const float l2 = QyVector3::Length(m_aControl[2] - m_aControl[1]);
    const float l3 = QyVector3::Length(m_aControl[3] - m_aControl[2]);
    const float t = m_fT;
    step = (t * t * l1 + 2.0f * t * (1.0f - t) * l2 + (1.0f - t) * (1.0f - t) * l3) * m_fSpeed * dt;
  }
  m_fT += step;
  // A position of exactly 1 still counts as flying; the next step above 0 ends the flight.
  if (m_fT > 1.0f) {
    m_fT = 1.0f;
    m_uiFlying = 0;
    EndFlight(*d);
  }
  // Evaluated after EndFlight as well, so that a riding instance that was kept comes to rest
  // exactly on the last point. EndFlight may have dropped it, hence the check below.
  const QyVector3 at = CurveAt(m_fT);
  if (d->Has(QyDefFollowSplineNode::SPAWN_INST) && m_ptrRiding) {
    OrientRiding(*d, *static_cast<QySgNode*>(m_ptrRiding.Get()), at);
  }
  if (d->Has(QyDefFollowSplineNode::TRACER)) {
    m_aTrail[0] = at;
    for (int i = 1; i <= 4; ++i) {
      // The tracer length is in curve parameter, not in distance. At 0.5 with a length of 0.2 the
      // samples lie at 0.5, 0.45, 0.4, 0.35 and 0.3; those before the start gather at 0.
      const float back = m_fT - static_cast<float>(i) * d->m_fTracerLength * 0.25f;
      m_aTrail[i] = CurveAt(back > 0.0f ? back : 0.0f);
    }
  }
}

void QySgFollowSplineNode::Render() {
  QyDefFollowSplineNode* d = GetFollowDef();
  QyPrimManager* prims = QyPrimManager::Find();
  if (!d || !prims || !m_uiFlying || !d->Has(QyDefFollowSplineNode::TRACER)) return;
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    const QySgWindowBaseNode* window = windows->GetCurrentUpdateWindow();
    if (window && (window->GetBaseFlags() & QY_BASEFLAG_RENDER_TO_TEXTURE) != 0) return;
  }
  QyVector3 eye;
  if (QyCameraManager* cameras = QyCameraManager::Find()) {
    // Held in a pointer of its own because camera may point into it until the eye position is
    // read.
    const QyNodePtr debugCamera = cameras->GetDebugCamera();
    const QySgCameraNode* camera = cameras->GetActiveCamera();
    if (!camera) camera = dynamic_cast<const QySgCameraNode*>(debugCamera.Get());
    if (camera) eye = Translation(camera->GetWorldMatrix());
  }
  const float w = d->m_fTracerThickness;
  QyVector3 dirs[5];
  QyVector3 sides[5];
  for (int i = 0; i < 5; ++i) {
    // The last point has no successor and takes the direction of the segment before it.
    dirs[i] = i < 4 ? QyNormalised(m_aTrail[i + 1] - m_aTrail[i]) : QyNormalised(m_aTrail[4] - m_aTrail[3]);
    // At right angles to both the trail and the line from the eye, which turns the flat ribbon
    // towards the viewer.
    sides[i] = QyNormalised(QyVector3::Cross(dirs[i], QyNormalised(m_aTrail[i] - eye)));
  }
  // dirs[0] runs from the head back along the trail, so subtracting it puts this point half a
  // thickness in front of the head.
  const QyVector3 ahead = m_aTrail[0] - QyVector3::Scale(w / 2.0f, dirs[0]);
  const QyVector3 centres[6] = {ahead, m_aTrail[0], m_aTrail[1], m_aTrail[2], m_aTrail[3], m_aTrail[4]};
  const int sideOf[6] = {0, 0, 1, 2, 3, 4};
  // The short cap in front takes the first half of the texture, and the four trail segments share
  // the rest, 0.125 each.
  const float v[6] = {0.0f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
  for (int c = 0; c < 6; ++c) {
    // The offset goes to both sides, so the ribbon is 2 * w wide.
    const QyVector3 offset = QyVector3::Scale(w, sides[sideOf[c]]);
    m_aRibbon[2 * c] = centres[c] - offset;
    m_aRibbon[2 * c + 1] = centres[c] + offset;
    m_aRibbonUv[2 * c][0] = 0.0f;
    m_aRibbonUv[2 * c][1] = v[c];
    m_aRibbonUv[2 * c + 1][0] = 1.0f;
    m_aRibbonUv[2 * c + 1][1] = v[c];
  }
  QyNodeBase* material = d->GetTracerMaterial();
  if (!material) material = prims->GetDebugMaterial3D();
  QyPrimReservation reservation;
  // Six cross sections of two vertices make 12. Without room for them the ribbon is left out this
  // time.
  if (!prims->AddPrimitives(material, QY_PRIMITIVE_TRIANGLESTRIP, 12, 12, reservation, 3) || !reservation)
    return;
  for (std::uint32_t k = 0; k < 12; ++k) {
    const QyVector3& p = m_aRibbon[k];
    reservation.SetVertex(k, {p.x, p.y, p.z, d->m_uiTracerCol, m_aRibbonUv[k][0], m_aRibbonUv[k][1]});
    reservation.SetIndex(k, k);
  }
  // A strip of 12 vertices holds 12 - 2 = 10 triangles.
  prims->CommitPrimitives(reservation, 12, 10);
}

void QySgFollowSplineNode::DebugRender() {
  QyDebugManager* debug = QyDebugManager::Find();
  if (!debug) return;
  debug->DrawLineStrip(0x80400080u, m_aControl, 4);
  QyVector3 curve[20];
  // 20 points have 19 gaps, so dividing by 19 makes the last sample t = 1, the end of the curve.
  for (int k = 0; k < 20; ++k) curve[k] = CurveAt(static_cast<float>(k) / 19.0f);
  debug->DrawLineStrip(0x80804000u, curve, 20);
}
