#pragma once
// The agile character: climbing, hanging, ledges and routes over the path graph.

#include <cstdint>

#include "game/characters/ZORActor.h"
#include "xq/maths/XQVector3.h"

class ZORLogicObject;
class ZORRouterActor;

/// A walking character that climbs, hangs, shimmies, uses ladders, railings
/// and boxes, and plans routes over the set's path graph. Main thread only.
class ZORActorAgile : public ZORActor {
 public:
  ZORActorAgile() = default;

  /// Routes the character to `target`: `flags` 1 plans a path over the path
  /// graph, 0 moves straight there; the route ends within `maxDistance`.
  virtual void RouteTo(const XQVector3& target, std::int32_t flags, float maxDistance);
  /// Drops the planned path and any path-finding request.
  virtual void CancelPathFinding();
  /// Whether the character follows a planned path.
  virtual bool HasPath() const { return m_hasPath; }
  /// Whether a path-finding request is still being worked on.
  virtual bool IsPathFindingRequested() const { return m_pathFindingRequested; }
  /// Where the character stands to interact with the object.
  virtual XQVector3 GetApproachPoint(ZORLogicObject& target);
  /// The character's router as the game's (null: none).
  ZORRouterActor* GetActorRouter() const;

  /// The climbing actions the player's chosen actions start.
  virtual void GrabClimb() {}
  virtual void HangDrop() {}
  virtual void Jump() {}
  virtual void ClimbLadder() {}
  virtual void SidestepOff() {}
  virtual void SidestepTrigger() {}
  virtual void MountRailing() {}
  virtual void DismountRailing() {}
  virtual void Grab() {}
  virtual bool CanGrabClimb() const { return false; }
  virtual bool CanHangDrop() const { return false; }

 protected:
  bool m_hasPath = false;
  bool m_pathFindingRequested = false;
};
