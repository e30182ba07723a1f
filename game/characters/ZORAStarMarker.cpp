/*
 * Turns one path node record into a circle or box and answers containment, crossing and distance
 * questions about it. The constructor works out shape, radius and reach, and the queries read
 * them. The box questions build on GetCorners and CrossEdges, which IntersectsSegment and
 * DistanceFrom both use.
 */
#include "game/characters/ZORAStarMarker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/characters/ZORActorHelpers.h"
#include "xq/astar/XQLineSegment.h"

namespace {

using ZORActorHelpers::Difference;

}  // namespace

ZORAStarMarker::ZORAStarMarker(const ASPathFile::Node& node, const std::vector<std::int32_t>& links)
    : AStar::Connection(links),
      m_position(node.m_position),
      m_halfExtentX(node.m_extentA),
      m_halfExtentZ(node.m_extentB),
      m_shape(node.m_extentA == node.m_extentB ? kCircular : kBox),
      m_radius(std::max(node.m_extentA, node.m_extentB)),
      m_radiusSquared(m_radius * m_radius),
      // Written this way round so that NaN takes the minimum too.
      m_cost(node.m_costScale >= kMinCost ? node.m_costScale : kMinCost) {
  // A box's rim can lie as far out as its corner: extents 3 and 4 reach 5, though m_radius is 4.
  // With less, IsCertainlyNotNearer would drop true candidates.
  m_reach = m_shape == kCircular ? std::fabs(m_radius) : std::hypot(m_halfExtentX, m_halfExtentZ);
  // Stops at the limit even without a terminator.
  const std::size_t length = strnlen(node.m_name, ASPathFile::kMaxNameLength);
  std::memcpy(m_name, node.m_name, length);
  m_name[length] = '\0';
}

bool ZORAStarMarker::Contains(const XQVector3& p) const {
  const XQVector3 d = Difference(p, m_position);
  // Height counts for the circle too, so it acts as a sphere.
  if (m_shape == kCircular) return d.LengthSquared() <= m_radiusSquared;
  return std::fabs(d.x) <= m_halfExtentX && std::fabs(d.z) <= m_halfExtentZ && std::fabs(d.y) <= m_radius;
}

void ZORAStarMarker::GetCorners(XQVector3 (&corners)[4]) const {
  const float y = m_position.y;
  corners[0] = XQVector3(m_position.x - m_halfExtentX, y, m_position.z + m_halfExtentZ);
  corners[1] = XQVector3(m_position.x - m_halfExtentX, y, m_position.z - m_halfExtentZ);
  corners[2] = XQVector3(m_position.x + m_halfExtentX, y, m_position.z - m_halfExtentZ);
  corners[3] = XQVector3(m_position.x + m_halfExtentX, y, m_position.z + m_halfExtentZ);
}

bool ZORAStarMarker::CrossEdges(const XQLineSegment& segment, XQVector3& out) const {
  XQVector3 corners[4];
  GetCorners(corners);
  for (int i = 0; i < 4; ++i) {
    // The remainder closes the ring: edge 3 joins corner 3 to corner 0.
    const XQLineSegment edge(corners[i], corners[(i + 1) % 4]);
    if (edge.IntersectXZ(segment, out)) {
      out.y = m_position.y;
      return true;
    }
  }
  return false;
}

bool ZORAStarMarker::IntersectsSegment(const XQLineSegment& segment) const {
  XQVector3 out;
  if (m_shape == kCircular) return segment.ClosestPointWithin(m_position, m_radius, out);
  return CrossEdges(segment, out);
}

float ZORAStarMarker::DistanceFrom(const XQVector3& p) const {
  if (m_shape == kCircular) {
    const XQVector3 d = Difference(p, m_position);
    const float length = d.Length();
    if (length <= m_radius) return std::fabs(m_position.y - p.y);
    // The point at the radius from the position towards p, at the node's
    // height.
    const float scale = length > 0.0f ? m_radius / length : 0.0f;
    // With radius 1 and p 4 away at the same height, scale is 0.25 and the distance 3.
    const XQVector3 rim(m_position.x + d.x * scale, m_position.y, m_position.z + d.z * scale);
    return Difference(p, rim).Length();
  }
  XQVector3 crossing;
  // A point over the box crosses no edge on its way to the centre, so height alone counts there.
  if (CrossEdges(XQLineSegment(p, m_position), crossing)) return Difference(p, crossing).Length();
  return std::fabs(m_position.y - p.y);
}
