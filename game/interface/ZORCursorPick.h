#pragma once
// What lies under the mouse cursor.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"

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

 private:
  ZORCursorPick() = default;

  QyVector3 m_rayOrigin;
  QyVector3 m_rayDirection;
  std::uint8_t m_rayValid = 0;
};
