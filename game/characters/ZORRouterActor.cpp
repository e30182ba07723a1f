/*
 * Turns a route into steering for an actor: each update sets the target heading, asks for a move
 * at the route's speed, then judges arrival, the wall failsafe and walking past a facing target.
 * The routing type is the state machine; arrival advances a path, hands over to a turn or makes
 * the route idle, and a finished step returns early. The failsafe and the past-target test both
 * compare with m_positionLastUpdate, so it is written last. The agile router runs the same update
 * first and then looks for a ledge to climb or drop from.
 */
#include "game/characters/ZORRouterActor.h"

#include <algorithm>
#include <cmath>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorHelpers.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/maths/XQMaths.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using ZORActorHelpers::kDegrees;
// How much of the turn the pans start from, and how near (squared, at the
// target's height) a type-9 route looks for walking past its target.
constexpr float kTurnStartShare = 0.995f;
// Squared, so the past-target test works within 0.1 of the target.
constexpr float kSnapDistanceSquared = 0.01f;

using ZORActorHelpers::HorizontalDistanceSquared;

// The direction is added whole, so it must carry the segment's length and not be a unit vector.
XQVector3 SegmentEnd(const XQPolylineSegment& segment) {
  return XQVector3(segment.start.x + segment.direction.x, segment.start.y + segment.direction.y,
                   segment.start.z + segment.direction.z);
}

}  // namespace

ZORRouterActor::ZORRouterActor(ZORActor* actor) : XQSimpleRouter(actor), m_actor(actor) {}

ZORRouterActor::~ZORRouterActor() = default;

void ZORRouterActor::SetRouteModifier(std::int32_t routeModifier) {
  XQ_ASSERT(routeModifier >= ZOR_ROUTE_SPEED_UNDEFINED);
  XQ_ASSERT(routeModifier <= ZOR_ROUTE_SPEED_RUN);
  if (routeModifier < ZOR_ROUTE_SPEED_UNDEFINED || routeModifier > ZOR_ROUTE_SPEED_RUN) return;
  m_routeModifier = static_cast<ZORRouteModifier>(routeModifier);
}

XQSaveItems& ZORRouterActor::GetSaveItems() {
  using Items = XQSaveItemsT<ZORRouterActor>;
  static Items items(&XQSimpleRouter::GetSaveItems(), "ZORRouterActor");
  // The list is static and shared by all routers, so its items are added only on the first call.
  if (!items.HasItems()) {
    items.AddSingleItem<Items::TypeEnum<ZORRouteModifier>>(&ZORRouterActor::m_routeModifier,
                                                           "m_routeModifier", -1);
    items.AddSingleItem<Items::TypeT<float>>(&ZORRouterActor::m_failsafeTimer, "m_failsafeTimer", -1);
  }
  return items;
}

void ZORRouterActor::RotateTo(float angle, bool negative, float speed, float acceleration,
                              XQRouteRotateAxis axis) {
  m_routeModifier = ZOR_ROUTE_SPEED_UNDEFINED;
  XQRouter::RotateTo(angle, negative, speed, acceleration, axis);
  m_brakingZone = 0.0f;
  if (!m_actor) return;
  m_actor->ClearMoveRequest();
  // Reads the end point that the base call has just filled, so it must come after it. For a turn
  // of 90 degrees to angle 90 the pan becomes 90 + 360 - 89.55 = 360.45, just past the start of
  // the turn.
  m_actor->SetPan(m_routeEndPoint.x + 360.0f - kTurnStartShare * m_routeEndPoint.z, false);
}

void ZORRouterActor::Update(float dt) {
  // The followed object may move, so the target is refreshed each step; without a graphics object
  // the last known target stays.
  if (m_routingType == XQ_ROUTE_FOLLOW_OBJECT && m_objectFollowing) {
    if (XQObject* graphic = m_objectFollowing->GetGraphicsObject())
      m_routeEndPoint = graphic->GetLocalTransform().pos;
  }
  if (m_routingType < XQ_ROUTE_ROTATE || m_routingType > XQ_ROUTE_PATH_FROM_SEGMENT_FACING || !m_actor) {
    XQSimpleRouter::Update(dt);
    return;
  }
  // A copy, because the arrival step can overwrite m_routeEndPoint with the next waypoint.
  const XQVector3 target = m_routeEndPoint;
  const XQVector3 position = m_actor->GetLocalTransform().pos;

  // Heading.
  if (m_routingType == XQ_ROUTE_ROTATE) {
    // The framework turns the object; the actor takes the angle it reached.
    XQSimpleRouter::Update(dt);
    m_actor->SetPan(GetCurrentAngle(m_rotationAxis), true);
    return;
  }
  // With x as the first argument, heading 0 points along +z and 90 along +x. Moving away keeps the
  // heading the actor already has.
  if (m_routingType != XQ_ROUTE_MOVE_AWAY)
    m_actor->m_targetPan = std::atan2(target.x - position.x, target.z - position.z) * kDegrees;

  // Speed.
  float scalar = m_maxSpeed;
  if (m_routeModifier == ZOR_ROUTE_SPEED_CREEP) {
    m_actor->SetCreep();
  } else if (m_routeModifier == ZOR_ROUTE_SPEED_RUN) {
    m_actor->SetRun();
    scalar = 1.0f;
  }
  m_actor->RequestMove(scalar, 0.0f);

  if (UpdateArrival(position, target)) return;
  UpdateFailsafe(position, dt);
  if (m_routingType == XQ_ROUTE_MOVE_TO_FACING) SnapPastTarget(position, m_routeEndPoint);
  m_positionLastUpdate = position;
}

bool ZORRouterActor::UpdateArrival(const XQVector3& position, const XQVector3& target) {
  const bool reached = HorizontalDistanceSquared(position, target) < m_minDistanceToTargetSquared;
  const XQPolyline& path = GetPath();
  const auto segments = static_cast<std::int32_t>(path.segments.size());
  switch (m_routingType) {
    case XQ_ROUTE_PATH_FORWARDS:
    case XQ_ROUTE_PATH_FROM_SEGMENT:
    case XQ_ROUTE_PATH_FROM_SEGMENT_FACING:
      if (!reached) return false;
      ++m_currentSegment;
      // Asked before the range check below, since a route with a saved final point goes on to it
      // here; the range check would make it idle instead.
      if (EndPathAfterLastSegment()) return true;
      // The waypoints of a path the route no longer fits end it.
      if (segments == 0 || m_currentSegment > segments) {
        m_routingType = XQ_ROUTE_IDLE;
        return true;
      }
      m_routeEndPoint = m_currentSegment == segments
                            ? SegmentEnd(path.segments[static_cast<std::size_t>(segments - 1)])
                            : path.segments[static_cast<std::size_t>(m_currentSegment)].start;
      return false;
    case XQ_ROUTE_PATH_BACKWARDS:
      if (!reached) return false;
      --m_currentSegment;
      // The upper bound also catches an empty path, so no segment is read from it.
      if (m_currentSegment < 0 || m_currentSegment >= segments) {
        m_routingType = XQ_ROUTE_IDLE;
        return true;
      }
      m_routeEndPoint = m_currentSegment == 0
                            ? path.segments[0].start
                            : SegmentEnd(path.segments[static_cast<std::size_t>(m_currentSegment)]);
      return false;
    case XQ_ROUTE_MOVE_AWAY:
      // Measured from the route's start point, not from the target.
      if (HorizontalDistanceSquared(position, m_routeStartPoint) > m_distanceToRouteSquared) {
        m_routingType = XQ_ROUTE_IDLE;
        return true;
      }
      return false;
    case XQ_ROUTE_MOVE_TO:
    case XQ_ROUTE_FOLLOW_OBJECT:
    case XQ_ROUTE_MOVE_TO_FACING:
      if (!reached) return false;
      if (m_routingType == XQ_ROUTE_MOVE_TO_FACING) {
        FaceDirection();
      } else {
        m_routingType = XQ_ROUTE_IDLE;
      }
      return true;
    default:
      return false;
  }
}

void ZORRouterActor::UpdateFailsafe(const XQVector3& position, float dt) {
  XQVector3 moved;
  position.Subtract(m_positionLastUpdate, moved);
  // Both conditions must hold in the same frame; sliding along the wall or a frame without contact
  // resets the timer. The movement includes height, unlike the arrival test.
  if (m_actor->m_inContactWithWall != 0 && moved.LengthSquared() <= kFailsafeStillSquared) {
    m_failsafeTimer += dt;
    if (m_failsafeTimer >= kFailsafeTime) {
      m_routingType = XQ_ROUTE_IDLE;
      m_failsafeTimer = 0.0f;
    }
  } else {
    m_failsafeTimer = 0.0f;
  }
}

void ZORRouterActor::SnapPastTarget(const XQVector3& position, const XQVector3& target) {
  if (HorizontalDistanceSquared(position, target) >= kSnapDistanceSquared) return;
  // The line from the last position to the target: an actor on the other
  // side of it than the last position has walked past the target.
  const float dx = target.x - m_positionLastUpdate.x;
  const float dz = target.z - m_positionLastUpdate.z;
  const float before = dz * m_positionLastUpdate.x - dx * m_positionLastUpdate.z;
  const float now = dz * position.x - dx * position.z;
  if (!((before < 0.0f && now > 0.0f) || (before > 0.0f && now < 0.0f))) return;
  // The target is m_routeEndPoint passed by reference, and facing reuses that member for the turn,
  // so the coordinates are copied before FaceDirection. The height is left alone.
  m_actor->m_workingPosition.x = target.x;
  m_actor->m_workingPosition.z = target.z;
  FaceDirection();
}

// --- The agile router -----------------------------------------------------------

ZORRouterActorAgile::ZORRouterActorAgile(ZORActorAgile* actor) : ZORRouterActor(actor), m_agile(actor) {}

ZORRouterActorAgile::~ZORRouterActorAgile() = default;

void ZORRouterActorAgile::Update(float dt) {
  ZORRouterActor::Update(dt);
  // Checked after the base update, because that step may have ended the route or changed it into a
  // turn.
  if (!m_agile || m_routingType == XQ_ROUTE_IDLE || m_routingType == XQ_ROUTE_ROTATE) return;
  const bool player = m_agile->IsPlayerObject();
  // Climbing comes first: when a climb is possible but refused to a non-player, the drop is not
  // tried either.
  if (m_agile->CanGrabClimb()) {
    if (player || !m_agile->IsLedgeAtHangHeight()) m_agile->GrabClimb();
  } else if (m_agile->CanHangDrop()) {
    if (player || !m_agile->IsDropDeep()) m_agile->HangDrop();
  }
}
