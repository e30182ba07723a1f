#pragma once
// Axis-aligned bounds of a node, in its own space and in world space.

#include <cstdint>
#include <span>

#include "engine/common/QyMatrix44.h"
#include "engine/common/QyRGBA.h"
#include "engine/common/QyVector3.h"

class QyFrustum;

/// Two axis-aligned boxes, each a minimum and a maximum corner: the local
/// box in the owner's own space and the world box, the local box carried
/// into world space (or a copy of it). Every test reads the world box only.
///
/// An empty box has minimum (E, E, E) and maximum (-E, -E, -E), E being
/// 1.7014117e37, so that the first point added sets both corners.
class QyBounds {
 public:
  /// The coordinate of an empty box's corners (the float with bits 0x7D4CCCCC).
  static const float EMPTY;

  /// Both boxes empty.
  QyBounds() { Reset(); }

  /// Both boxes become empty.
  void Reset();
  /// The world box becomes the box spanned by the two points.
  void SetFromPoints(const QyVector3& a, const QyVector3& b);
  /// True when every component of p lies within the world box, ends included.
  bool Contains(const QyVector3& p) const {
    return p.x >= m_vWorldMin.x && p.x <= m_vWorldMax.x && p.y >= m_vWorldMin.y && p.y <= m_vWorldMax.y &&
           p.z >= m_vWorldMin.z && p.z <= m_vWorldMax.z;
  }
  /// True when the segment o + t v, t in [0, 1], crosses a face of the world
  /// box: axes x, y, z in turn (an axis whose |v| is below 1e-5 is skipped),
  /// the minimum face before the maximum face, the crossing point's other two
  /// components within the box. A segment wholly inside the box crosses no
  /// face and gives false; so does a zero delta.
  bool IntersectsSegment(const QyVector3& origin, const QyVector3& delta) const;
  /// The local box grows to contain p; the world box becomes a copy of it.
  void AddPoint(const QyVector3& p);
  /// The world box becomes the tight box around the local box's eight
  /// corners transformed by m.
  void Transform(const QyMatrix44& m);
  /// Moves every corner of both boxes towards its box's centre to `factor`
  /// of its distance (0.99 shrinks each box by 1%). Empty boxes stay empty.
  void ScaleAboutCentre(float factor);

  /// 1 when the world box may be visible in the view volume, 0 when it is
  /// certainly outside (`IsBoxInFrustum`).
  int IsInFrustum(const QyFrustum& volume) const { return IsBoxInFrustum(m_vWorldMin, m_vWorldMax, volume); }
  /// 1 as soon as the world box passes the test for one volume, in order; 0
  /// when none does (an empty list included).
  int IsInAnyFrustum(std::span<const QyFrustum> volumes) const;
  /// The view-volume test of a box given by its corners: 0 when the box and
  /// the volume's box do not overlap (a difference whose sign bit is set,
  /// -0 included, counts as apart); 1 when a corner point of the volume lies
  /// in the box; 0 when every corner point lies outside one same face of the
  /// box; 0 when the whole box lies behind one plane; 1 otherwise.
  static int IsBoxInFrustum(const QyVector3& boxMin, const QyVector3& boxMax, const QyFrustum& volume);

  /// Sets the local and the world box as they are stored (an empty box
  /// stays empty).
  void SetBoxes(const QyVector3& localMin, const QyVector3& localMax, const QyVector3& worldMin,
                const QyVector3& worldMax) {
    m_vLocalMin = localMin;
    m_vLocalMax = localMax;
    m_vWorldMin = worldMin;
    m_vWorldMax = worldMax;
  }
  const QyVector3& GetLocalMin() const { return m_vLocalMin; }
  const QyVector3& GetLocalMax() const { return m_vLocalMax; }
  const QyVector3& GetWorldMin() const { return m_vWorldMin; }
  const QyVector3& GetWorldMax() const { return m_vWorldMax; }

 private:
  QyVector3 m_vLocalMin;
  QyVector3 m_vLocalMax;
  QyVector3 m_vWorldMin;
  QyVector3 m_vWorldMax;
};
