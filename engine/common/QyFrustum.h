#pragma once
// A view volume: inward planes, hull points and their box.

#include <cstdint>

#include "engine/common/QyPlane.h"
#include "engine/common/QyVector3.h"

/// A view volume: up to 10 planes whose inside is where n . p + d >= 0, up
/// to 8 hull points (the corners of a camera's volume), the points' box, the
/// apex (the eye) and a flag set when the volume was built from a camera's
/// corners (then planes 4 and 5 are its near and far planes). Cameras,
/// areas and the portal culling build volumes; the bounds tests read them
/// (box first, then points, then planes). Lists of view volumes are whole
/// records one after another; copying is member-wise.
///
/// A new volume is empty: no planes, no points, flag 0, its box inverted
/// (minimum +1.7014117e37, maximum -1.7014117e37), so no box overlaps it.
class QyFrustum {
 public:
  /// Most planes and most points a volume holds.
  static constexpr std::uint32_t MAX_PLANES = 10;
  static constexpr std::uint32_t MAX_CORNERS = 8;

  QyFrustum() = default;

  /// Appends a plane; false (nothing changed) when the volume has 10.
  bool AddPlane(const QyPlane& plane);
  /// Appends a point; false (nothing changed) when the volume has 8.
  bool AddCorner(const QyVector3& corner);
  /// Sets the volume's box.
  void SetBox(const QyVector3& minimum, const QyVector3& maximum) {
    m_vBoxMin = minimum;
    m_vBoxMax = maximum;
  }

  /// The volume of a camera from its eight corners: far corners k0..k3 and
  /// near corners k4..k7, each rectangle in the order (-x,-y), (-x,+y),
  /// (+x,+y), (+x,-y) of the camera's view. Six planes through three corners
  /// each (`QyPlane::FromPoints`), in this order: (k1, k0, k4), (k2, k6, k3),
  /// (k2, k1, k6), (k0, k3, k4), (k5, k4, k6) the near plane, (k0, k1, k2) the
  /// far plane, all facing inwards; the corners become the points, the box
  /// spans them; from-camera flag 1; the apex is stored.
  void SetFromCorners(const QyVector3 corners[8], const QyVector3& apex);

  std::uint32_t GetPlaneCount() const { return m_uiPlaneCount; }
  std::uint32_t GetCornerCount() const { return m_uiCornerCount; }
  /// The planes (`GetPlaneCount` of them).
  const QyPlane* GetPlanes() const { return m_aPlanes; }
  /// The points (`GetCornerCount` of them).
  const QyVector3* GetCorners() const { return m_aCorners; }
  const QyVector3& GetBoxMin() const { return m_vBoxMin; }
  const QyVector3& GetBoxMax() const { return m_vBoxMax; }
  /// The eye the volume was built from.
  const QyVector3& GetApex() const { return m_vApex; }
  void SetApex(const QyVector3& apex) { m_vApex = apex; }
  /// 1 when built from a camera's corners, else 0.
  std::uint32_t GetFromCamera() const { return m_uiFromCamera; }

  // --- Building a volume behind a portal --------------------------------------------

  /// No planes (an empty volume); points, box, apex and flag are kept.
  void DropPlanes() { m_uiPlaneCount = 0; }
  /// A volume that starts at `apex`: no planes, the apex as its one point,
  /// the box the apex alone, from-camera flag 0.
  void StartAt(const QyVector3& apex) {
    m_uiPlaneCount = 0;
    m_uiCornerCount = 0;
    m_uiFromCamera = 0;
    m_vApex = apex;
    m_vBoxMin = apex;
    m_vBoxMax = apex;
    AddCorner(apex);
  }
  /// The box grows to hold `point`.
  void GrowBox(const QyVector3& point) {
    m_vBoxMin = QyVector3::Min(m_vBoxMin, point);
    m_vBoxMax = QyVector3::Max(m_vBoxMax, point);
  }

 private:
  QyPlane m_aPlanes[MAX_PLANES] = {QyPlane(0.0f, 0.0f, 0.0f, 0.0f)};
  QyVector3 m_aCorners[MAX_CORNERS];
  QyVector3 m_vBoxMin{1.7014117e37f, 1.7014117e37f, 1.7014117e37f};
  QyVector3 m_vBoxMax{-1.7014117e37f, -1.7014117e37f, -1.7014117e37f};
  std::uint32_t m_uiPlaneCount = 0;
  std::uint32_t m_uiCornerCount = 0;
  QyVector3 m_vApex;
  std::uint32_t m_uiFromCamera = 0;
};
