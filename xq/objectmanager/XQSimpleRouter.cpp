/*
 * Moves one object at constant speed by rebuilding its transform once per update. Each start
 * method records position, speed and squared arrival radius, chooses a first target in
 * `m_routeEndPoint` and sets the routing type, which `Update` then uses to aim, test for arrival
 * and step. Path routes also keep a copy of the polyline and move `m_currentSegment` up or down as
 * waypoints are reached. A save holds the path's name but not the polyline, so the load callback
 * must find the path again and check the waypoint before a path route can go on.
 */
#include "xq/objectmanager/XQSimpleRouter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/maths/XQEuler.h"
#include "xq/maths/XQMaths.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQDebugLine.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

// Points at least this far away (squared) are not taken as the nearest.
constexpr float kNearestBound = 100000.0f;
// The turn of `FaceDirection`: degrees per second and per second squared.
constexpr float kFaceSpeed = 650.0f;
// With the bound of 100000 above, a point must lie within about 316 units (316 squared is 99856)
// to count as nearest.
constexpr float kFaceAcceleration = 2000.0f;

// `direction` is the whole vector from start to end, not a unit vector, so adding it once gives
// the end point.
XQVector3 SegmentEnd(const XQPolylineSegment& segment) {
  XQVector3 end;
  return segment.start.Add(segment.direction, end);
}

std::int32_t SegmentCount(const XQPolyline& path) {
  // A set's image holds far fewer segments than this.
  constexpr std::size_t kMost = 0x7FFFFFFF;
  return static_cast<std::int32_t>(path.segments.size() < kMost ? path.segments.size() : kMost);
}

// These are the routes that read `m_path` in `Update`, so after loading they need a path that was
// found again.
bool IsPathRoute(XQRouteType type) {
  return type == XQ_ROUTE_PATH_FORWARDS || type == XQ_ROUTE_PATH_BACKWARDS ||
         type == XQ_ROUTE_PATH_FROM_SEGMENT || type == XQ_ROUTE_PATH_FROM_SEGMENT_FACING;
}

}  // namespace

// The list is a function-local static filled on the first call, and `HasItems` keeps later calls
// from adding the items twice. The order of the items sets the offsets in the record, so moving or
// inserting one changes the saved layout.
XQSaveItems& XQSimpleRouter::GetSaveItems() {
  using Items = XQSaveItemsT<XQSimpleRouter>;
  static Items items(&XQRouter::GetSaveItems(), "XQSimpleRouter");
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeT<int>>(&XQSimpleRouter::m_currentSegment, "m_currentSegment", -1);
    items.AddSingleItem<Items::TypeT<int>>(&XQSimpleRouter::m_numberOfSegments, "m_numberOfSegments", -1);
    items.AddArrayItem<Items::TypeT<char>>(&XQSimpleRouter::m_routePathName, "m_routePathName", -1);
    items.AddSingleItem<Items::TypeObj<XQVector3>>(&XQSimpleRouter::m_positionLastUpdate,
                                                   "m_positionLastUpdate", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQSimpleRouter::m_distanceToRouteSquared,
                                             "m_distanceToRouteSquared", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQSimpleRouter::m_minDistanceToTargetSquared,
                                             "m_minDistanceToTargetSquared", -1);
    // Saved as the logic object's id and turned back into a pointer on loading, since the address
    // means nothing in a later run.
    items.AddSingleItem<Items::TypeLobPtr<XQLogicForChaptersForSetsObject>>(
        &XQSimpleRouter::m_objectFollowing, "m_objectFollowing", -1);
    items.AddSingleItem<Items::TypeT<float>>(&XQSimpleRouter::m_faceDegrees, "m_faceDegrees", -1);
    items.AddLoadCallbackItem(&XQSimpleRouter::SimpleRouterPostLoadCallback,
                              "SimpleRouterPostLoadCallback(LoadCallback)", -1);
  }
  return items;
}

// Leaves `m_routingType` alone, so each caller must set it. Only the square of the radius is kept,
// which lets the arrival test do without a square root.
void XQSimpleRouter::StartRoute(float speed, float minDistance) {
  m_positionLastUpdate = GetPosition();
  m_maxSpeed = speed;
  m_minDistanceToTargetSquared = minDistance * minDistance;
}

// A null name is kept as an empty one. Such a route walks normally, but a record of it is refused
// on loading, because there is no name to find the path by.
void XQSimpleRouter::KeepPath(const char* name, const XQPolyline& path) {
  m_path = path;
  std::size_t length = 0;
  if (name) {
    while (length < kMaxPathName && name[length] != '\0') ++length;
    std::memcpy(m_routePathName, name, length);
  }
  // `length` is at most 255, the last index of the 256-byte field, so the terminator fits even
  // after a cut.
  m_routePathName[length] = '\0';
}

void XQSimpleRouter::RefuseStart(const char* operation, const char* name, const char* why) {
  m_routingType = XQ_ROUTE_IDLE;
  char line[512];
  if (name) {
    // The precision of 255 limits the name, which leaves room in the 512 bytes for the reason and
    // the line end.
    std::snprintf(line, sizeof line, "XQSimpleRouter::%s(): path \"%.255s\": %s; the router is idle\n",
                  operation, name, why);
  } else {
    std::snprintf(line, sizeof line, "XQSimpleRouter::%s(): %s; the router is idle\n", operation, why);
  }
  XQDebugLine(line);
}

// The comparison is strict, so with a radius of 0 even an object exactly on the target has not
// arrived. With radius 0.5, offsets of 0.3 in x and z give 0.18, which is below 0.25 and counts as
// there.
bool XQSimpleRouter::IsWithinRadius(const XQVector3& position, const XQVector3& target) const {
  const float dx = target.x - position.x;
  const float dz = target.z - position.z;
  return dx * dx + dz * dz < m_minDistanceToTargetSquared;
}

bool XQSimpleRouter::EndPathAfterLastSegment() {
  // Waypoint n, the end of the last segment, is still a target. With 3 segments the route goes on
  // at 3 and ends at 4.
  if (m_currentSegment <= m_numberOfSegments) return false;
  if (m_routingType == XQ_ROUTE_PATH_FORWARDS) {
    m_routingType = XQ_ROUTE_IDLE;
  } else {
    // The final point becomes an ordinary walk with the same speed and radius, so the `MOVE_TO`
    // types do the rest from the next update on.
    m_routingType = m_routingType == XQ_ROUTE_PATH_FROM_SEGMENT ? XQ_ROUTE_MOVE_TO : XQ_ROUTE_MOVE_TO_FACING;
    m_routeEndPoint = m_routeAltSavedEndPoint;
  }
  return true;
}

// Waypoint k is the start of segment k. Waypoint n has no segment of its own, so it is taken from
// the end of segment n - 1.
bool XQSimpleRouter::ForwardWaypoint(std::int32_t k, XQVector3& out) const {
  const std::int32_t n = SegmentCount(m_path);
  if (n == 0 || k < 0 || k > n) return false;
  out = k < n ? m_path.segments[static_cast<std::size_t>(k)].start
              : SegmentEnd(m_path.segments[static_cast<std::size_t>(n - 1)]);
  return true;
}

// On three segments of 10 along z, waypoints 0, 1 and 2 lie at 0, 20 and 30.
bool XQSimpleRouter::BackwardWaypoint(std::int32_t k, XQVector3& out) const {
  const std::int32_t n = SegmentCount(m_path);
  if (k < 0 || k >= n) return false;
  out = k == 0 ? m_path.segments[0].start : SegmentEnd(m_path.segments[static_cast<std::size_t>(k)]);
  return true;
}

// `out` keeps its value when there is no position. `Update` relies on this: it ignores the result
// and goes on towards the last known point.
bool XQSimpleRouter::FollowedPosition(XQVector3& out) const {
  XQObject* graphic = m_objectFollowing ? m_objectFollowing->GetGraphicsObject() : nullptr;
  if (!graphic) return false;
  out = graphic->GetLocalTransform().pos;
  return true;
}

void XQSimpleRouter::MoveTo(const XQVector3& position, float speed, float minDistance) {
  StartRoute(speed, minDistance);
  m_routeEndPoint = position;
  // The type is written in both cases, so an earlier route ends even if the object need not move.
  m_routingType = IsWithinRadius(m_positionLastUpdate, position) ? XQ_ROUTE_IDLE : XQ_ROUTE_MOVE_TO;
}

// Does not go through `StartRoute` because this route has no arrival radius;
// `m_minDistanceToTargetSquared` keeps its earlier value.
void XQSimpleRouter::MoveUntilDistanceFrom(const XQVector3& point, float speed, float distance) {
  m_positionLastUpdate = GetPosition();
  m_maxSpeed = speed;
  m_routeStartPoint = point;
  m_distanceToRouteSquared = distance * distance;
  // Tests the distance itself and not its square, since squaring would turn a negative distance
  // into a valid one.
  m_routingType = distance > 0.0f ? XQ_ROUTE_MOVE_AWAY : XQ_ROUTE_IDLE;
}

void XQSimpleRouter::FollowPathFromNearest(const char* name, const XQPolyline& path, float speed,
                                           float minDistance) {
  const std::int32_t n = SegmentCount(path);
  // Checked before anything is recorded, so a refusal changes only the routing type and keeps the
  // earlier path and name.
  if (n == 0) {
    RefuseStart("FollowPathFromNearest", name, "the path has no segments");
    return;
  }
  StartRoute(speed, minDistance);
  KeepPath(name, path);
  float best = kNearestBound;
  std::int32_t nearest = -1;
  // Stops before the last segment, so that `nearest + 1` is at most n - 1 and can index `segments`
  // below. Standing at z 11 on a path with points at 0, 10, 20 and 30, start 1 is nearest and the
  // walk heads for waypoint 2 at z 20, not back to 10.
  for (std::int32_t i = 0; i <= n - 2; ++i) {
    const float d = XQSquaredDistance(m_positionLastUpdate, path.segments[static_cast<std::size_t>(i)].start);
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  const XQVector3 end = SegmentEnd(path.segments[static_cast<std::size_t>(n - 1)]);
  // `best` still holds the reach limit if no start was close enough, so the end must be within
  // reach too.
  if (XQSquaredDistance(m_positionLastUpdate, end) < best) {
    m_currentSegment = n;
    m_routeEndPoint = end;
  } else {
    // Nothing within reach starts from the first waypoint.
    m_currentSegment = nearest + 1;
    m_routeEndPoint = path.segments[static_cast<std::size_t>(m_currentSegment)].start;
  }
  // `EndPathAfterLastSegment` compares against this count, so it has to match the path just kept.
  m_numberOfSegments = n;
  m_routingType = XQ_ROUTE_PATH_FORWARDS;
}

void XQSimpleRouter::FollowPathBackwardsFromNearest(const char* name, const XQPolyline& path, float speed,
                                                    float minDistance) {
  const std::int32_t n = SegmentCount(path);
  if (n == 0) {
    RefuseStart("FollowPathBackwardsFromNearest", name, "the path has no segments");
    return;
  }
  // Read here and not through `StartRoute`, which runs only once the start can no longer be
  // refused.
  const XQVector3 position = GetPosition();
  float best = kNearestBound;
  std::int32_t nearest = -1;
  // Starts at 1 so that `nearest - 1` is never negative. At z 29 on points 0, 10, 20 and 30, the
  // end of segment 2 is nearest and the walk heads for the end of segment 1 at z 20.
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    const float d = XQSquaredDistance(position, SegmentEnd(path.segments[static_cast<std::size_t>(i)]));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  // On a tie the segment end wins. `best` also limits the reach of the path's start.
  const bool toStart = XQSquaredDistance(position, path.segments[0].start) < best;
  if (!toStart && nearest < 0) {
    RefuseStart("FollowPathBackwardsFromNearest", name, "no point of the path is within reach");
    return;
  }
  StartRoute(speed, minDistance);
  KeepPath(name, path);
  if (toStart) {
    m_currentSegment = 0;
    m_routeEndPoint = path.segments[0].start;
  } else {
    m_currentSegment = nearest - 1;
    m_routeEndPoint = SegmentEnd(path.segments[static_cast<std::size_t>(m_currentSegment)]);
  }
  // `m_numberOfSegments` is not set, as backward routes end below waypoint 0 and never read it.
  m_routingType = XQ_ROUTE_PATH_BACKWARDS;
}

void XQSimpleRouter::StartFromSegment(const char* operation, const char* name, const XQPolyline& path,
                                      const XQVector3& finalPoint, std::int32_t segment, float speed,
                                      float minDistance, XQRouteType type) {
  const std::int32_t n = SegmentCount(path);
  if (n == 0) {
    RefuseStart(operation, name, "the path has no segments");
    return;
  }
  // `segment` equal to n is allowed and means the path's end.
  if (segment < 0 || segment > n) {
    char why[96];
    std::snprintf(why, sizeof why, "segment %d is outside its %d segments", segment, n);
    RefuseStart(operation, name, why);
    return;
  }
  StartRoute(speed, minDistance);
  KeepPath(name, path);
  // Held back until `EndPathAfterLastSegment` makes it the target; until then `m_routeEndPoint`
  // holds waypoints.
  m_routeAltSavedEndPoint = finalPoint;
  m_currentSegment = segment;
  // The result can be ignored because the range check above admits only waypoints the path has.
  ForwardWaypoint(segment, m_routeEndPoint);
  m_numberOfSegments = n;
  m_routingType = type;
}

void XQSimpleRouter::FollowPathFromSegment(const char* name, const XQPolyline& path,
                                           const XQVector3& finalPoint, std::int32_t segment, float speed,
                                           float minDistance) {
  StartFromSegment("FollowPathFromSegment", name, path, finalPoint, segment, speed, minDistance,
                   XQ_ROUTE_PATH_FROM_SEGMENT);
}

void XQSimpleRouter::FollowPathFromSegmentFacing(const char* name, const XQPolyline& path,
                                                 const XQVector3& finalPoint, std::int32_t segment,
                                                 float speed, float minDistance, float faceDegrees) {
  // `StartFromSegment` does not touch the heading, so it is stored beforehand; it is replaced even
  // if the start is refused.
  m_faceDegrees = faceDegrees;
  StartFromSegment("FollowPathFromSegmentFacing", name, path, finalPoint, segment, speed, minDistance,
                   XQ_ROUTE_PATH_FROM_SEGMENT_FACING);
}

void XQSimpleRouter::FollowObject(XQLogicForChaptersForSetsObject* objectToFollow, float speed,
                                  float minDistance) {
  XQ_ASSERT(objectToFollow);
  // Set first so that each early return below leaves the router idle.
  m_routingType = XQ_ROUTE_IDLE;
  // Needed because the fatal reporter may return, after which the code runs on past the assert.
  if (!objectToFollow) return;
  StartRoute(speed, minDistance);
  m_objectFollowing = objectToFollow;
  if (!FollowedPosition(m_routeEndPoint)) {
    RefuseStart("FollowObject", nullptr, "the object to follow has no graphic object");
    return;
  }
  if (!IsWithinRadius(m_positionLastUpdate, m_routeEndPoint)) m_routingType = XQ_ROUTE_FOLLOW_OBJECT;
}

void XQSimpleRouter::MoveToFacing(const XQVector3& position, float speed, float minDistance,
                                  float faceDegrees) {
  StartRoute(speed, minDistance);
  m_routeEndPoint = position;
  m_faceDegrees = faceDegrees;
  if (IsWithinRadius(m_positionLastUpdate, position)) {
    // The heading must be stored before this call, which reads `m_faceDegrees` and sets the
    // routing type itself.
    FaceDirection();
  } else {
    m_routingType = XQ_ROUTE_MOVE_TO_FACING;
  }
}

void XQSimpleRouter::FaceDirection() {
  // Ends the walk even when there is no object to turn.
  m_routingType = XQ_ROUTE_IDLE;
  if (!m_routingObject) return;
  const XQVector3& at = m_routingObject->GetLocalTransform().at;
  // Heading 0 looks along +z and 90 along +x.
  const float heading = std::atan2(at.x, at.z) * kXQDegreesPerRadian;
  const float positive = XQAngleDifferenceDegreesDirected(m_faceDegrees, heading, false);
  const float negative = XQAngleDifferenceDegreesDirected(m_faceDegrees, heading, true);
  // Takes the direction with the smaller angle; on a tie, such as a half turn, the flag is false.
  // From heading 0 to 170 the choice is 170 against 190. `RotateTo` replaces the walking speed in
  // `m_maxSpeed`.
  RotateTo(m_faceDegrees, std::fabs(positive) > std::fabs(negative), kFaceSpeed, kFaceAcceleration,
           XQ_ROUTE_AXIS_1);
}

void XQSimpleRouter::Update(float dt) {
  // Idle and turning routes lie outside this range and belong to the plain router.
  if (m_routingType < XQ_ROUTE_MOVE_TO || m_routingType > XQ_ROUTE_PATH_FROM_SEGMENT_FACING) {
    XQRouter::Update(dt);
    return;
  }
  if (!m_routingObject) return;
  const XQMatrix4& transform = m_routingObject->GetLocalTransform();
  // A copy, since `transform` refers to the object's own matrix, which the step replaces at the
  // end.
  const XQVector3 position = transform.pos;

  // The orientation of this update's step: straight ahead when getting away
  // from a point, else facing the target at the object's own height.
  XQMatrix4 step = transform;
  if (m_routingType != XQ_ROUTE_MOVE_AWAY) {
    if (m_routingType == XQ_ROUTE_FOLLOW_OBJECT) FollowedPosition(m_routeEndPoint);
    XQVector3 target = m_routeEndPoint;
    // Levelling the target leaves only a turn about Y, so the object does not tilt and its height
    // stays the same.
    target.y = position.y;
    XQEuler facing;
    facing.SetFromDirection(position, target);
    step.SetFromEuler(XQEuler(facing.m_pan, 0.0f, 0.0f));
  }

  // Arrivals. A waypoint reached on a path aims at the next one; the step of
  // this update still goes the way built above.
  switch (m_routingType) {
    case XQ_ROUTE_PATH_FORWARDS:
    case XQ_ROUTE_PATH_FROM_SEGMENT:
    case XQ_ROUTE_PATH_FROM_SEGMENT_FACING:
      if (IsWithinRadius(position, m_routeEndPoint)) {
        ++m_currentSegment;
        // Returns without a step; when a final point follows, the next update aims at it.
        if (EndPathAfterLastSegment()) return;
        // The waypoint fields are public, so the index is checked again before the path is read.
        if (!ForwardWaypoint(m_currentSegment, m_routeEndPoint)) {
          RefuseStart("Update", m_routePathName, "the route has left the path");
          return;
        }
      }
      break;
    case XQ_ROUTE_PATH_BACKWARDS:
      if (IsWithinRadius(position, m_routeEndPoint)) {
        --m_currentSegment;
        if (m_currentSegment < 0) {
          m_routingType = XQ_ROUTE_IDLE;
          return;
        }
        if (!BackwardWaypoint(m_currentSegment, m_routeEndPoint)) {
          RefuseStart("Update", m_routePathName, "the route has left the path");
          return;
        }
      }
      break;
    case XQ_ROUTE_MOVE_AWAY: {
      const float dx = m_routeStartPoint.x - position.x;
      const float dz = m_routeStartPoint.z - position.z;
      // The route ends only once the distance is exceeded; exactly at the distance one more step
      // is taken.
      if (m_distanceToRouteSquared < dx * dx + dz * dz) {
        m_routingType = XQ_ROUTE_IDLE;
        return;
      }
      break;
    }
    case XQ_ROUTE_FOLLOW_OBJECT:
    case XQ_ROUTE_MOVE_TO:
      if (IsWithinRadius(position, m_routeEndPoint)) {
        m_routingType = XQ_ROUTE_IDLE;
        return;
      }
      break;
    case XQ_ROUTE_MOVE_TO_FACING:
      if (IsWithinRadius(position, m_routeEndPoint)) {
        FaceDirection();
        return;
      }
      break;
    default:
      return;
  }

  XQVector3 advance;
  step.pos = position;
  // At speed 2 and `dt` 0.5 the object moves 1 unit along its forward axis.
  step.pos += step.at.Scale(advance, m_maxSpeed * dt);
  m_routingObject->SetLocalTransform(step, 0);
}

bool XQSimpleRouter::LoadedPathRouteFits() const {
  const std::int32_t n = SegmentCount(m_path);
  if (n == 0) return false;
  // The segment count is left out here because a backward start does not set it.
  if (m_routingType == XQ_ROUTE_PATH_BACKWARDS) return m_currentSegment >= 0 && m_currentSegment < n;
  // Waypoint n is valid forwards. A count above n would let the route run past the path's last
  // waypoint.
  return m_currentSegment >= 0 && m_currentSegment <= n && m_numberOfSegments <= n;
}

bool XQSimpleRouter::SimpleRouterPostLoadCallback(const XQSaveItemsReadContext& /*context*/) {
  // The path is not part of the record, so one left from before the load must not survive.
  m_path = XQPolyline{};
  // Looked for before the next line writes a terminator, which would hide that the record had
  // none.
  const bool terminated = std::memchr(m_routePathName, '\0', sizeof m_routePathName) != nullptr;
  m_routePathName[kMaxPathName] = '\0';
  bool fits = terminated && m_routingType >= XQ_ROUTE_IDLE &&
              m_routingType <= XQ_ROUTE_PATH_FROM_SEGMENT_FACING && m_rotationAxis >= XQ_ROUTE_AXIS_0 &&
              m_rotationAxis <= XQ_ROUTE_AXIS_2;
  // Other routes look the path up as well, because `MoveTo` and its like leave an earlier path's
  // name in place. An idle router skips this, so an old name cannot make its record fail.
  if (fits && m_routingType != XQ_ROUTE_IDLE && m_routePathName[0] != '\0') {
    XQLogicForChaptersForSetsCore* core = XQLogicForChaptersForSetsObject::GetSetsLogicCore();
    const std::int32_t index = core ? core->FindPath(m_routePathName) : -1;
    const XQSetImage* set = index >= 0 ? core->GetCurrentSet() : nullptr;
    if (!set) {
      XQFatalError(__FILE__, __LINE__, "Failed to find router path \"%s\" after loading game.",
                   m_routePathName);
      // Reached when the fatal reporter returns; the record is then refused like the others.
      fits = false;
    } else {
      m_path = set->Path(static_cast<std::uint32_t>(index));
    }
  }
  // Has to follow the lookup, as it measures the waypoint against the path just found.
  if (fits && IsPathRoute(m_routingType)) fits = LoadedPathRouteFits();
  if (fits && m_routingType == XQ_ROUTE_FOLLOW_OBJECT) fits = m_objectFollowing != nullptr;
  if (!fits) {
    m_routingType = XQ_ROUTE_IDLE;
    m_path = XQPolyline{};
  }
  return fits;
}
