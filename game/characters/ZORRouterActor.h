#pragma once
// The router of a character.

#include <cstdint>

#include "xq/objectmanager/XQSimpleRouter.h"

/// The route speed of a character's router.
enum ZORRouteModifier : std::int32_t {
  ZOR_ROUTE_SPEED_UNDEFINED = 0,
  ZOR_ROUTE_SPEED_CREEP = 1,
  ZOR_ROUTE_SPEED_WALK = 2,
  ZOR_ROUTE_SPEED_RUN = 3,
};

/// The router of a walking character: the framework's simple router with
/// the speed its routes are followed at. Main thread only.
class ZORRouterActor : public XQSimpleRouter {
 public:
  using XQSimpleRouter::XQSimpleRouter;

  std::int32_t GetRouteModifier() const { return m_routeModifier; }
  void SetRouteModifier(std::int32_t routeModifier) { m_routeModifier = routeModifier; }

 private:
  std::int32_t m_routeModifier = ZOR_ROUTE_SPEED_UNDEFINED;
};
