/*
 * Turns a list of points into a smooth curve and samples it. AddNode stores each point and the
 * length of the segment it closes, BuildSpline derives a velocity per node from those positions
 * and lengths, and the samplers evaluate one cubic per segment from all three. Sampling never
 * recomputes a velocity, so BuildSpline has to run after the last AddNode.
 */
#include "xq/astar/SplineRoundedNonUniform.h"

#include <algorithm>

namespace Spline {

namespace {

XQVector3 Difference(const XQVector3& a, const XQVector3& b) {
  return XQVector3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// A unit vector along v; a vector too short to have a direction stays as it
// is (zero stays zero, never NaN).
XQVector3 Normalised(XQVector3 v) {
  v.Normalise();
  return v;
}

// The velocity of an end point: ((p1 - p0) 3 / d - neighbour) / 2; zero for
// a segment of zero length, which has no direction.
XQVector3 EndVelocity(const XQVector3& p0, const XQVector3& p1, float distance, const XQVector3& neighbour) {
  // Written as a negation so that a NaN length also gives zero, ahead of the division below.
  if (!(distance > 0.0f)) return XQVector3{};
  XQVector3 v = Difference(p1, p0);
  v *= 3.0f;
  v /= distance;
  v -= neighbour;
  v *= 0.5f;
  return v;
}

}  // namespace

void RoundedNonUniform::AddNode(const XQVector3& position) {
  if (!m_nodes.empty()) {
    Node& previous = m_nodes.back();
    previous.distance = Difference(previous.position, position).Length();
    m_totalLength += previous.distance;
  } else {
    m_totalLength = 0.0f;
  }
  Node node;
  node.position = position;
  m_nodes.push_back(node);
}

void RoundedNonUniform::BuildSpline() {
  const std::size_t n = m_nodes.size();
  if (n < 2) return;
  // Interior nodes come first because each end velocity is computed from its neighbour's.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const XQVector3 a = Normalised(Difference(m_nodes[i + 1].position, m_nodes[i].position));
    const XQVector3 b = Normalised(Difference(m_nodes[i - 1].position, m_nodes[i].position));
    // a points to the next node and b to the previous one, so a - b runs along the path. For
    // (0,0,0), (2,0,0), (2,0,1): a = (0,0,1), b = (-1,0,0), and (1,0,1) becomes about (0.71, 0,
    // 0.71).
    m_nodes[i].velocity = Normalised(Difference(a, b));
  }
  // With two nodes there is no interior one: a first build takes the start from the end's still
  // zero velocity, then the end from the new start. For a segment of 2 along x that gives 1.5 and
  // 0.75.
  m_nodes[0].velocity =
      EndVelocity(m_nodes[0].position, m_nodes[1].position, m_nodes[0].distance, m_nodes[1].velocity);
  m_nodes[n - 1].velocity = EndVelocity(m_nodes[n - 2].position, m_nodes[n - 1].position,
                                        m_nodes[n - 2].distance, m_nodes[n - 2].velocity);
}

XQVector3 RoundedNonUniform::GetPositionAt(float distance) const {
  return GetPositionFrom(distance, 0, 0.0f);
}

XQVector3 RoundedNonUniform::GetPositionFrom(float distance, std::size_t first, float before) const {
  if (m_nodes.empty()) return XQVector3{};
  if (distance >= m_totalLength) return m_nodes.back().position;
  if (distance < 0.0f) return m_nodes.front().position;
  // Create gets here when m * step exceeds 1: with step 0.75 and m = 2 the sample lies half a
  // segment before its start.
  if (distance < before) {
    first = 0;
    before = 0.0f;
  }
  for (std::size_t i = first; i + 1 < m_nodes.size(); ++i) {
    const Node& n0 = m_nodes[i];
    // The strict comparison passes over segments of zero length, so the division below never sees
    // 0. A distance exactly on a node falls in the segment after it, at t = 0.
    if (before + n0.distance > distance) {
      const Node& n1 = m_nodes[i + 1];
      const float t = (distance - before) / n0.distance;
      const float t2 = t * t;
      const float t3 = t2 * t;
      const float d = n0.distance;
      // Velocities are per unit of length while t runs from 0 to 1, hence the scaling by d. The
      // cubic gives p0 at t = 0 and p1 at t = 1.
      const auto hermite = [&](float p0, float p1, float v0, float v1) {
        v0 *= d;
        v1 *= d;
        return (2.0f * p0 - 2.0f * p1 + v0 + v1) * t3 + (3.0f * p1 - 3.0f * p0 - 2.0f * v0 - v1) * t2 +
               v0 * t + p0;
      };
      return XQVector3(hermite(n0.position.x, n1.position.x, n0.velocity.x, n1.velocity.x),
                       hermite(n0.position.y, n1.position.y, n0.velocity.y, n1.velocity.y),
                       hermite(n0.position.z, n1.position.z, n0.velocity.z, n1.velocity.z));
    }
    before += n0.distance;
  }
  // Rounding kept the running sum from passing the distance: the end.
  return m_nodes.back().position;
}

void RoundedNonUniform::Create(std::vector<XQVector3>& pointsOut, std::int32_t pointsPerSide, float step,
                               std::vector<std::int32_t>* flagsOut) const {
  const std::size_t n = m_nodes.size();
  if (n < 3) return;
  pointsOut.clear();
  if (flagsOut) flagsOut->clear();
  // Two ends, plus each interior point with its samples on both sides: 4 nodes and 2 per side give
  // 2 + 2 * 5 = 12. A negative pointsPerSide counts as 0, as in the loops; cast directly it would
  // become a huge size.
  const std::size_t total = 2 + (n - 2) * (2 * static_cast<std::size_t>(std::max(pointsPerSide, 0)) + 1);
  pointsOut.reserve(total);
  if (flagsOut) flagsOut->reserve(total);
  const auto put = [&](const XQVector3& point, std::int32_t flag) {
    pointsOut.push_back(point);
    if (flagsOut) flagsOut->push_back(flag);
  };
  put(m_nodes[0].position, 1);
  // The distance along the spline of node j - 1. Each sample lies at or
  // past the node its segment starts at, so its search starts there.
  float before = 0.0f;
  for (std::size_t j = 1; j + 1 < n; ++j) {
    const float in = m_nodes[j - 1].distance;
    const float out = m_nodes[j].distance;
    // Counting m down keeps the output in path order: step 0.25 on a segment of 4 gives 2, then 3.
    for (std::int32_t m = pointsPerSide; m >= 1; --m)
      put(GetPositionFrom(before + (1.0f - static_cast<float>(m) * step) * in, j - 1, before), 0);
    put(m_nodes[j].position, 1);
    before += in;
    for (std::int32_t m = 1; m <= pointsPerSide; ++m)
      put(GetPositionFrom(before + static_cast<float>(m) * step * out, j, before), 0);
  }
  put(m_nodes[n - 1].position, 1);
}

}  // namespace Spline
