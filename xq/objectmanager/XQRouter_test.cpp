/*
 * Checks the router's saved record and its straight moves and turns. The save tests fill a router,
 * write it as a chunk and read the bytes or load them into another router. The route tests start a
 * route with SetTarget or RotateTo, call Update with a fixed time step until the router is idle,
 * and compare the object's transform with values worked out by hand. XQRouter has pure virtual
 * methods, so a simple router stands in for it. The router points to an object it does not own, so
 * each test declares the object first.
 */
#include "xq/objectmanager/XQRouter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQRouterTestHelpers.h"
#include "xq/objectmanager/XQSimpleRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItemsT.h"

namespace {

using namespace savedrecords;

// Gives neighbouring fields different values, so that two swapped entries in the saved list show
// up at the wrong offset. The values suit saving, not running: the minimum speed of 11 is above
// the maximum of 10.
void Fill(XQRouter& r) {
  r.m_routingType = XQ_ROUTE_ROTATE;
  r.m_routeStartPoint = XQVector3(1, 2, 3);
  r.m_routeEndPoint = XQVector3(4, 5, 6);
  r.m_routeAltSavedEndPoint = XQVector3(7, 8, 9);
  r.m_maxSpeed = 10;
  r.m_minSpeed = 11;
  r.m_acceleration = 12;
  r.m_speed = 13;
  r.m_brakingZone = 14;
  r.m_rotationAxis = XQ_ROUTE_AXIS_2;
  // The elements count up from the given number: the checks expect 100 in the first and 115 in the
  // sixteenth.
  r.m_origLocalMtx = Numbered(100);
  r.m_invOrigLocalMtx = Numbered(200);
  r.m_routeLen = 15;
  r.m_brakingZoneFixed = 1;
}

// The plain router's list over a simple router (the plain router has routes
// it leaves to the classes that extend it).
struct PlainRecord {
  // Must stay declared before the router, whose initialiser takes its address: members are built
  // in the order of declaration and destroyed in reverse.
  XQObject object;
  XQSimpleRouter router{&object};
  // The qualified name switches off virtual dispatch. A plain call would go to an override in the
  // simple router, whose list may hold more than the 200 bytes checked here.
  XQSaveItems& Items() { return router.XQRouter::GetSaveItems(); }
  XQRouter* Object() { return &router; }
};

TEST(XQRouterSaveTest, RecordIsTwoHundredBytesInListOrder) {
  PlainRecord record;
  Fill(record.router);
  EXPECT_EQ(record.Items().TotalBytes(), 200u);
  EXPECT_EQ(record.Items().GetParent(), nullptr);

  XQSaveGame save(20);
  const std::uint32_t number = Save(save, record.Items(), record.Object(), XQRouter::GetSaveId());
  XQSaveGameImage image(save);
  const Bytes data = Data(image, number);
  // Stops the test on a short record, because the reads below go up to the last byte.
  ASSERT_EQ(data.size(), 200u);
  // The offsets follow from the list order: the type takes 4 bytes, three points of 12 bytes start
  // at 4, 16 and 28, five floats start at 40, the axis is at 60, the two matrices of 64 bytes
  // start at 64 and 128, and the length and the flag fill 192 to 199.
  EXPECT_EQ(U32At(data, 0), 2u);
  EXPECT_EQ(FloatAt(data, 4), 1.0f);
  EXPECT_EQ(FloatAt(data, 28), 7.0f);
  EXPECT_EQ(FloatAt(data, 40), 10.0f);
  EXPECT_EQ(FloatAt(data, 48), 12.0f);  // the acceleration follows the minimum speed
  EXPECT_EQ(FloatAt(data, 56), 14.0f);
  EXPECT_EQ(U32At(data, 60), 2u);
  EXPECT_EQ(FloatAt(data, 64), 100.0f);
  EXPECT_EQ(FloatAt(data, 64 + 60), 115.0f);
  EXPECT_EQ(FloatAt(data, 128), 200.0f);
  EXPECT_EQ(FloatAt(data, 192), 15.0f);  // route length and flag come last
  EXPECT_EQ(U32At(data, 196), 1u);
}

TEST(XQRouterSaveTest, RoundTripIntoFreshRouter) {
  PlainRecord record;
  Fill(record.router);
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, record.Items(), record.Object(), XQRouter::GetSaveId());
  XQSaveGameImage image(save);

  // A new router starts idle with zero values and axis 0, so the values checked below can come
  // only from the chunk.
  PlainRecord loaded;
  ASSERT_EQ(Load(image, loaded.Items(), loaded.Object(), XQRouter::GetSaveId(), number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.router.m_routingType, XQ_ROUTE_ROTATE);
  EXPECT_EQ(loaded.router.m_routeAltSavedEndPoint.z, 9.0f);
  EXPECT_EQ(loaded.router.m_rotationAxis, XQ_ROUTE_AXIS_2);
  EXPECT_EQ(loaded.router.m_invOrigLocalMtx.posw, 215.0f);
  EXPECT_EQ(loaded.router.m_routeLen, 15.0f);
  EXPECT_EQ(loaded.router.m_brakingZoneFixed, 1u);
}

TEST(XQRouterSaveTest, ChunkOfOtherSizeIsRefused) {
  PlainRecord record;
  XQSaveGame save(20);
  XQSaveGameChunkWriter shortChunk("ROUTER__", 0);
  // 196 bytes are 4 short of the record, as if the flag at its end were left out.
  shortChunk.GetDataBuffer().Assign(std::vector<std::uint8_t>(196, 0).data(), 196);
  save.AddChunk(shortChunk);
  XQSaveGameImage image(save);
  EXPECT_EQ(Load(image, record.Items(), record.Object(), "ROUTER__", 1), XQSaveItems::kLoadSizeMismatch);
  // Just one chunk was added, so number 2 finds none. This result differs from the one for a wrong
  // size.
  EXPECT_EQ(Load(image, record.Items(), record.Object(), "ROUTER__", 2), XQSaveItems::kLoadNoChunk);
}

}  // namespace

namespace {

// Runs updates of `dt` until the router is idle (at most `most`); the
// positions and speeds after each.
struct Steps {
  std::vector<XQVector3> positions;
  std::vector<float> speeds;
};
// The limit turns a route that does not end into a failed check instead of a hang. Update changes
// the speed before it moves the object, so speeds[i] is the speed that led to positions[i]. A
// router that is already idle gives empty lists.
Steps RunRoute(XQRouter& router, const XQObject& object, float dt, int most = 100) {
  Steps run;
  for (int i = 0; i < most && router.m_routingType != XQ_ROUTE_IDLE; ++i) {
    router.Update(dt);
    run.positions.push_back(object.GetLocalTransform().pos);
    run.speeds.push_back(router.m_speed);
  }
  return run;
}

TEST(XQRouterTest, ConstructionWithoutAnObjectIsReported) {
  ScopedThrowingFatalReporter reporter;
  // The assert is in the base class constructor, so building a simple router is enough to trigger
  // it.
  EXPECT_EQ(QyFatalTextOf([] { XQSimpleRouter router(nullptr); }), "Assert failure: (m_routingObject)");
}

TEST(XQRouterTest, SetTargetHeadsFromTheObjectsPosition) {
  XQObject object;
  object.SetLocalTransform(At(XQVector3(1.0f, 0.0f, 0.0f)), 0);
  XQSimpleRouter router(&object);
  // The way from (1,0,0) to (1,0,4) is 4 long along z. The minimum speed is 3 / 30 = 0.1.
  router.SetTarget(XQVector3(1.0f, 0.0f, 4.0f), 3.0f, 0.0f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_MOVE);
  EXPECT_FLOAT_EQ(router.m_routeLen, 4.0f);
  EXPECT_FLOAT_EQ(router.m_routeStartPoint.z, 1.0f);  // the unit direction
  EXPECT_FLOAT_EQ(router.m_speed, 3.0f);
  EXPECT_FLOAT_EQ(router.m_minSpeed, 0.1f);
  EXPECT_EQ(router.m_brakingZoneFixed, 1u);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 100000.0f);
  // No update ran in between, so the length is still 4. With an acceleration the speed starts at 0
  // and the braking zone at half the length, 2.
  router.SetTarget(XQVector3(1.0f, 0.0f, 4.0f), 3.0f, 2.0f);
  EXPECT_FLOAT_EQ(router.m_speed, 0.0f);
  EXPECT_EQ(router.m_brakingZoneFixed, 0u);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 2.0f);

  ScopedThrowingFatalReporter reporter;
  EXPECT_EQ(QyFatalTextOf([&] { router.SetTarget(XQVector3(0, 0, 0), 3.0f, -1.0f); }),
            "Assert failure: (acceleration >= 0.0f)");
}

TEST(XQRouterTest, MoveWithoutAccelerationRunsAtConstantSpeedAndStopsExactlyOnTheTarget) {
  XQObject object;
  XQSimpleRouter router(&object);
  // The target is about 5.009 from the origin. Steps of 2 * 0.5 = 1 leave 0.009 after the fifth,
  // so the sixth passes the target and is set back onto it.
  const XQVector3 target(3.0f, 0.3f, 4.0f);
  router.SetTarget(target, 2.0f, 0.0f);
  const Steps run = RunRoute(router, object, 0.5f);
  ASSERT_EQ(run.positions.size(), 6u);  // five steps of 1 and the one that passes the target
  for (std::size_t i = 0; i + 1 < run.positions.size(); ++i) {
    EXPECT_NEAR(run.positions[i].Length(), 1.0f * static_cast<float>(i + 1), 1e-4f) << i;
    EXPECT_EQ(run.speeds[i], 2.0f);
  }
  EXPECT_EQ(run.positions.back(), target);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);

  // A move of length 0 ends at once on its target.
  router.SetTarget(target, 2.0f, 1.0f);
  // The direction stays zero for a move of length 0, so the distance left along it is 0, which
  // already counts as arrived.
  router.Update(0.5f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  EXPECT_EQ(object.GetLocalTransform().pos, target);
}

TEST(XQRouterTest, MoveWithAccelerationBrakesOverTheDistanceItTookToReachFullSpeed) {
  XQObject object;
  XQSimpleRouter router(&object);
  // Each update adds 2 * 0.5 = 1 to the speed, so the first three cover 0.5 + 1 + 1.5 = 3 units.
  // The fourth reaches full speed with 17 left and changes the braking zone from 10 to 20 - 17 =
  // 3.
  router.SetTarget(XQVector3(0.0f, 0.0f, 20.0f), 4.0f, 2.0f);
  const Steps run = RunRoute(router, object, 0.5f);
  // Full speed after 3 units (speeds 1, 2, 3 over half seconds): braking
  // starts with less than 3 units left.
  EXPECT_EQ(run.speeds, (std::vector<float>{1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 3}));
  EXPECT_EQ(router.m_brakingZone, 3.0f);
  EXPECT_EQ(router.m_brakingZoneFixed, 1u);
  EXPECT_EQ(run.positions[2].z, 3.0f);
  // Exactly 3 units were left before this step. Braking needs less than that, so the step still
  // ran at full speed, and the speed drops to 3 in the next update.
  EXPECT_EQ(run.positions[10].z, 19.0f);
  EXPECT_EQ(run.positions.back(), XQVector3(0.0f, 0.0f, 20.0f));
}

TEST(XQRouterTest, BrakingNeverGoesBelowAThirtiethOfTheTopSpeed) {
  XQObject object;
  XQSimpleRouter router(&object);
  // The first update reaches speed 1.5 and moves 0.75. The 0.25 left is inside the zone of 0.5,
  // and braking by another 1.5 would stop the object short of its target. The minimum of 3 / 30 =
  // 0.1 keeps it moving.
  router.SetTarget(XQVector3(1.0f, 0.0f, 0.0f), 3.0f, 3.0f);
  const Steps run = RunRoute(router, object, 0.5f);
  // The rest goes in steps of 0.05, where rounding can add one more, so the count has only a lower
  // bound.
  ASSERT_GE(run.speeds.size(), 4u);
  EXPECT_EQ(run.speeds[0], 1.5f);
  for (std::size_t i = 1; i < run.speeds.size(); ++i) EXPECT_FLOAT_EQ(run.speeds[i], 0.1f) << i;
  EXPECT_EQ(run.positions.back(), XQVector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
}

TEST(XQRouterTest, RotateToTurnsTheAskedWayUnlessLessThanAHundredthOfADegreeAway) {
  XQObject object;
  object.SetLocalTransform(XQMatrix4::GetIdentity(), 0);  // heading 0 about y
  XQSimpleRouter router(&object);
  router.RotateTo(90.0f, false, 30.0f, 0.0f, XQ_ROUTE_AXIS_1);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_ROTATE);
  EXPECT_FLOAT_EQ(router.m_routeEndPoint.z, 90.0f);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 361.0f);
  // The object has not turned yet. Going from 0 to 90 the negative way takes 270 degrees, and half
  // of that is the braking zone.
  router.RotateTo(90.0f, true, 30.0f, 10.0f, XQ_ROUTE_AXIS_1);
  EXPECT_FLOAT_EQ(router.m_routeEndPoint.z, -270.0f);
  EXPECT_FLOAT_EQ(router.m_brakingZone, 135.0f);

  const struct {
    float angle;
    XQRouteType type;
  } cases[] = {
      {0.0f, XQ_ROUTE_IDLE}, {0.005f, XQ_ROUTE_IDLE}, {-0.009f, XQ_ROUTE_IDLE}, {0.02f, XQ_ROUTE_ROTATE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    // The running move makes the idle cases meaningful: a turn too small to start must still clear
    // the route before it.
    router.SetTarget(XQVector3(5, 0, 0), 1.0f, 0.0f);  // a route running: the turn replaces it
    router.RotateTo(c.angle, c.angle < 0.0f, 30.0f, 0.0f, XQ_ROUTE_AXIS_1);
    EXPECT_EQ(router.m_routingType, c.type);
  }
}

// Turns the object by `dt` steps until the router is idle (at most `most`);
// the angle about y after each.
std::vector<float> RunTurn(XQRouter& router, float dt, int most) {
  std::vector<float> angles;
  for (int i = 0; i < most && router.m_routingType != XQ_ROUTE_IDLE; ++i) {
    router.Update(dt);
    // The angle comes from atan2, so a positive turn that goes beyond 180 degrees continues from
    // -180 upwards.
    angles.push_back(router.GetCurrentAngle(XQ_ROUTE_AXIS_1));
  }
  return angles;
}

TEST(XQRouterTest, TurnStopsOnTheTargetWithTheStepThatReachesIt) {
  const struct {
    float target;
    bool negative;
    float sign;
  } cases[] = {{90.0f, false, 1.0f}, {-90.0f, true, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    XQObject object;
    object.SetLocalTransform(At(XQVector3(1, 2, 3)), 0);
    XQSimpleRouter router(&object);
    // The fourth step equals the angle left, give or take rounding. The router's margin of 0.01
    // degree lets that step end the turn, so no fifth tiny one follows.
    router.RotateTo(c.target, c.negative, 90.0f, 0.0f, XQ_ROUTE_AXIS_1);
    // Steps of 22.5 degrees; the fourth reaches the target and ends the turn.
    const std::vector<float> angles = RunTurn(router, 0.25f, 10);
    const float expected[] = {22.5f, 45.0f, 67.5f, 90.0f};
    ASSERT_EQ(angles.size(), 4u);
    for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.sign * expected[i], 1e-3f) << i;
    EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
    // A turn rebuilds the matrix from the reference orientation, which has no position, so the
    // object's own position has to be put back.
    EXPECT_EQ(object.GetLocalTransform().pos, XQVector3(1, 2, 3));
  }
}

TEST(XQRouterTest, TurnsOfNearlyAWholeCircleEnd) {
  // The angle still to turn stays below 360, so a turn of more than 357
  // degrees never wraps past its start amount by 3: it must end on reaching
  // the target all the same.
  const struct {
    float size;
    bool negative;
  } cases[] = {{358.0f, false}, {359.9f, false}, {358.0f, true}, {359.9f, true}, {95.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.negative ? " negative" : " positive"));
    XQObject object;
    XQSimpleRouter router(&object);
    // The target as an angle in (-180, 180].
    const float target = c.negative ? (c.size > 180.0f ? 360.0f - c.size : -c.size)
                                    : (c.size > 180.0f ? c.size - 360.0f : c.size);
    // A positive turn of 358 degrees from heading 0 ends at -2, and a negative one at 2.
    router.RotateTo(target, c.negative, 100.0f, 0.0f, XQ_ROUTE_AXIS_1);
    ASSERT_EQ(router.m_routingType, XQ_ROUTE_ROTATE);
    EXPECT_NEAR(std::fabs(router.m_routeEndPoint.z), c.size, 1e-3f);
    const std::vector<float> angles = RunTurn(router, 0.1f, 1000);
    EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
    // 10 degrees a step: the turn takes ceil(size / 10) steps and ends on the target.
    EXPECT_EQ(angles.size(), static_cast<std::size_t>(std::ceil(c.size / 10.0f - 1e-4f)));
    // For 359.9 the expected count is 36 steps. The small amount taken off before rounding up
    // keeps a float error from adding a step to a size that divides evenly.
    ASSERT_FALSE(angles.empty());
    EXPECT_NEAR(angles.back(), target, 1e-3f);
  }

  // A turn with braking also ends.
  XQObject object;
  XQSimpleRouter router(&object);
  // This is a turn of 358 degrees with a braking zone of 179 at first. Speed grows by 5 an update,
  // so the twentieth reaches 100 after 95 degrees, and 95 becomes the zone.
  router.RotateTo(-2.0f, false, 100.0f, 50.0f, XQ_ROUTE_AXIS_1);
  RunTurn(router, 0.1f, 10000);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  EXPECT_NEAR(router.GetCurrentAngle(XQ_ROUTE_AXIS_1), -2.0f, 1e-3f);

  // A whole turn from where the object faces does not start.
  XQObject still;
  XQSimpleRouter stillRouter(&still);
  // The directed difference leaves out whole circles, so what is left to turn is below the
  // smallest turn of 0.01 degree.
  stillRouter.RotateTo(360.0f, false, 100.0f, 0.0f, XQ_ROUTE_AXIS_1);
  EXPECT_EQ(stillRouter.m_routingType, XQ_ROUTE_IDLE);
}

TEST(XQRouterTest, TurnPastTheTargetByAnotherHandEndsOnTheTarget) {
  XQObject object;
  XQSimpleRouter router(&object);
  router.RotateTo(90.0f, false, 10.0f, 0.0f, XQ_ROUTE_AXIS_1);
  XQMatrix4 past = XQMatrix4::GetIdentity();
  past.RotateAboutAxis(XQVector3::UnitY, 95.0f);
  object.SetLocalTransform(past, 0);
  // From 95 degrees the positive way back to 90 is 355, more than the start amount of 90 plus the
  // margin of 3, so the turn counts as passed. The step of 1 degree could not have ended it.
  router.Update(0.1f);
  EXPECT_EQ(router.m_routingType, XQ_ROUTE_IDLE);
  EXPECT_NEAR(router.GetCurrentAngle(XQ_ROUTE_AXIS_1), 90.0f, 1e-3f);
}

TEST(XQRouterTest, AcceleratedTurnMirrorsItsBrakingZone) {
  XQObject object;
  XQSimpleRouter router(&object);
  // Half of the 90 degrees is the first braking zone. Each update of 0.25 seconds adds 45 to the
  // speed.
  router.RotateTo(90.0f, false, 90.0f, 180.0f, XQ_ROUTE_AXIS_1);
  EXPECT_EQ(router.m_brakingZone, 45.0f);
  router.Update(0.25f);
  EXPECT_EQ(router.m_speed, 45.0f);
  EXPECT_NEAR(router.GetCurrentAngle(XQ_ROUTE_AXIS_1), 11.25f, 1e-3f);
  router.Update(0.25f);
  // Full speed with 78.75 degrees left: 11.25 were used to get there.
  EXPECT_EQ(router.m_speed, 90.0f);
  EXPECT_NEAR(router.m_brakingZone, 11.25f, 1e-3f);
}

TEST(XQRouterTest, TurnsAboutEachAxisAreMeasuredFromTheReferenceOrientation) {
  XQMatrix4 reference;
  reference.SetRotationY(0.5f);
  // This position differs from the object's, so the checks below would notice if it were kept in
  // the reference or passed on to the object.
  reference.pos = XQVector3(7, 8, 9);
  for (const XQRouteRotateAxis axis : {XQ_ROUTE_AXIS_0, XQ_ROUTE_AXIS_1, XQ_ROUTE_AXIS_2}) {
    SCOPED_TRACE(static_cast<int>(axis));
    XQObject object;
    XQMatrix4 start = reference;
    start.pos = XQVector3(1, 2, 3);
    object.SetLocalTransform(start, 0);
    XQSimpleRouter router(&object);
    // Has to come before RotateTo, which measures the angle still to turn from this reference.
    router.SetOrigLocalMtx(reference);
    EXPECT_EQ(router.m_origLocalMtx.pos, XQVector3(0, 0, 0));
    XQMatrix4 product;
    router.m_origLocalMtx.Multiply(router.m_invOrigLocalMtx, product);
    EXPECT_NEAR(product.right.x, 1.0f, 1e-6f);
    EXPECT_NEAR(product.at.x, 0.0f, 1e-6f);
    // The object is oriented exactly as the reference, so its angle is 0 about each axis. Measured
    // from the identity, the angle about y would not be 0.
    EXPECT_NEAR(router.GetCurrentAngle(axis), 0.0f, 1e-4f);

    router.RotateTo(40.0f, false, 40.0f, 0.0f, axis);
    // Half a second at 40 degrees per second covers 20 of the 40 degrees, so the turn is still
    // running when it is measured.
    router.Update(0.5f);
    EXPECT_NEAR(router.GetCurrentAngle(axis), 20.0f, 1e-3f);
    EXPECT_EQ(object.GetLocalTransform().pos, XQVector3(1, 2, 3));
  }
}

TEST(XQRouterTest, UnhandledRoutingTypeIsFatalAndMovesNothing) {
  ScopedThrowingFatalReporter reporter;
  XQObject object;
  object.SetLocalTransform(At(XQVector3(1, 2, 3)), 0);
  XQSimpleRouter router(&object);
  // 11 is one above the last route type. The enum has a fixed underlying type, so it can hold this
  // value.
  router.m_routingType = static_cast<XQRouteType>(11);
  EXPECT_EQ(QyFatalTextOf([&] { router.Update(0.5f); }), "XQRouter::Update(): Unhandled routing type.");
  EXPECT_EQ(object.GetLocalTransform().pos, XQVector3(1, 2, 3));
}

}  // namespace
