#pragma once
// The router every placed object of the sets level owns: walks to points,
// along the set's paths and after other objects.

#include <cstddef>
#include <cstdint>

#include "xq/objectmanager/XQPolyline.h"
#include "xq/objectmanager/XQRouter.h"

struct XQSaveItemsReadContext;

/// The plain router's moves and turns, and walks at constant speed
/// (`m_maxSpeed` per second) that turn the object about Y to face where it
/// goes:
/// - 3: to a point; 9: to a point, then face a direction;
/// - 4 and 5: along a path of the set, forwards or backwards, from its point
///   nearest to the object;
/// - 6: along a path forwards from a segment, then to a final point; 10: the
///   same, then face a direction;
/// - 7: straight ahead until at a distance from a point;
/// - 8: after another object, re-aimed in every update.
///
/// A point is reached once the horizontal distance (y ignored) is below the
/// route's arrival radius. A path of n segments has the waypoints 0 .. n
/// forwards (the starts of the segments, then the end of the last one) and
/// 0 .. n - 1 backwards (the start of segment 0, then the ends of segments
/// 1 .. n - 1). A path route that cannot start (a path without segments, a
/// start segment outside the path, no point within reach) leaves the router
/// idle and says so in one debug-output line. Path names longer than 255
/// characters keep their first 255. Main thread only.
class XQSimpleRouter : public XQRouter {
 public:
  /// Longest path name kept, and the size of its saved field.
  static constexpr std::size_t kMaxPathName = 255;

  using XQRouter::XQRouter;

  // Each start records the object's position in `m_positionLastUpdate`, the
  // speed in `m_maxSpeed` and the square of the arrival radius
  // `minDistance`, and replaces the route before it.

  /// Walks to `position` (type 3); idle when already within the radius.
  void MoveTo(const XQVector3& position, float speed, float minDistance) override;
  /// Walks straight ahead (type 7) until the horizontal distance from `point`
  /// exceeds `distance`; idle for a distance not above 0.
  void MoveUntilDistanceFrom(const XQVector3& point, float speed, float distance) override;
  /// Walks the path forwards (type 4) from the waypoint after the segment
  /// start nearest to the object (3D distance, first of equals), or straight
  /// to the path's end when that is nearer; points 100000 or more (squared)
  /// away are not considered.
  void FollowPathFromNearest(const char* name, const XQPolyline& path, float speed,
                             float minDistance) override;
  /// Walks the path forwards (type 6) from waypoint `segment` (0 .. n; n is
  /// the path's end), then to `finalPoint`.
  void FollowPathFromSegment(const char* name, const XQPolyline& path, const XQVector3& finalPoint,
                             std::int32_t segment, float speed, float minDistance) override;
  /// As `FollowPathFromSegment`, then turns to `faceDegrees` (type 10).
  void FollowPathFromSegmentFacing(const char* name, const XQPolyline& path, const XQVector3& finalPoint,
                                   std::int32_t segment, float speed, float minDistance,
                                   float faceDegrees) override;
  /// Walks the path backwards (type 5) from the point before the segment end
  /// nearest to the object, or to the path's start when that is nearer;
  /// points 100000 or more (squared) away are not considered.
  void FollowPathBackwardsFromNearest(const char* name, const XQPolyline& path, float speed,
                                      float minDistance) override;
  /// Walks after the logic object's graphic object (type 8) until within the
  /// radius of it; idle when already there. Asserts "objectToFollow".
  void FollowObject(XQLogicForChaptersForSetsObject* logicObject, float speed, float minDistance) override;
  /// Walks to `position`, then turns to `faceDegrees` (type 9); turns at once
  /// when already within the radius.
  void MoveToFacing(const XQVector3& position, float speed, float minDistance, float faceDegrees) override;

  /// One step of the route: types 3 to 10 here, the others by the plain
  /// router.
  void Update(float dt) override;

  /// The list "XQSimpleRouter" (parent "XQRouter", 492 bytes): the current
  /// segment, the segment count, the path's name (256 bytes), the position at
  /// the start, the squared distance of type 7, the squared arrival radius,
  /// the followed logic object (its id), the final heading, and the load
  /// callback "SimpleRouterPostLoadCallback(LoadCallback)".
  XQSaveItems& GetSaveItems() override;

  /// Turns about Y to `m_faceDegrees` the shorter way, at 650 degrees per
  /// second with acceleration 2000 (a turn of type 2, or idle when already
  /// facing there).
  void FaceDirection();

  /// The path the route follows (no segments when none).
  const XQPolyline& GetPath() const { return m_path; }

  /// Checks a loaded record and finds its path again by name in the current
  /// set. Refused (false): a name without its terminator, a routing type or
  /// rotation axis that no router has, a path route (4, 5, 6, 10) without
  /// its path or whose waypoint is not one of that path's (for 4, 6 and 10
  /// also a segment count above the path's), a route after an object
  /// without one. A name that the set does not have is fatal "Failed to find
  /// router path \"%s\" after loading game.". A refused router is left idle.
  bool SimpleRouterPostLoadCallback(const XQSaveItemsReadContext& context);

  /// The index of the waypoint being approached.
  std::int32_t m_currentSegment = 0;
  /// The segment count of the path when the route started.
  std::int32_t m_numberOfSegments = 0;
  /// The path's name, zero-terminated.
  char m_routePathName[kMaxPathName + 1] = {};
  /// The object's position when the route started.
  XQVector3 m_positionLastUpdate{0.0f, 0.0f, 0.0f};
  /// Type 7: the squared distance to get away to.
  float m_distanceToRouteSquared = 0.0f;
  /// The squared arrival radius.
  float m_minDistanceToTargetSquared = 0.0f;
  /// Type 8: the followed logic object (not owned).
  XQLogicForChaptersForSetsObject* m_objectFollowing = nullptr;
  /// The final heading of types 9 and 10, in degrees.
  float m_faceDegrees = 0.0f;

  /// Once the current segment is past the path's last one, ends the path:
  /// idle after a forward path, else on to the saved end point (facing or
  /// not, as the route was). True when it ended the path.
  bool EndPathAfterLastSegment();

 private:
  // What every start records.
  void StartRoute(float speed, float minDistance);
  // Keeps the path and its name (cut to `kMaxPathName`).
  void KeepPath(const char* name, const XQPolyline& path);
  // The start of the path routes from a segment (types 6 and 10).
  void StartFromSegment(const char* operation, const char* name, const XQPolyline& path,
                        const XQVector3& finalPoint, std::int32_t segment, float speed, float minDistance,
                        XQRouteType type);
  // Leaves the router idle and writes why in one debug-output line, naming
  // the path when given.
  void RefuseStart(const char* operation, const char* name, const char* why);
  // Whether the horizontal distance from `position` to `target` is below the
  // arrival radius.
  bool IsWithinRadius(const XQVector3& position, const XQVector3& target) const;
  // Waypoint k of the path forwards or backwards; false when the path has no
  // such waypoint.
  bool ForwardWaypoint(std::int32_t k, XQVector3& out) const;
  bool BackwardWaypoint(std::int32_t k, XQVector3& out) const;
  // The followed object's position; false when it has no graphic object.
  bool FollowedPosition(XQVector3& out) const;
  // Whether the loaded route's path, waypoint and segment count fit.
  bool LoadedPathRouteFits() const;

  XQPolyline m_path;
};
