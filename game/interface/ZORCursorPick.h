#pragma once
// What lies under the mouse cursor.

#include <cstdint>

#include "engine/common/QyVector3.h"
#include "engine/common/QyVector4.h"
#include "engine/core/QyNodePtr.h"
#include "xq/maths/XQVector3.h"

class ZORInteractMapBase;
class ZORLogicObject;
class XQObject;

/// Tells the in-game interface what lies under the mouse cursor. The game
/// application gives it the cursor's ray every frame; the first question in
/// a logic step casts the ray into the set's collision world (the bodies of
/// groups 0x40000 and 0x80000), picks the nearest surface that may be
/// picked and keeps the answer until the game logic clears it for the next
/// step: the world point (moved off the surface), the surface's collision
/// flags, the picked scene node, its definition and logic object, and the
/// point's place within the picked collision object. One query per step, no
/// allocation. One instance, made on first use. Main thread only.
class ZORCursorPick {
 public:
  /// A ray: origin, then direction (the fourth components are not read).
  struct Ray {
    QyVector4 origin;
    QyVector4 direction;
  };

  /// The physics group mask of the pickable bodies.
  static constexpr std::uint32_t kPickGroupMask = 0xc0000;
  /// Length of the cast ray and the most hits examined.
  static constexpr float kRayLength = 1000.0f;
  static constexpr std::uint32_t kMaxHits = 20;
  /// The id of a collision mesh's table of surface flags.
  static constexpr std::uint32_t kSurfaceFlagsTable = 9001;
  /// Surface flags that make a triangle unpickable (bits 6, 7, 8, 10, 15),
  /// unless bits 6 and 11 are both set.
  static constexpr std::uint32_t kUnpickableFlags = 0x85c0;
  static constexpr std::uint32_t kPickableAgain = 0x840;
  /// A back face with this flag (bit 18) is never picked.
  static constexpr std::uint32_t kNoBackFacePick = 0x40000;
  /// |normal.y| of a back face must reach this (cos 46 degrees).
  static constexpr float kLevelCosine = 0.6946584f;
  /// Surfaces of these flags (bits 0, 5, 7, 11, 13 and 14) take the point
  /// 0.01 off the surface; others 0.05.
  static constexpr std::uint32_t kNearSurfaceFlags = 0x28a1 | 0x4000;
  static constexpr float kNearOffset = 0.01f;
  static constexpr float kFarOffset = 0.05f;
  /// The entity uid of the hand-held device's screen.
  static constexpr const char* kDeviceEntity = "QyEntity_Uid_PdaEntity";

  /// The one cursor pick, made on first use.
  static ZORCursorPick& Instance();

  /// Takes the cursor's ray for this frame; null: there is none.
  void SetRay(const Ray* ray);
  bool IsRayValid() const { return m_rayValid != 0; }
  const QyVector3& GetRayOrigin() const { return m_rayOrigin; }
  const QyVector3& GetRayDirection() const { return m_rayDirection; }

  /// What lies under the cursor this step: casts the ray on the first call
  /// after a clear, then answers from the kept result. True with the hit
  /// point; false leaves `point` the last hit point kept.
  bool Pick(XQVector3& point);
  /// `Pick`, with the picked surface's flags (0x10000: a map exit).
  bool Pick(XQVector3& point, std::uint32_t& hitFlags) {
    const bool hit = Pick(point);
    hitFlags = hit ? m_hitFlags : 0;
    return hit;
  }
  /// The next `Pick` casts again (the start of every player logic step).
  void ClearComputed() {
    m_computed = 0;
    m_hit = 0;
  }
  /// Lets go of the picked nodes; the next `Pick` casts again (a set change).
  void Clear();
  /// The index of the map's hot spot whose state name is the picked logic
  /// object's (case-insensitive); -1 without a picked object or a match.
  std::int32_t FindInteractable(const ZORInteractMapBase& map) const;
  /// Where on the device's screen the cursor is: the picked point's place
  /// in the picked collision object (u rightwards, v downwards, 0 to 1)
  /// when the device's entity was picked, else (-1, -1).
  void GetScreenCoordinates(float& u, float& v) const;

  bool IsComputed() const { return m_computed != 0; }
  std::uint32_t GetHitFlags() const { return m_hitFlags; }
  std::int32_t GetHitTag() const { return m_hitTag; }
  const XQVector3& GetHitPoint() const { return m_hitPoint; }
  /// u, v and the local z of the picked point in the picked collision object.
  const XQVector3& GetHitCoordinates() const { return m_hitCoordinates; }
  ZORLogicObject* GetHitLogicObject() const { return m_hitLogicObject; }
  /// The placed object the picked node stands for: the graphic object of
  /// its logic object's positioned part, else the object the node's
  /// framework link names; null when the last pick hit nothing, or without
  /// a link.
  XQObject* GetHitObject() const;
  /// The scene node picked last and its definition (empty: none).
  const QyNodePtr& GetHitNode() const { return m_hitNode; }
  const QyNodePtr& GetHitDefinitionNode() const { return m_hitDefinitionNode; }

  /// The flags of a click: written by the game logic with the hit flags when
  /// the player clicks, cleared by the point map when it acts.
  void ClearHitFlags() { m_clickFlags = 0; }
  void SetStoredHitFlags(std::uint32_t flags) { m_clickFlags = flags; }
  std::uint32_t GetStoredHitFlags() const { return m_clickFlags; }

  /// For tests of the game logic: a kept result, as a cast would leave it.
  void SetPickResult(bool hit, const XQVector3& point, std::uint32_t hitFlags) {
    m_computed = 1;
    m_hit = hit ? 1 : 0;
    m_hitPoint = point;
    m_hitFlags = hitFlags;
  }
  /// For tests: the logic object a kept result picked (null: none).
  void SetPickedLogicObject(ZORLogicObject* object) { m_hitLogicObject = object; }
  /// For tests: back to the state of construction.
  void ResetForTest();

 private:
  ZORCursorPick() = default;

  std::uint8_t m_computed = 0;
  std::uint8_t m_hit = 0;
  std::uint32_t m_hitFlags = 0;
  std::uint32_t m_clickFlags = 0;
  std::int32_t m_hitTag = 0;
  XQVector3 m_hitPoint{0.0f, 0.0f, 0.0f};
  XQVector3 m_hitCoordinates{0.0f, 0.0f, 0.0f};
  ZORLogicObject* m_hitLogicObject = nullptr;
  QyNodePtr m_hitDefinitionNode;
  QyNodePtr m_hitNode;
  QyVector3 m_rayOrigin;
  QyVector3 m_rayDirection;
  std::uint8_t m_rayValid = 0;
};
