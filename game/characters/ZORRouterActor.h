#pragma once
// The routers of characters.

#include <cstdint>

#include "xq/objectmanager/XQSimpleRouter.h"

class ZORActor;
class ZORActorAgile;

/// The route speed of a character's router.
enum ZORRouteModifier : std::int32_t {
  ZOR_ROUTE_SPEED_UNDEFINED = 0,
  ZOR_ROUTE_SPEED_CREEP = 1,
  ZOR_ROUTE_SPEED_WALK = 2,
  ZOR_ROUTE_SPEED_RUN = 3,
};

/// The router of a walking character: the framework's simple router's
/// routes (types 2 to 10), but instead of moving the object it steers the
/// actor every frame (target heading, move request, creep or run) and judges
/// arrival by the actor's own position. A route pressed against a wall
/// without moving more than 0.02 a frame is given up after 5 seconds. Types
/// outside 2..10 are the framework's. Main thread only.
class ZORRouterActor : public XQSimpleRouter {
 public:
  /// The router of `actor` (not null).
  explicit ZORRouterActor(ZORActor* actor);
  ~ZORRouterActor() override;

  /// The framework's turn, without its braking zone; the actor stops and
  /// its pans are set to where the turn starts from.
  void RotateTo(float angle, bool negative, float speed, float acceleration, XQRouteRotateAxis axis) override;
  /// One step of the route: steers the actor toward the target.
  void Update(float dt) override;
  /// The list "ZORRouterActor" (parent "XQSimpleRouter"): the route
  /// modifier and the failsafe timer.
  XQSaveItems& GetSaveItems() override;

  ZORActor* GetActor() const { return m_actor; }

  ZORRouteModifier GetRouteModifier() const { return m_routeModifier; }
  /// Fatal below `ZOR_ROUTE_SPEED_UNDEFINED` or above `ZOR_ROUTE_SPEED_RUN`
  /// (nothing changes then).
  void SetRouteModifier(std::int32_t routeModifier);
  float GetFailsafeTimer() const { return m_failsafeTimer; }

  /// Seconds of standing against a wall after which a route is given up,
  /// and the squared distance a frame that counts as standing.
  static constexpr float kFailsafeTime = 5.0f;
  static constexpr float kFailsafeStillSquared = 0.0004f;

 protected:
  ZORActor* m_actor;
  ZORRouteModifier m_routeModifier = ZOR_ROUTE_SPEED_UNDEFINED;
  float m_failsafeTimer = 0.0f;

 private:
  // Step 6 of the update: true when the route ended or changed its type and
  // the update stops.
  bool UpdateArrival(const XQVector3& position, const XQVector3& target);
  void UpdateFailsafe(const XQVector3& position, float dt);
  void SnapPastTarget(const XQVector3& position, const XQVector3& target);
};

/// The router of an agile character: the actor router's, then a ledge met
/// on a route is climbed or dropped from. A character other than the
/// player neither climbs to hanging nor drops deeper than 2.05.
class ZORRouterActorAgile : public ZORRouterActor {
 public:
  /// The router of `actor` (not null).
  explicit ZORRouterActorAgile(ZORActorAgile* actor);
  ~ZORRouterActorAgile() override;

  void Update(float dt) override;

 private:
  ZORActorAgile* m_agile;
};
