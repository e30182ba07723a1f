#include "game/characters/ZORActorAgile.h"

#include "game/characters/ZORRouterActor.h"
#include "game/logic/ZORLogicObject.h"

void ZORActorAgile::RouteTo(const XQVector3& /*target*/, std::int32_t flags, float /*maxDistance*/) {
  // A path-finding route waits for its path; the router follows it.
  m_pathFindingRequested = flags != 0;
}

void ZORActorAgile::CancelPathFinding() {
  m_hasPath = false;
  m_pathFindingRequested = false;
}

XQVector3 ZORActorAgile::GetApproachPoint(ZORLogicObject& target) {
  return target.GetPosition();
}

ZORRouterActor* ZORActorAgile::GetActorRouter() const {
  return dynamic_cast<ZORRouterActor*>(m_router);
}
