/*
 * Works out a portal's plane and centre, pairs it with the portal of another area at the same
 * place, and draws it for debugging. Pairing takes two calls of Link: the first gives the portal
 * its owner, a later one with a different area compares corner sums and writes target, index and
 * linked flag on both sides. GetOpposite goes through the target's definition and the match index,
 * so it gives null as soon as the target is released.
 */
#include "engine/scene/QyPortal.h"

#include <cmath>

#include "engine/core/QyDebugDraw.h"
#include "engine/scene/QyDefAreaNode.h"
#include "engine/scene/QySgAreaNode.h"

namespace {

// Squared distance below which two corner sums are the same place.
constexpr float kSameCornerSum = 0.001f;
constexpr std::uint32_t kUnlinkedColour = 0x10000080;
constexpr std::uint32_t kLinkedColour = 0x10800000;
constexpr std::uint32_t kPassedColour = 0x10008000;
constexpr std::uint32_t kEdgeColour = 0x80FFFFFF;
constexpr std::uint32_t kNormalColour = 0x80FFFF00;

}  // namespace

QyPortal::~QyPortal() {
  // Must come before the release below, because GetOpposite finds the other side through this
  // portal's own target.
  if (QyPortal* opposite = GetOpposite()) opposite->m_ptrTarget.Release();
  m_ptrTarget.Release();
  m_ptrOwner.Release();
}

void QyPortal::ComputeGeometry() {
  m_uiCornerCount = CORNERS;
  QyVector3 sum = m_avCorners[0] + m_avCorners[1] + m_avCorners[2] + m_avCorners[3];
  m_vCentre = QyVector3::Scale(0.25f, sum);
  m_Plane = QyPlane::FromPoints(m_avCorners[0], m_avCorners[1], m_avCorners[2]);
  QyVector3 normal(m_Plane.x, m_Plane.y, m_Plane.z);
  normal.Normalise();
  m_Plane.x = normal.x;
  m_Plane.y = normal.y;
  m_Plane.z = normal.z;
  // Corners that are not numbers give no plane: the degenerate one.
  if (!std::isfinite(m_Plane.x) || !std::isfinite(m_Plane.y) || !std::isfinite(m_Plane.z) ||
      !std::isfinite(m_Plane.d)) {
    m_Plane = QyPlane(1.0f, 0.0f, 0.0f, 0.0f);
  }
}

QyVector3 QyPortal::GetCornerSum() const {
  return m_avCorners[0] + m_avCorners[1] + m_avCorners[2] + m_avCorners[3];
}

QySgAreaNode* QyPortal::GetTarget() const {
  return static_cast<QySgAreaNode*>(m_ptrTarget.Get());
}

QySgAreaNode* QyPortal::GetOwner() const {
  return static_cast<QySgAreaNode*>(m_ptrOwner.Get());
}

void QyPortal::SetTarget(QySgAreaNode* area) {
  m_ptrTarget.Reset(area);
}

QyPortal* QyPortal::GetOpposite() const {
  const QySgAreaNode* target = GetTarget();
  const QyDefAreaNode* definition = target ? target->GetAreaDefinition() : nullptr;
  // The sign is checked before the cast, which would turn -1 into a huge index.
  if (!definition || m_iMatchIndex < 0) return nullptr;
  return definition->GetPortal(static_cast<std::uint32_t>(m_iMatchIndex));
}

void QyPortal::Link(std::uint32_t index, QySgAreaNode* area) {
  if (!area) return;
  QySgAreaNode* owner = GetOwner();
  if (!owner) {
    m_ptrOwner.Reset(area);
    return;
  }
  // A portal never pairs with its own area.
  if (GetTarget() || area == owner) return;
  const QyDefAreaNode* definition = area->GetAreaDefinition();
  if (!definition) return;
  const QyVector3 sum = GetCornerSum();
  for (std::uint32_t k = 0; k < definition->GetPortalCount(); ++k) {
    QyPortal& other = *definition->GetPortal(k);
    const QyVector3 difference = other.GetCornerSum() - sum;
    // The sum does not depend on the order in which either side lists its corners. A quad shifted
    // by 0.005 along one axis moves it by 0.02, squared 0.0004, and still matches; a shift of 0.01
    // gives 0.0016 and does not.
    if (QyVector3::Dot(difference, difference) >= kSameCornerSum) continue;
    m_iMatchIndex = static_cast<std::int32_t>(k);
    m_ptrTarget.Reset(area);
    m_uiLinked = 1;
    other.m_ptrTarget.Reset(owner);
    other.m_iMatchIndex = static_cast<std::int32_t>(index);
    other.m_uiLinked = 1;
    return;
  }
}

void QyPortal::ClearLinks() {
  m_ptrTarget.Release();
  m_ptrOwner.Release();
}

void QyPortal::DebugDraw() {
  QyDebugDraw* debug = QyDebugDraw::Find();
  if (debug) {
    const std::uint32_t fill =
        m_uiLinked == 0 ? kUnlinkedColour : (m_uiPassed != 0 ? kPassedColour : kLinkedColour);
    const QyVector3* c = m_avCorners;
    // Both triangles share the diagonal from corner 0 to corner 2.
    const QyVector3 triangles[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    QyRGBA colours[6];
    for (QyRGBA& colour : colours) colour = QyRGBA(fill);
    debug->DrawPrimitives(QyNodePtr(), triangles, colours, 6, 6, QY_PRIMITIVE_TRIANGLELIST,
                          QY_DEBUG_RENDER_LAYER);
    for (std::uint32_t k = 0; k < CORNERS; ++k)
      debug->DrawLine(c[k], c[(k + 1) % CORNERS], QyRGBA(kEdgeColour));
    const QyVector3 normal(m_Plane.x, m_Plane.y, m_Plane.z);
    debug->DrawLine(m_vCentre, m_vCentre + normal, QyRGBA(kNormalColour));
  }
  // Cleared even when there is no debug drawer, so the flag covers the time since the last call.
  m_uiPassed = 0;
}
