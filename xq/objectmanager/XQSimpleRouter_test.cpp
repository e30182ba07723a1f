/*
 * Drives the router through its start methods and fixed time steps, then checks targets,
 * positions, headings and saved bytes. The first tests use free-standing objects and hand-built
 * paths, with `Targets` and `WalkThenTurn` running a route and listing the points it aimed at. The
 * fixture loads a small set with two placed objects, which following and path lookup after loading
 * depend on. Damaged records are made by changing bytes of a valid one at fixed offsets, so those
 * tests depend on the save layout. Fatal errors are either collected by a reporter that returns or
 * thrown by the scoped one.
 */
#include "xq/objectmanager/XQSimpleRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/SetsWorld.h"
#include "tests/support/TestPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogicForChaptersForSetsCore.h"
#include "xq/logic/XQLogicForChaptersForSetsObject.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/objectmanager/XQRouterTestHelpers.h"
#include "xq/objectmanager/XQSetImage.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameChunkWriter.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// Static because the reporter is a plain function pointer and cannot carry a list of its own.
std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}
// Drops the file and line, so expected texts hold when the code moves. Because it returns, the
// code after a failed check runs too and can be tested.
void ReturningReporter(const char*, int, const char* message) {
  Reports().push_back(message);
}

// Runs `action` with a reporter that returns, and gives what was reported.
std::vector<std::string> ReportsOf(const std::function<void()>& action) {
  // The list is shared by all calls, so reports of an earlier action have to go first.
  Reports().clear();
  const QyFatalReporter previous = QySetFatalReporter(&ReturningReporter);
  action();
  // Puts the previous reporter back, which in the fixture's tests is the throwing one.
  QySetFatalReporter(previous);
  return Reports();
}

// Runs from -180 to 180, with 0 along +z and 90 along +x, the same convention as `FaceDirection`.
float Heading(const XQObject& object) {
  const XQVector3& at = object.GetLocalTransform().at;
  return std::atan2(at.x, at.z) * 180.0f / std::numbers::pi_v<float>;
}

void ExpectNear(const XQVector3& a, const XQVector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A path through the corners; it keeps its segments.
struct TestPath {
  explicit TestPath(const std::vector<XQVector3>& corners) {
    // n corners give n - 1 segments. Writing `i + 1 < size` avoids an unsigned wrap for an empty
    // list, which gives a path without segments.
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
      XQVector3 d;
      // The difference stays unnormalized, as the router finds a segment's end by adding
      // `direction` to its start.
      corners[i + 1].Subtract(corners[i], d);
      segments.push_back({corners[i], d, d.Length()});
    }
  }
  // The polyline refers to this object's vector, so the `TestPath` has to outlive the routers that
  // walk it.
  XQPolyline Get() const { return BindPolyline(0.0f, segments); }
  std::vector<XQPolylineSegment> segments;
};

// Three segments of 10 along z: waypoints 0, 10, 20, 30 forwards.
TestPath Straight() {
  return TestPath({XQVector3(0, 0, 0), XQVector3(0, 0, 10), XQVector3(0, 0, 20), XQVector3(0, 0, 30)});
}

// Runs updates of `dt` until the router is idle (at most `most`); the end
// points aimed at, each once, in order.
std::vector<XQVector3> Targets(XQSimpleRouter& router, float dt, int most = 200) {
  std::vector<XQVector3> targets;
  // The limit ends the loop if a route never becomes idle, so the test fails on its checks and
  // does not hang.
  for (int i = 0; i < most && router.m_routingType != XQ_ROUTE_IDLE; ++i) {
    // Compares with the last entry only, so a point aimed at again later would be listed twice.
    // The target is noted before the update, while it is still the one being walked to.
    if (targets.empty() || !(targets.back() == router.m_routeEndPoint))
      targets.push_back(router.m_routeEndPoint);
    router.Update(dt);
  }
  return targets;
}

// Walks in updates of `dt` until the route turns the object (type 2) or ends,
// then turns in updates of 1/30 s; the end points walked to.
std::vector<XQVector3> WalkThenTurn(XQSimpleRouter& router, float dt) {
  std::vector<XQVector3> targets;
  // Stops at the turn because a turn reuses `m_routeEndPoint` for its direction, which would be
  // listed as if it were a point to walk to.
  for (int i = 0; i < 200 && router.m_routingType != XQ_ROUTE_IDLE && router.m_routingType != XQ_ROUTE_ROTATE;
       ++i) {
    if (targets.empty() || !(targets.back() == router.m_routeEndPoint))
      targets.push_back(router.m_routeEndPoint);
    router.Update(dt);
  }
  // Only runs the turn to its end; the list it returns holds no walking targets and is dropped.
  Targets(router, 1.0f / 30.0f);
  return targets;
}

TEST(XQSimpleRouterTest, MoveToFacesThePointAtItsOwnHeightAndStopsWithoutAStepWithinTheRadius) {
  XQObject object;
  object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);
  XQSimpleRouter router(&object);
  router.MoveTo(XQVector3(10, 5, 0), 2.0f, 0.5f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_MOVE_TO);
  // The square of the radius 0.5.
  EXPECT_EQ(router.m_minDistanceToTargetSquared, 0.25f);
  EXPECT_EQ(router.m_maxSpeed, 2.0f);

  router.Update(0.5f);
  EXPECT_NEAR(Heading(object), 90.0f, 1e-4f);
  EXPECT_EQ(object.GetLocalTransform().up, XQVector3(0, 1, 0));  // no tilt towards the higher point
  // Speed 2 for 0.5 s is one unit; the height stays 0 although the target is at 5.
  ExpectNear(object.GetLocalTransform().pos, XQVector3(1, 0, 0));
  // Counts the update already made above.
  int updates = 1;
  while (router.m_routingType != XQ_ROUTE_IDLE && updates < 50) {
    router.Update(0.5f);
    ++updates;
  }
  // Ten steps of 1; the eleventh update finds the point within the radius.
  EXPECT_EQ(updates, 11);
  ExpectNear(object.GetLocalTransform().pos, XQVector3(10, 0, 0));

  // Already there (horizontally): nothing starts, and the route before ends.
  router.MoveTo(XQVector3(20, 0, 0), 1.0f, 0.5f);
  // 0.3 off in x and in z gives 0.18, below 0.25, and the height of 9 plays no part. The walk to x
  // 20 started just before must end here.
  router.MoveTo(XQVector3(10.3f, 9, 0.3f), 1.0f, 0.5f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  // The position is recorded even if no walk starts.
  EXPECT_EQ(router.m_positionLastUpdate, object.GetLocalTransform().pos);
}

TEST(XQSimpleRouterTest, FacingTurnsTheShorterWayAndEndsOnTheHeading) {
  const struct {
    float face;
    float direction;  // the turn's sign
  } cases[] = {{90.0f, 1.0f}, {-90.0f, -1.0f}, {170.0f, 1.0f}, {-170.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    XQObject object;
    // The identity looks along +z, heading 0, so the sign of `face` is also the shorter way round.
    object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);
    XQSimpleRouter router(&object);
    router.MoveToFacing(XQVector3(0.1f, 0, 0), 1.0f, 0.5f, c.face);  // within the radius: turns at once
    EXPECT_EQ(router.m_routingType, XQ_ROUTE_ROTATE);
    // For a turn about axis 1 the y of the end point holds the direction: for 170 the choice is
    // 170 one way against 190 the other, hence 1.
    EXPECT_EQ(router.m_routeEndPoint.y, c.direction);
    // The turn's speed replaces the walking speed of 1 given to `MoveToFacing`.
    EXPECT_EQ(router.m_maxSpeed, 650.0f);
    EXPECT_EQ(router.m_acceleration, 2000.0f);
    EXPECT_EQ(router.m_rotationAxis, XQ_ROUTE_AXIS_1);
    Targets(router, 1.0f / 30.0f);
    EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
    EXPECT_NEAR(Heading(object), c.face, 1e-3f);
  }

  // Walks first, then turns.
  XQObject object;
  object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);
  XQSimpleRouter router(&object);
  // Two steps of 1.5 reach z 3, and the third update finds the point within the radius and starts
  // the turn.
  router.MoveToFacing(XQVector3(0, 0, 3), 1.5f, 0.1f, -90.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_MOVE_TO_FACING);
  EXPECT_EQ(WalkThenTurn(router, 1.0f), std::vector<XQVector3>{XQVector3(0, 0, 3)});
  ExpectNear(object.GetLocalTransform().pos, XQVector3(0, 0, 3));
  EXPECT_NEAR(Heading(object), -90.0f, 1e-3f);
}

TEST(XQSimpleRouterTest, NearestSearchesStartFromTheWaypointBeyondTheNearestPoint) {
  // At z 21 the squared distances are 441 and 121 to the starts at 0 and 10, and 81 to the end at
  // 30, so the end wins. At z 400 even the end is 136900 away, beyond the limit of 100000, and the
  // forward walk falls back to waypoint 0.
  const TestPath path = Straight();
  const struct {
    bool backwards;
    XQVector3 position;
    std::int32_t segment;
    XQVector3 end;
  } cases[] = {
      // Forwards the candidates are the starts of all segments but the last,
      // and the path's end.
      {false, XQVector3(0, 0, 29), 3, XQVector3(0, 0, 30)},  // nearer the end: straight there
      {false, XQVector3(0, 0, 21), 3, XQVector3(0, 0, 30)},  // the last segment's start is no candidate
      {false, XQVector3(1, 0, 11), 2, XQVector3(0, 0, 20)},
      {false, XQVector3(0, 0, -5), 1, XQVector3(0, 0, 10)},
      {false, XQVector3(0, 0, 400), 0, XQVector3(0, 0, 0)},  // nothing within reach: the first waypoint
      // Backwards the ends of all segments but the first, and the path's start.
      {true, XQVector3(0, 0, 29), 1, XQVector3(0, 0, 20)},
      {true, XQVector3(0, 0, 19), 0, XQVector3(0, 0, 10)},
      {true, XQVector3(0, 0, 1), 0, XQVector3(0, 0, 0)},  // the path's start is nearest
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.backwards << " " << c.position.z);
    XQObject object;
    object.SetLocalTransform(At(c.position), 0);
    XQSimpleRouter router(&object);
    if (c.backwards) {
      router.FollowPathBackwardsFromNearest("PATH_walk", path.Get(), 2.0f, 0.5f);
    } else {
      router.FollowPathFromNearest("PATH_walk", path.Get(), 2.0f, 0.5f);
      // Checked forwards only, since a backward start leaves the count as it was.
      EXPECT_EQ(router.m_numberOfSegments, 3);
    }
    EXPECT_EQ(router.m_routingType, c.backwards ? XQ_ROUTE_PATH_BACKWARDS : XQ_ROUTE_PATH_FORWARDS);
    EXPECT_EQ(router.m_currentSegment, c.segment);
    EXPECT_EQ(router.m_routeEndPoint, c.end);
    EXPECT_STREQ(router.m_routePathName, "PATH_walk");
  }
}

TEST(XQSimpleRouterTest, PathWalksVisitTheWaypointsInTurnAndEndAtTheLast) {
  const TestPath path = Straight();
  XQObject object;
  object.SetLocalTransform(At(XQVector3(1, 0, 11)), 0);
  XQSimpleRouter router(&object);
  router.FollowPathFromNearest("PATH_walk", path.Get(), 2.0f, 0.5f);
  // The walk begins between 10 and 20, so the point at 10 behind it is not visited.
  EXPECT_EQ(Targets(router, 0.5f), (std::vector<XQVector3>{XQVector3(0, 0, 20), XQVector3(0, 0, 30)}));
  // One past waypoint 3, the path's end; going above the segment count is what ends a forward
  // route.
  EXPECT_EQ(router.m_currentSegment, 4);
  // The route stops anywhere inside the arrival radius, so the position is only roughly the end
  // point.
  EXPECT_NEAR(object.GetLocalTransform().pos.z, 30.0f, 1.0f);

  object.SetLocalTransform(At(XQVector3(0, 0, 29)), 0);
  // The same router is used again, so this also covers a new route replacing a finished one.
  router.FollowPathBackwardsFromNearest("PATH_walk", path.Get(), 2.0f, 0.5f);
  // Backward waypoint 0 is the path's start.
  EXPECT_EQ(Targets(router, 0.5f), (std::vector<XQVector3>{XQVector3(0, 0, 20), XQVector3(0, 0, 0)}));
  // A backward route ends by counting below waypoint 0.
  EXPECT_EQ(router.m_currentSegment, -1);
  EXPECT_NEAR(object.GetLocalTransform().pos.z, 0.0f, 1.0f);
}

TEST(XQSimpleRouterTest, FromSegmentWalksOnToTheFinalPointAndFacesItsHeading) {
  const TestPath path = Straight();
  const XQVector3 final(5, 0, 30);
  XQObject object;
  object.SetLocalTransform(At(XQVector3(0, 0, 8)), 0);
  XQSimpleRouter router(&object);
  // Waypoint 1 is the start of segment 1 at z 10, whichever point is nearest to the object.
  router.FollowPathFromSegment("PATH_walk", path.Get(), final, 1, 2.0f, 0.5f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_PATH_FROM_SEGMENT);
  EXPECT_EQ(router.m_routeAltSavedEndPoint, final);
  // Kept next to the targets to show which route type walks each leg; `Targets` does not record
  // types, hence the separate loop.
  std::vector<XQRouteType> types;
  std::vector<XQVector3> targets;
  for (int i = 0; i < 100 && router.m_routingType != XQ_ROUTE_IDLE; ++i) {
    if (targets.empty() || !(targets.back() == router.m_routeEndPoint)) {
      targets.push_back(router.m_routeEndPoint);
      types.push_back(router.m_routingType);
    }
    router.Update(0.5f);
  }
  EXPECT_EQ(targets,
            (std::vector<XQVector3>{XQVector3(0, 0, 10), XQVector3(0, 0, 20), XQVector3(0, 0, 30), final}));
  // Past the path's end the route turns into a plain walk to the saved final point.
  EXPECT_EQ(types.back(), XQ_ROUTE_MOVE_TO);
  ExpectNear(object.GetLocalTransform().pos, final, 0.5f);

  // With a heading: the same walk, then the turn.
  object.SetLocalTransform(At(XQVector3(0, 0, 8)), 0);
  router.FollowPathFromSegmentFacing("PATH_walk", path.Get(), final, 1, 2.0f, 0.5f, 180.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_PATH_FROM_SEGMENT_FACING);
  // Only the last target is compared here, as the legs before it were checked above.
  EXPECT_EQ(WalkThenTurn(router, 0.5f).back(), final);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  // 180 and -180 are the same heading, and rounding decides which one `Heading` gives.
  EXPECT_NEAR(std::fabs(Heading(object)), 180.0f, 1e-3f);

  // Segment n is the path's end.
  router.FollowPathFromSegment("PATH_walk", path.Get(), final, 3, 2.0f, 0.5f);
  // With n = 3 the last valid start is 3, which is not the index of a segment but the end of
  // segment 2.
  EXPECT_EQ(router.m_currentSegment, 3);
  EXPECT_EQ(router.m_routeEndPoint, XQVector3(0, 0, 30));
}

TEST(XQSimpleRouterTest, PathRoutesThatCannotStartLeaveTheRouterIdleWithOneDebugLine) {
  TestPlatform headless;
  // Makes the test platform current for this scope, so that the router's debug lines land in
  // `output`.
  platform::CurrentPlatformScope scope(headless);
  auto& output = static_cast<TestDebugOutput&>(headless.debugOutput());
  const TestPath path = Straight();
  // No corners, so no segments.
  const TestPath none({});
  const XQVector3 final(0, 0, 0);
  const struct {
    const char* what;
    std::function<void(XQSimpleRouter&)> start;
  } cases[] = {
      {"forwards, no segments",
       [&](XQSimpleRouter& r) { r.FollowPathFromNearest("PATH_a", none.Get(), 1, 1); }},
      {"backwards, no segments",
       [&](XQSimpleRouter& r) { r.FollowPathBackwardsFromNearest("PATH_a", none.Get(), 1, 1); }},
      {"backwards, nothing in reach",
       [&](XQSimpleRouter& r) {
         // The nearest candidate at z 30 is 970 away, 940900 squared. A forward start from here
         // would fall back to waypoint 0; only the backward one is refused.
         r.GetRoutingObject()->SetLocalTransform(At(XQVector3(0, 0, 1000)), 0);
         r.FollowPathBackwardsFromNearest("PATH_a", path.Get(), 1, 1);
       }},
      {"segment, no segments",
       [&](XQSimpleRouter& r) { r.FollowPathFromSegment("PATH_a", none.Get(), final, 0, 1, 1); }},
      {"segment -1",
       [&](XQSimpleRouter& r) { r.FollowPathFromSegment("PATH_a", path.Get(), final, -1, 1, 1); }},
      {"segment n + 1",
       [&](XQSimpleRouter& r) { r.FollowPathFromSegmentFacing("PATH_a", path.Get(), final, 4, 1, 1, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XQObject object;
    object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);
    XQSimpleRouter router(&object);
    // Gives the router a route that is under way, so the idle check below shows that a refused
    // start also ends the walk before it.
    router.MoveTo(XQVector3(50, 0, 0), 1.0f, 0.5f);
    // Leaves only the text written by the refused start to be counted.
    output.Clear();
    c.start(router);
    EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
    const std::string text = output.text();
    EXPECT_NE(text.find("\"PATH_a\""), std::string::npos) << text;
    // One line end means one line, however the text is worded.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const XQVector3 before = object.GetLocalTransform().pos;
    // An idle router must not move the object, not even towards the target of the earlier walk.
    router.Update(0.5f);
    EXPECT_EQ(object.GetLocalTransform().pos, before);
  }
}

TEST(XQSimpleRouterTest, MoveUntilDistanceFromWalksStraightAheadUntilFarEnough) {
  XQObject object;
  XQMatrix4 facingX;
  // A quarter turn about Y, after which the object looks along +x.
  facingX.SetRotationY(std::numbers::pi_v<float> / 2.0f);
  object.SetLocalTransform(facingX, 0);
  XQSimpleRouter router(&object);
  // The point lies 7 higher, which must not count towards the distance.
  router.MoveUntilDistanceFrom(XQVector3(0, 7, 0), 1.0f, 2.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_MOVE_AWAY);
  EXPECT_EQ(router.m_distanceToRouteSquared, 4.0f);
  Targets(router, 0.5f);
  // At 2 it is not yet farther than 2; the next step takes it to 2.5.
  ExpectNear(object.GetLocalTransform().pos, XQVector3(2.5f, 0, 0));
  // This route keeps the object's orientation and does not turn it to or from the point.
  EXPECT_EQ(object.GetLocalTransform().at, facingX.at);

  router.MoveUntilDistanceFrom(XQVector3(0, 0, 0), 1.0f, 0.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
}

TEST(XQSimpleRouterTest, PathNamesKeepTheirFirst255Characters) {
  XQObject object;
  XQSimpleRouter router(&object);
  const TestPath path = Straight();
  // 305 characters, 50 more than the router keeps.
  const std::string name = "PATH_" + std::string(300, 'n');
  router.FollowPathFromNearest(name.c_str(), path.Get(), 1, 1);
  EXPECT_EQ(std::string(router.m_routePathName), name.substr(0, 255));
}

TEST(XQSimpleRouterTest, ChecksThatReturnSkipTheStep) {
  XQObject object;
  XQSimpleRouter router(&object);
  // The reporter returns, so the null check after the assert is what keeps the router from using
  // the pointer.
  EXPECT_EQ(ReportsOf([&] { router.FollowObject(nullptr, 1.0f, 1.0f); }),
            std::vector<std::string>{"Assert failure: (objectToFollow)"});
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);

  // A router without an object. The walking update returns quietly in that case, so the single
  // report expected comes from the other calls.
  EXPECT_EQ(ReportsOf([] {
              XQSimpleRouter lost(nullptr);
              lost.MoveTo(XQVector3(5, 0, 0), 1.0f, 0.1f);
              lost.Update(0.5f);
              lost.RotateTo(90.0f, false, 10.0f, 0.0f, XQ_ROUTE_AXIS_1);
              lost.Update(0.5f);
            }),
            std::vector<std::string>{"Assert failure: (m_routingObject)"});
}

TEST(XQSimpleRouterTest, APlacedObjectGetsAFreshRouterWithEachModelAndStepsItInItsUpdate) {
  XQObjectForSetsRW object;
  FakeModel model(false);
  object.SetModel(&model);
  // The cast shows that a placed object gets this kind of router and not just the plain one.
  auto* router = dynamic_cast<XQSimpleRouter*>(object.m_router);
  ASSERT_NE(router, nullptr);
  EXPECT_EQ(router->GetRoutingObject(), &object);
  router->MoveTo(XQVector3(0, 0, 10), 2.0f, 0.5f);
  // The router is stepped through the object's own update: speed 2 for 0.5 s moves it 1 along z.
  object.Update(0.5f);
  ExpectNear(object.GetLocalTransform().pos, XQVector3(0, 0, 1));

  object.SetModel(&model);
  // Reads `m_router` again, because setting a model replaces the router and the pointer taken
  // above is stale.
  EXPECT_EQ(object.m_router->m_routingType, XQ_ROUTE_IDLE);
  object.RemoveModel();
  EXPECT_EQ(object.m_router, nullptr);
  // An object without a router must still accept an update.
  object.Update(0.5f);
}

// A set "hall" with path "PATH_walk" (three segments of 10 along z) and the
// positioned objects walker (10) and target (11).
class XQSimpleRouterInSetTest : public ::testing::Test {
 protected:
  XQSimpleRouterInSetTest() {
    SetImageBuilder hall = SetImageBuilder::Minimal();
    // The list holds x, y, z triples: four points make three segments.
    hall.paths = {{"PATH_walk", 0, {0, 0, 0, 0, 0, 10, 0, 0, 20, 0, 0, 30}}};
    w.manager.sets["sets/hall"] = hall.Build();
    w.Load({{"walker", XQ_LFCFS_TYPE_WITH_POSITION, PositionedObjectVariables()},
            {"target", XQ_LFCFS_TYPE_WITH_POSITION, PositionedObjectVariables()}},
           {{"hall", {"walker", "target"}}});
    // Path lookup works on the current set, so `Walk` and the load callback need this change
    // first.
    w.core.ChangeSet("hall");
  }

  XQObject& Graphic(std::uint32_t id) { return *w.Object(id).GetGraphicsObject(); }
  XQPolyline Walk() {
    const std::int32_t index = w.core.FindPath("PATH_walk");
    return w.core.GetCurrentSet()->Path(static_cast<std::uint32_t>(index));
  }
  // The record of the router, saved.
  Bytes Record(XQSimpleRouter& router) {
    // Saves through the same list the router uses and takes out the raw bytes of its chunk.
    XQSaveGame save(20);
    const std::uint32_t number = Save(save, router.GetSaveItems(), &router, XQRouter::GetSaveId());
    XQSaveGameImage image(save);
    return Data(image, number);
  }
  // Loads the record into the router; the list's result.
  int LoadRecord(const Bytes& record, XQSimpleRouter& router) {
    XQSaveGame save(20);
    // Wraps raw bytes in a chunk, so that records no router would write can be loaded as well.
    XQSaveGameChunkWriter chunk(XQRouter::GetSaveId(), 0);
    chunk.GetDataBuffer().Assign(record.data(), static_cast<std::uint32_t>(record.size()));
    const std::uint32_t number = save.AddChunk(chunk);
    XQSaveGameImage image(save);
    return Load(image, router.GetSaveItems(), &router, XQRouter::GetSaveId(), number);
  }

  // Declared before `w`, so it is in place while the world is built and a fatal error during setup
  // throws.
  ScopedThrowingFatalReporter reporter;
  SetsWorld w;
};

TEST_F(XQSimpleRouterInSetTest, FollowingAMovingObjectReAimsInEveryUpdate) {
  Graphic(10).SetLocalTransform(XQMatrix4::GetIdentity(), 0);
  Graphic(11).SetLocalTransform(At(XQVector3(10, 3, 0)), 0);
  XQSimpleRouter router(&Graphic(10));
  router.FollowObject(&w.Object(11), 2.0f, 1.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_FOLLOW_OBJECT);
  EXPECT_EQ(router.m_routeEndPoint, XQVector3(10, 3, 0));
  router.Update(0.5f);
  // The target is 3 higher, but the step is level and the full unit goes along x.
  ExpectNear(Graphic(10).GetLocalTransform().pos, XQVector3(1, 0, 0));

  // Moved to straight ahead along z from the follower, so the next step must change direction
  // completely.
  Graphic(11).SetLocalTransform(At(XQVector3(1, 0, 10)), 0);
  router.Update(0.5f);
  EXPECT_EQ(router.m_routeEndPoint, XQVector3(1, 0, 10));
  ExpectNear(Graphic(10).GetLocalTransform().pos, XQVector3(1, 0, 1));

  // Within the radius: the route ends without a step.
  Graphic(11).SetLocalTransform(At(XQVector3(1, 0, 1.5f)), 0);
  router.Update(0.5f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  ExpectNear(Graphic(10).GetLocalTransform().pos, XQVector3(1, 0, 1));
  // A start from within the radius does not begin a route.
  router.FollowObject(&w.Object(11), 2.0f, 1.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
}

TEST_F(XQSimpleRouterInSetTest, RecordFollowsThePlainRoutersAndComesBackWithItsPathAndObject) {
  XQSimpleRouter router(&Graphic(10));
  // The router's own items start at byte 200 and take 4 + 4 + 256 + 12 + 4 + 4 + 4 + 4 = 292
  // bytes, 492 in all.
  EXPECT_EQ(router.GetSaveItems().TotalBytes(), 492u);
  EXPECT_EQ(router.GetSaveItems().GetParent(), &router.XQRouter::GetSaveItems());

  Graphic(10).SetLocalTransform(At(XQVector3(1, 0, 11)), 0);
  router.FollowPathFromSegmentFacing("PATH_walk", Walk(), XQVector3(5, 0, 30), 2, 2.0f, 0.5f, 45.0f);
  // This route uses neither the followed object nor the distance; both are set by hand so that
  // their places in the record hold values that can be told apart.
  router.m_objectFollowing = &w.Object(11);
  router.m_distanceToRouteSquared = 6.0f;
  const Bytes record = Record(router);
  ASSERT_EQ(record.size(), 492u);
  // The routing type comes first, here 10 for the facing route from a segment.
  EXPECT_EQ(U32At(record, 0), 10u);
  EXPECT_EQ(U32At(record, 200), 2u);
  EXPECT_EQ(U32At(record, 204), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.data() + 208)), "PATH_walk");
  // The position takes 12 bytes from 464 on: x at 464 and z at 472.
  EXPECT_EQ(FloatAt(record, 464), 1.0f);  // where the route started
  EXPECT_EQ(FloatAt(record, 472), 11.0f);
  EXPECT_EQ(FloatAt(record, 476), 6.0f);
  // The square of the radius 0.5.
  EXPECT_EQ(FloatAt(record, 480), 0.25f);
  EXPECT_EQ(U32At(record, 484), 11u);  // the followed object's id
  EXPECT_EQ(FloatAt(record, 488), 45.0f);

  XQSimpleRouter loaded(&Graphic(10));
  ASSERT_EQ(LoadRecord(record, loaded), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_routingType, XQ_ROUTE_PATH_FROM_SEGMENT_FACING);
  EXPECT_EQ(loaded.m_objectFollowing, &w.Object(11));
  // The same address shows that the path was found again in the set and not rebuilt from the
  // record.
  EXPECT_EQ(loaded.GetPath().segments.data(), Walk().segments.data());
  EXPECT_EQ(loaded.m_faceDegrees, 45.0f);
  // The loaded route goes on along the path.
  EXPECT_EQ(WalkThenTurn(loaded, 0.5f),
            (std::vector<XQVector3>{XQVector3(0, 0, 20), XQVector3(0, 0, 30), XQVector3(5, 0, 30)}));
  EXPECT_EQ(loaded.m_routingType, XQ_ROUTE_IDLE);
  EXPECT_NEAR(Heading(Graphic(10)), 45.0f, 1e-3f);
}

TEST_F(XQSimpleRouterInSetTest, RecordsThatDoNotFitAreRefusedAndLeaveTheRouterIdle) {
  Graphic(10).SetLocalTransform(At(XQVector3(1, 0, 11)), 0);
  XQSimpleRouter router(&Graphic(10));
  router.FollowPathFromNearest("PATH_walk", Walk(), 2.0f, 0.5f);
  // A forward route at waypoint 2 of 3 segments. Each case changes a copy of it, so what is
  // refused depends on the changed bytes alone.
  const Bytes valid = Record(router);
  auto with = [&](const std::function<void(Bytes&)>& change) {
    Bytes record = valid;
    change(record);
    return record;
  };
  // Offsets used below: 0 routing type, 60 rotation axis, 200 current segment, 204 segment count,
  // 208 to 463 the name.
  auto put = [](Bytes& r, std::size_t at, std::uint32_t v) { SetImageBuilder::PutU32(r, at, v); };
  const std::string missing = "Failed to find router path \"PATH_gone\" after loading game.";
  const struct {
    const char* what;
    Bytes record;
    int result;
    std::vector<std::string> reports;
  } cases[] = {
      {"as saved", valid, XQSaveItems::kLoadOk, {}},
      {"name without terminator",
       with([](Bytes& r) { std::fill(r.begin() + 208, r.begin() + 464, 'x'); }),
       2,
       {}},
      {"rotation axis 3", with([&](Bytes& r) { put(r, 60, 3); }), 2, {}},
      {"routing type 11", with([&](Bytes& r) { put(r, 0, 11); }), 2, {}},
      {"path route without a name", with([](Bytes& r) { r[208] = 0; }), 2, {}},
      {"unknown path", with([](Bytes& r) { std::memcpy(r.data() + 213, "gone", 5); }), 2, {missing}},
      {"forward waypoint 4 of 3 segments", with([&](Bytes& r) { put(r, 200, 4); }), 2, {}},
      {"forward waypoint -1", with([&](Bytes& r) { put(r, 200, 0xFFFFFFFFu); }), 2, {}},
      {"forward waypoint 3", with([&](Bytes& r) { put(r, 200, 3); }), XQSaveItems::kLoadOk, {}},
      {"segment count above the path's",
       with([&](Bytes& r) {
         // Type 6 with a count of 4 on a path of 3 segments; the route could run past the last
         // waypoint.
         put(r, 0, 6);
         put(r, 204, 4);
       }),
       2,
       {}},
      {"backward waypoint 3 of 3 segments",
       with([&](Bytes& r) {
         // Waypoint 3 is the path's end forwards, but backwards the highest one is 2.
         put(r, 0, 5);
         put(r, 200, 3);
       }),
       2,
       {}},
      {"backward waypoint 2",
       with([&](Bytes& r) {
         put(r, 0, 5);
         put(r, 200, 2);
       }),
       XQSaveItems::kLoadOk,
       {}},
      {"following nothing", with([&](Bytes& r) { put(r, 0, 8); }), 2, {}},
      {"idle with an unknown path",
       with([&](Bytes& r) {
         put(r, 0, 0);
         // Byte 213 is just after the five characters of "PATH_"; the five bytes written replace
         // "walk" and its terminator. An idle router does not look the name up, so nothing is
         // reported.
         std::memcpy(r.data() + 213, "gone", 5);
       }),
       XQSaveItems::kLoadOk,
       {}},
      {"walk without a path",
       with([&](Bytes& r) {
         // A walk to a point needs no path, so an empty name is accepted.
         put(r, 0, 3);
         r[208] = 0;
       }),
       XQSaveItems::kLoadOk,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    XQSimpleRouter loaded(&Graphic(10));
    // Stays -1 if loading never gives a result, which no case expects.
    int result = -1;
    // Swaps the throwing reporter for the returning one, so a load with an unknown path runs on to
    // the refusal.
    EXPECT_EQ(ReportsOf([&] { result = LoadRecord(c.record, loaded); }), c.reports);
    EXPECT_EQ(result, c.result);
    if (result != XQSaveItems::kLoadOk) {
      // Refusal must also drop the path, not only stop the route.
      EXPECT_EQ(loaded.m_routingType, XQ_ROUTE_IDLE);
      EXPECT_TRUE(loaded.GetPath().segments.empty());
    }
  }
  // The same unknown path under the throwing reporter, which must give the full fatal text. The
  // index 5 depends on the order of the cases above.
  EXPECT_EQ(QyFatalTextOf([&] {
              XQSimpleRouter loaded(&Graphic(10));
              LoadRecord(cases[5].record, loaded);
            }),
            missing);
}

}  // namespace
