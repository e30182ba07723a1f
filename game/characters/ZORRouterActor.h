#pragma once
// The router of a character.

#include <cstdint>

#include "xq/objectmanager/XQSimpleRouter.h"

class ZORActor;

/// The route speed of a character's router.
enum ZORRouteModifier : std::int32_t {
  ZOR_ROUTE_SPEED_UNDEFINED = 0,
  ZOR_ROUTE_SPEED_CREEP = 1,
  ZOR_ROUTE_SPEED_WALK = 2,
  ZOR_ROUTE_SPEED_RUN = 3,
};

/// The router of a walking character: the framework's simple router with
/// the speed its routes are followed at. Routes of types 2 to 10 steer the
/// actor through its move requests; the others are the framework's. Main
/// thread only.
class ZORRouterActor : public XQSimpleRouter {
 public:
  /// The router of `actor` (not null).
  explicit ZORRouterActor(ZORActor* actor);

  /// Routing types outside 2..10 go to the framework's router; the actor's
  /// own types are steered by the actor's routes.
  void Update(float dt) override;
  ZORActor* GetActor() const { return m_actor; }

  std::int32_t GetRouteModifier() const { return m_routeModifier; }
  void SetRouteModifier(std::int32_t routeModifier) { m_routeModifier = routeModifier; }

 private:
  ZORActor* m_actor;
  std::int32_t m_routeModifier = ZOR_ROUTE_SPEED_UNDEFINED;
};
