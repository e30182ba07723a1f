#pragma once
// What lies under the mouse cursor.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"
#include "xq/maths/XQVector3.h"

/// Tells the in-game interface what lies under the mouse cursor. The game
/// application gives it the cursor's ray every frame; casting the ray into
/// the set and keeping the answer for a logic step come with the in-game
/// interface. One instance, made on first use. Main thread only.
class ZORCursorPick {
 public:
  /// A ray: origin, then direction (the fourth components are not read).
  struct Ray {
    QyVector4 origin;
    QyVector4 direction;
  };

  /// The one cursor pick, made on first use.
  static ZORCursorPick& Instance();

  /// Takes the cursor's ray for this frame; null: there is none.
  void SetRay(const Ray* ray);
  bool IsRayValid() const { return m_rayValid != 0; }
  const QyVector3& GetRayOrigin() const { return m_rayOrigin; }
  const QyVector3& GetRayDirection() const { return m_rayDirection; }

  /// What lies under the cursor this step: true with the point hit and its
  /// hit flags (0x10000: a map exit); false when nothing is hit.
  bool Pick(XQVector3& point, std::uint32_t& hitFlags) const {
    point = m_pickPoint;
    hitFlags = m_pickFlags;
    return m_pickHit;
  }
  /// The answer of `Pick`, as the interface's cast of the ray finds it.
  void SetPickResult(bool hit, const XQVector3& point, std::uint32_t hitFlags) {
    m_pickHit = hit;
    m_pickPoint = point;
    m_pickFlags = hitFlags;
  }
  /// The two hit flags, cleared every first sub-step of a frame.
  void ClearHitFlags() { m_hitFlags = 0; }
  /// The hit flags of the point the player was routed to.
  void SetStoredHitFlags(std::uint32_t flags) { m_hitFlags = flags; }
  std::uint32_t GetStoredHitFlags() const { return m_hitFlags; }
  /// The scene node picked last (empty: none).
  const QyNodePtr& GetHitNode() const { return m_hitNode; }

 private:
  ZORCursorPick() = default;

  QyVector3 m_rayOrigin;
  QyVector3 m_rayDirection;
  std::uint8_t m_rayValid = 0;
  bool m_pickHit = false;
  XQVector3 m_pickPoint{0.0f, 0.0f, 0.0f};
  std::uint32_t m_pickFlags = 0;
  std::uint32_t m_hitFlags = 0;
  QyNodePtr m_hitNode;
};
