#pragma once
// An opening between two areas through which one can be seen from the other.

#include <cstdint>

#include "engine/common/QyPlane.h"
#include "engine/common/QyVector3.h"
#include "engine/core/QyNodePtr.h"

class QySgAreaNode;

/// A quadrilateral portal of an area definition, built from the area's data
/// block: its plane (through corners 0, 1, 2, normal normalised), four
/// corners, centre, the area it belongs to (owner) and the area on the other
/// side (target), both counted, the index of the opposite portal in the
/// target's definition (-1 when unmatched), and per-frame walk state: the
/// visit count, the passed flag (kept until the portal is debug-drawn) and
/// the linked flag (kept when the links are cleared). Main thread only.
class QyPortal {
 public:
  /// Corners of a portal.
  static constexpr std::uint32_t CORNERS = 4;

  /// No areas, match index -1, counters and flags 0.
  QyPortal() = default;
  /// When a target area is held, the opposite portal (the target's
  /// definition's portal at the match index) loses its target; then both
  /// areas are let go.
  ~QyPortal();
  QyPortal(const QyPortal&) = delete;
  QyPortal& operator=(const QyPortal&) = delete;

  /// Sets corner `index` (0-3; others are ignored).
  void SetCorner(std::uint32_t index, const QyVector3& corner) {
    if (index < CORNERS) m_avCorners[index] = corner;
  }
  /// Corner count 4, centre = the mean of the corners, plane through
  /// corners 0, 1, 2 with its normal normalised once more. A degenerate
  /// portal has the plane (1, 0, 0, 0).
  void ComputeGeometry();
  /// Pairs this portal (index `index` in its owner's definition) with a
  /// portal of `area`. A portal without owner only takes `area` as its
  /// owner. A portal with an owner and no target looks through `area`'s
  /// portals for the first whose corner sum lies within squared distance
  /// 0.001 of its own; when found, both record each other's area and index
  /// and become linked. Nothing else changes.
  void Link(std::uint32_t index, QySgAreaNode* area);
  /// Lets go of the target and the owner (linked flag and match index stay).
  void ClearLinks();
  /// The quad as two translucent triangles (dark blue unlinked, red linked,
  /// green linked and passed), its edges and a line along its normal from
  /// its centre; clears the passed flag.
  void DebugDraw();

  const QyPlane& GetPlane() const { return m_Plane; }
  std::uint32_t GetCornerCount() const { return m_uiCornerCount; }
  const QyVector3& GetCorner(std::uint32_t index) const { return m_avCorners[index < CORNERS ? index : 0]; }
  const QyVector3& GetCentre() const { return m_vCentre; }
  /// The sum of the four corners (the pairing key).
  QyVector3 GetCornerSum() const;
  QySgAreaNode* GetTarget() const;
  QySgAreaNode* GetOwner() const;
  void SetTarget(QySgAreaNode* area);
  std::int32_t GetMatchIndex() const { return m_iMatchIndex; }
  std::uint32_t GetVisitCount() const { return m_uiVisitCount; }
  void SetVisitCount(std::uint32_t count) { m_uiVisitCount = count; }
  std::uint32_t GetPassed() const { return m_uiPassed; }
  void SetPassed(std::uint32_t passed) { m_uiPassed = passed; }
  std::uint32_t GetLinked() const { return m_uiLinked; }

  /// The portal on the other side (the target's definition's portal at the
  /// match index), or null.
  QyPortal* GetOpposite() const;

 private:
  QyPlane m_Plane;
  std::uint32_t m_uiCornerCount = 0;
  QyVector3 m_avCorners[CORNERS];
  QyVector3 m_vCentre;
  QyNodePtr m_ptrTarget;
  QyNodePtr m_ptrOwner;
  std::int32_t m_iMatchIndex = -1;
  std::uint32_t m_uiVisitCount = 0;
  std::uint32_t m_uiPassed = 0;
  std::uint32_t m_uiLinked = 0;
};
