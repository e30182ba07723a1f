#include "game/characters/ZORRouterActor.h"

#include "game/characters/ZORActor.h"

namespace {

// The routing types the actor's own steering handles.
constexpr int kFirstActorRoute = 2;
constexpr int kLastActorRoute = 10;

}  // namespace

ZORRouterActor::ZORRouterActor(ZORActor* actor) : XQSimpleRouter(actor), m_actor(actor) {}

void ZORRouterActor::Update(float dt) {
  if (m_routingType < kFirstActorRoute || m_routingType > kLastActorRoute) XQSimpleRouter::Update(dt);
}
