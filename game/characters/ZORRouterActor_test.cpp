#include "game/characters/ZORRouterActor.h"

#include <gtest/gtest.h>

#include "game/characters/ZORActor.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/maths/XQMatrix4.h"

namespace {

TEST(ZORRouterActorTest, FrameworkTypesMoveTheActorItsOwnTypesWait) {
  ScopedThrowingFatalReporter fatal;
  ZORActor actor;
  ZORRouterActor router(&actor);
  EXPECT_EQ(router.GetActor(), &actor);
  XQMatrix4 place;
  place.SetIdentity();
  actor.SetLocalTransform(place, 0);

  // Type 1 (a straight move) is the framework's: the actor is moved.
  router.SetTarget(XQVector3(10.0f, 0.0f, 0.0f), 2.0f, 0.0f);
  ASSERT_EQ(router.m_routingType, XQ_ROUTE_MOVE);
  router.Update(0.5f);
  EXPECT_GT(actor.GetLocalTransform().pos.x, 0.0f);

  // A type of the actor's own is left to it.
  const XQVector3 before = actor.GetLocalTransform().pos;
  router.m_routingType = XQRouteType(4);
  router.Update(0.5f);
  EXPECT_EQ(actor.GetLocalTransform().pos, before);
  EXPECT_EQ(router.m_routingType, XQRouteType(4));
}

}  // namespace
