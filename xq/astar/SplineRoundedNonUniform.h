#pragma once
// The rounded non-uniform spline that smooths the corners of a found path.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "xq/maths/XQVector3.h"

namespace Spline {

/// A rounded non-uniform spline (RNS) through a list of points: a cubic
/// Hermite curve per segment, parametrised by the segment's length, with a
/// velocity at each point that bisects its corner.
///
/// Add the points, call `BuildSpline`, then sample with `GetPositionAt` or
/// `Create`.
class RoundedNonUniform {
 public:
  struct Node {
    XQVector3 position{};
    XQVector3 velocity{};
    /// The distance to the next node (0 for the last).
    float distance = 0.0f;
  };

  RoundedNonUniform() = default;
  virtual ~RoundedNonUniform() = default;

  /// Appends a point; the previous one's distance becomes the length of the
  /// segment between them and the total length grows by it.
  virtual void AddNode(const XQVector3& position);

  /// Computes the velocities. An interior point's velocity is the unit
  /// bisector of its corner; the end velocities follow from their segment
  /// and the neighbouring velocity. A direction of zero length gives a zero
  /// velocity, as does an end segment of zero length. Fewer than 2 points:
  /// nothing is computed.
  void BuildSpline();

  /// The point at `distance` along the spline: the first point before 0, the
  /// last from the total length on; (0, 0, 0) when there are no points.
  XQVector3 GetPositionAt(float distance) const;

  /// Samples the spline around its corners. With fewer than 3 points nothing
  /// happens. Otherwise both outputs are emptied, then receive the first
  /// point; for every interior point, `pointsPerSide` samples on the segment
  /// before it at (1 - m step) of that segment for m = pointsPerSide down to
  /// 1, the point itself and `pointsPerSide` samples on the segment after it
  /// at m step of that segment, m = 1 up; and last the final point. Given
  /// points get flag 1 and samples 0. `flagsOut` may be null.
  void Create(std::vector<XQVector3>& pointsOut, std::int32_t pointsPerSide, float step,
              std::vector<std::int32_t>* flagsOut) const;

  std::int32_t GetNumNodes() const { return static_cast<std::int32_t>(m_nodes.size()); }
  float GetTotalLength() const { return m_totalLength; }
  const std::vector<Node>& GetNodes() const { return m_nodes; }

 private:
  // GetPositionAt with the search for the segment begun at node `first`,
  // `before` being the running sum of the distances of the nodes before it.
  // The sum is formed in the same order as from node 0, so for a distance
  // not below `before` the answer is GetPositionAt's, bit for bit; a
  // distance below it is searched from node 0.
  XQVector3 GetPositionFrom(float distance, std::size_t first, float before) const;

  float m_totalLength = 0.0f;
  std::vector<Node> m_nodes;
};

}  // namespace Spline
