#pragma once
// The shape of one path node.

#include <cstdint>
#include <vector>

#include "xq/astar/ASConnections.h"
#include "xq/astar/ASPathFile.h"
#include "xq/maths/XQVector3.h"

class XQLineSegment;

/// One path node of the path finder's graphs: a circle (both extents equal)
/// or an axis-aligned box in the x-z plane, with the node's cost from the
/// file and the cost scale that scripts and saved games set.
class ZORAStarMarker : public AStar::Connection {
 public:
  enum Shape : std::int32_t { kCircular = 1, kBox = 2 };
  /// The least cost a node keeps.
  static constexpr float kMinCost = 1e-7f;

  ZORAStarMarker(const ASPathFile::Node& node, const std::vector<std::int32_t>& links);

  const XQVector3& GetPosition() const { return m_position; }
  Shape GetShape() const { return m_shape; }
  float GetHalfExtentX() const { return m_halfExtentX; }
  float GetHalfExtentZ() const { return m_halfExtentZ; }
  float GetRadius() const { return m_radius; }
  float GetRadiusSquared() const { return m_radiusSquared; }
  float GetCost() const { return m_cost; }
  float GetCostScale() const { return m_costScale; }
  void SetCostScale(float scale) { m_costScale = scale; }
  const char* GetName() const { return m_name; }

  /// Whether `p` lies within the node (a box also within its radius in y).
  bool Contains(const XQVector3& p) const;
  /// The box's corners at the node's height: (-x, +z), (-x, -z), (+x, -z),
  /// (+x, +z).
  void GetCorners(XQVector3 (&corners)[4]) const;
  /// Circle: the segment passes within the radius; box: it crosses an edge
  /// in the x-z plane.
  bool IntersectsSegment(const XQLineSegment& segment) const;
  /// Box: the crossing of `segment` with the first edge it crosses (x-z
  /// plane), taken at the node's height; false when it crosses none.
  bool CrossEdges(const XQLineSegment& segment, XQVector3& out) const;
  /// How far `p` is from the node (see the path finder's nearest nodes).
  float DistanceFrom(const XQVector3& p) const;
  /// True only when `DistanceFrom(p)` is certainly not below `distance`: a
  /// cheap test without roots, leaving close cases to `DistanceFrom`.
  bool IsCertainlyNotNearer(const XQVector3& p, float distance) const {
    // The measured point lies within `m_reach` of the position, so the
    // distance is at least |p - position| - m_reach; the slack covers the
    // rounding of both measures.
    const float reach = (distance + m_reach) * 1.001f + 1e-3f;
    const float dx = p.x - m_position.x;
    const float dy = p.y - m_position.y;
    const float dz = p.z - m_position.z;
    return dx * dx + dy * dy + dz * dz > reach * reach;
  }

 private:
  XQVector3 m_position{};
  float m_halfExtentX = 0.0f;
  float m_halfExtentZ = 0.0f;
  Shape m_shape = kCircular;
  float m_radius = 0.0f;
  float m_radiusSquared = 0.0f;
  // How far from the position the point `DistanceFrom` measures to can lie.
  float m_reach = 0.0f;
  float m_costScale = 1.0f;
  float m_cost = 1.0f;
  char m_name[ASPathFile::kMaxNameLength + 1] = {};
};
