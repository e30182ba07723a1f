#pragma once
// A camera's view volume.

#include <cstdint>

#include "engine/common/QyPlane.h"
#include "engine/common/QyVector3.h"

/// The view volume of a camera: up to 10 planes whose inside is where
/// n . p + d >= 0, up to 10 corner points, and the volume's own
/// axis-aligned box. The camera code fills it; the bounds tests read it.
/// Lists of view volumes are whole records one after another.
///
/// A new volume is empty: no planes, no corners, and its box inverted
/// (minimum +1.7e37, maximum -1.7e37), so no box overlaps it.
class QyFrustum {
 public:
  /// Most planes and most corner points a volume holds.
  static constexpr std::uint32_t MAX_PLANES = 10;
  static constexpr std::uint32_t MAX_CORNERS = 10;

  QyFrustum() = default;

  /// Appends a plane; false (nothing changed) when the volume has 10.
  bool AddPlane(const QyPlane& plane);
  /// Appends a corner point; false (nothing changed) when the volume has 10.
  bool AddCorner(const QyVector3& corner);
  /// Sets the volume's box.
  void SetBox(const QyVector3& minimum, const QyVector3& maximum) {
    m_vBoxMin = minimum;
    m_vBoxMax = maximum;
  }

  std::uint32_t GetPlaneCount() const { return m_uiPlaneCount; }
  std::uint32_t GetCornerCount() const { return m_uiCornerCount; }
  /// The planes (`GetPlaneCount` of them).
  const QyPlane* GetPlanes() const { return m_aPlanes; }
  /// The corner points (`GetCornerCount` of them).
  const QyVector3* GetCorners() const { return m_aCorners; }
  const QyVector3& GetBoxMin() const { return m_vBoxMin; }
  const QyVector3& GetBoxMax() const { return m_vBoxMax; }

 private:
  QyPlane m_aPlanes[MAX_PLANES];
  QyVector3 m_aCorners[MAX_CORNERS];
  QyVector3 m_vBoxMin{1.7e37f, 1.7e37f, 1.7e37f};
  QyVector3 m_vBoxMax{-1.7e37f, -1.7e37f, -1.7e37f};
  std::uint32_t m_uiPlaneCount = 0;
  std::uint32_t m_uiCornerCount = 0;
};
