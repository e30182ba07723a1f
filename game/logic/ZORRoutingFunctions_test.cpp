// The routing and movement script functions: router moves with their speed
// and routing flag, random offsets, numbered paths, turning on the spot,
// agile path-finding, following the player, the partner's roaming,
// stopping and speeds.

#include "game/logic/ZORRoutingFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/characters/ZORActorAgile.h"
#include "game/characters/ZORActorAgilePlayer.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRouterActor.h"
#include "game/logic/ZORLogicObject.h"
#include "game/logic/ZORLogicObjectActorPartner.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/LiveActorAnimator.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/RowParams.h"
#include "tests/support/SetImageBuilder.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQProcess.h"
#include "xq/logic/XQSyncChannels.h"
#include "xq/maths/XQMatrix4.h"

namespace {

// An actor router that records the routes it is given; a move ends at once
// (idle) when the object is already within the stop distance.
class RecordingRouter : public ZORRouterActor {
 public:
  explicit RecordingRouter(ZORActor* actor) : ZORRouterActor(actor) {}
  // Record sets the routing type to 3 first, and the distance test may then put it back to idle,
  // so the order of the two matters. Only x and z count; height is ignored. With the actor at x =
  // 0, a target at x = 0.5 and a stop distance of 1, 0.25 <= 1 and the router ends idle, while a
  // target at x = 5 leaves it moving.
  void MoveTo(const XQVector3& position, float speed, float minDistance) override {
    Record("MoveTo", position, speed, minDistance);
    const XQVector3 at = m_actor->GetLocalTransform().pos;
    const float dx = position.x - at.x;
    const float dz = position.z - at.z;
    if (dx * dx + dz * dz <= minDistance * minDistance) m_routingType = XQ_ROUTE_IDLE;
  }
  // No distance test is made here, so the router stays in motion even if the object already stands
  // far enough from the point.
  void MoveUntilDistanceFrom(const XQVector3& point, float speed, float distance) override {
    Record("MoveAway", point, speed, distance);
  }
  // The polyline is not looked at. The path's full name goes into the label and the position is
  // left at its default, so tests of this route can check the name, speed and distance only.
  void FollowPathFromNearest(const char* name, const XQPolyline& /*path*/, float speed,
                             float minDistance) override {
    Record(std::string("Follow ") + name, {}, speed, minDistance);
  }
  void FollowPathBackwardsFromNearest(const char* name, const XQPolyline& /*path*/, float speed,
                                      float minDistance) override {
    Record(std::string("Reverse ") + name, {}, speed, minDistance);
  }
  // The segment number becomes part of the label, as in "Segment PATH_crate_1 2", while the final
  // point is kept as the position. A test can thus check where the path is joined and where it
  // leads.
  void FollowPathFromSegment(const char* name, const XQPolyline& /*path*/, const XQVector3& finalPoint,
                             std::int32_t segment, float speed, float minDistance) override {
    Record(std::string("Segment ") + name + " " + std::to_string(segment), finalPoint, speed, minDistance);
  }
  // The facing angle is cut to whole degrees in the label, so 180.0 reads as "MoveToFacing 180".
  void MoveToFacing(const XQVector3& position, float speed, float minDistance, float faceDegrees) override {
    Record("MoveToFacing " + std::to_string(static_cast<int>(faceDegrees)), position, speed, minDistance);
  }
  void FollowPathFromSegmentFacing(const char* name, const XQPolyline& /*path*/, const XQVector3& finalPoint,
                                   std::int32_t segment, float speed, float minDistance,
                                   float faceDegrees) override {
    Record(std::string("SegmentFacing ") + name + " " + std::to_string(segment) + " " +
               std::to_string(static_cast<int>(faceDegrees)),
           finalPoint, speed, minDistance);
  }
  void FollowObject(XQLogicForChaptersForSetsObject* /*object*/, float speed, float minDistance) override {
    Record("FollowObject", {}, speed, minDistance);
  }
  // A turn has no position or distance, so it bypasses Record and adds to calls only. After a
  // turn, the same index no longer means the same route in calls and routes. The label holds
  // angle, negative flag, speed, acceleration and axis, as in "Rotate -90.0 1 650 2000 1".
  void RotateTo(float angle, bool negative, float speed, float acceleration,
                XQRouteRotateAxis axis) override {
    char text[96];
    std::snprintf(text, sizeof text, "Rotate %.1f %d %.0f %.0f %d", static_cast<double>(angle),
                  negative ? 1 : 0, static_cast<double>(speed), static_cast<double>(acceleration),
                  static_cast<int>(axis));
    calls.emplace_back(text);
    // Any type other than idle will do here, since the routing flag is expected to be set after a
    // turn; 2 also differs from the 3 that Record leaves for moves.
    m_routingType = XQRouteType(2);
  }

  struct Call {
    std::string what;
    XQVector3 position;
    float speed;
    float distance;
  };
  // The arguments of each move, in the order given. The labels are kept a second time in calls so
  // that a whole sequence can be compared with a plain list of strings.
  std::vector<Call> routes;
  std::vector<std::string> calls;

 private:
  // Shared by every move. It leaves the router in a non-idle state, as a real move under way
  // would, because the script functions' routing flag is expected to follow that state.
  void Record(const std::string& what, const XQVector3& position, float speed, float distance) {
    routes.push_back({what, position, speed, distance});
    calls.push_back(what);
    m_routingType = XQRouteType(3);
  }
};

std::string Walker() {
  return "\tS:\tloading_name_model = \"model\"\r\n\tI:\tscene_status = 0\r\n";
}

// Objects (ids 10..13): the player, a scripted character, a crate and the
// partner; a set with two tags and numbered paths.
class ZORRoutingFunctionsTest : public ::testing::Test {
 protected:
  ZORRoutingFunctionsTest() {
    // Id 10 is "hero", the first object block of the world. Rows that follow or steer the player
    // without naming it depend on this id.
    w.Core().SetPlayerProcessId(10);
    SetImageBuilder set = SetImageBuilder::Minimal();
    // The tags carry the full "LOCT_" names, while the tests pass only "door" or "far" to the
    // rows, which add the prefix themselves. The same holds for "PATH_walk" and "walk".
    set.tags = {{"LOCT_door", 4.0f, 0.0f, 0.0f}, {"LOCT_far", 10.0f, 0.0f, 0.0f}};
    set.paths = {{"PATH_crate_0"},  // no points: passed over
                 {"PATH_crate_1", 0, {0, 0, 1, 1, 0, 1, 2, 0, 1, 3, 0, 1}},
                 {"PATH_walk", 0, {0, 0, 0, 0, 0, 5}}};
    // The set has to be accepted before a test looks up a tag or path. A null answer is expected;
    // anything else fails in the constructor, ahead of the test body.
    w.Objects().SetSetData(set.Build());
    EXPECT_EQ(w.Objects().AcceptSetData(), nullptr);
    // The player keeps its own router here. The one test that inspects the player's router
    // installs a recording one itself.
    guardRouter = Install(Guard());
    crateRouter = Install(Crate());
    partnerRouter = Install(Partner());
    Place(Guard(), 0.0f, 0.0f);
    Place(Crate(), 0.0f, 0.0f);
    // Reach: floor everywhere, ways blocked beyond x = reach.
    w.Objects().answer = [this](const ScriptedSegmentObjects::Segment& s) {
      // An answer of true means the segment hits something. A vertical segment always does, which
      // provides the floor. Any other is judged by its end point alone: with reach = 2.5 a way to
      // x = 2 is open and one to x = 3 is blocked. With reach = -1 even x = 0 is blocked, since 0
      // > -1.
      const bool vertical = s.from.x == s.to.x && s.from.z == s.to.z;
      return vertical || std::fabs(s.to.x) > reach;
    };
  }

  // Replaces the object's router and returns the new one for inspection. The old router is deleted
  // first because m_router is a plain pointer. A graphic that is no ZORActor, such as the crate's,
  // gets a router bound to standIn, so that router's stop-distance test measures from standIn and
  // not from the crate.
  RecordingRouter* Install(ZORLogicObject& object) {
    auto* graphic = dynamic_cast<XQObjectForSets*>(object.GetGraphicsObject());
    delete graphic->m_router;
    auto* actor = dynamic_cast<ZORActor*>(graphic);
    auto* router = new RecordingRouter(actor ? actor : &standIn);
    graphic->m_router = router;
    return router;
  }
  // The matrix starts from identity, so placing an object also resets its rotation. The turn tests
  // rely on this: their angles are measured from an unrotated guard.
  void Place(ZORLogicObject& object, float x, float z) {
    XQMatrix4 m;
    m.SetIdentity();
    m.pos = XQVector3(x, 0.0f, z);
    object.SetTransform(m);
  }
  ZORLogicObject& Guard() { return w.Object(11); }
  ZORLogicObject& Crate() { return w.Object(12); }
  ZORLogicObject& Partner() { return w.Object(13); }

  using Params = RowParams;
  // Calls the row on the caller "guard": its answer.
  int Call(std::int32_t id, const Params& params) {
    XQProcess& process = *Guard().GetOwnerProcess();
    // Values left by an earlier call, for example one that ended in a fatal error, would otherwise
    // lie under the new parameters.
    process.EmptyStacks();
    for (const auto& [cell, type] : params) process.PushValue(cell, type);
    process.SetPendingFunction(id, static_cast<std::int32_t>(params.size()), false);
    return Guard().CallScriptFunction();
  }
  // The result lands in the caller's process, so it is read from the guard even when the row moved
  // the partner.
  std::int32_t Result() { return Guard().GetOwnerProcess()->GetFunctionResult(); }
  // Reads the flag that scripts see in the object's sync channels, not the router's state, so
  // tests can tell when the two differ, as they do during path-finding.
  static bool Routing(ZORLogicObject& object) {
    return object.GetSyncChannels().Test(ZOR_SYNC_ROUTE_CHANNEL, ZOR_SYNC_ROUTE_ACTIVE) != 0;
  }

  // Declared ahead of the world so that it is constructed first and destroyed last, and is in
  // place while the world is being built and torn down.
  ScopedThrowingFatalReporter reporter;
  // The blocks and the name-to-type list follow the same order, which gives the ids 10 to 13 used
  // by Guard, Crate and Partner. Only the guard has animation tags: "sit" at index 0 pairs with
  // the file name at index 0. The crate has an empty block and is the object that actor-only rows
  // must refuse.
  GameLogicWorld w{
      GameObjectBlock("hero", Walker()) +
          GameObjectBlock("guard", Walker() + "\tS[1]:\tanimation_tags\r\n\t\t[0] = \"sit\"\r\n"
                                              "\tS[1]:\tanimation_filenames\r\n\t\t[0] = \"anims/sit\"\r\n") +
          GameObjectBlock("crate", "") +
          GameObjectBlock("nico", Walker() + "\tF:\ttrigger_follow_distance = 5.0\r\n"),
      {{"hero", ZOR_LOBTYPE_PLAYER}, {"guard", 0xF0006}, {"crate", 0x21000C}, {"nico", ZOR_LOBTYPE_PARTNER}}};
  ZORActor standIn;
  RecordingRouter* guardRouter = nullptr;
  RecordingRouter* crateRouter = nullptr;
  RecordingRouter* partnerRouter = nullptr;
  // Larger than any coordinate used here, so nothing is blocked until a test lowers it. The answer
  // function captures the fixture and reads this value at each query, so a change takes effect at
  // once.
  float reach = 100.0f;
};

TEST_F(ZORRoutingFunctionsTest, RandomFactorsAreHundredthsAndANegativeOneMovesNothing) {
  Place(w.Object(10), 3.0f, 4.0f);
  // Makes twenty calls with one factor and returns how far each target lay from the hero at (3,
  // 4). The routes are cleared before each call so that at(0) is the route just given.
  const auto offsets = [&](std::int32_t factor) {
    std::vector<std::pair<float, float>> seen;
    for (int i = 0; i < 20; ++i) {
      crateRouter->routes.clear();
      EXPECT_EQ(Call(0x401E, {RowText("crate"), RowText("hero"), RowInt(2), RowFloat(0.5f), RowInt(factor)}),
                1);
      const XQVector3& at = crateRouter->routes.at(0).position;
      seen.emplace_back(at.x - 3.0f, at.z - 4.0f);
    }
    return seen;
  };
  // The smallest 32-bit integer is written as -2147483647 - 1 because 2147483648 does not fit an
  // int before the minus sign is applied. It is the value whose negation would overflow.
  for (const std::int32_t factor : {0, -5, -2147483647 - 1})
    for (const auto& [dx, dz] : offsets(factor)) EXPECT_TRUE(dx == 0.0f && dz == 0.0f) << factor;
  bool both = false;
  for (const auto& [dx, dz] : offsets(1)) {
    // Factor 1 can give only 0 or -0.01. The tolerance is needed because adding the offset to 3
    // and subtracting it again rounds in float.
    EXPECT_TRUE(dx == 0.0f || std::fabs(dx + 0.01f) < 1e-5f) << dx;
    EXPECT_TRUE(dz == 0.0f || std::fabs(dz + 0.01f) < 1e-5f) << dz;
    // Without this a row that never applied an offset would pass as well. At least one of the
    // twenty draws must move the target along x.
    both = both || dx != 0.0f;
  }
  EXPECT_TRUE(both);
  // The largest factor stays within half of it, in hundredths.
  for (const auto& [dx, dz] : offsets(2147483647)) {
    // Half of 2147483647 is about 1.0737e9, which in hundredths is 1.0737e7, so 1.08e7 leaves a
    // little room for rounding. A result outside it would point to overflow in the arithmetic.
    EXPECT_LE(std::fabs(dx), 1.08e7f);
    EXPECT_LE(std::fabs(dz), 1.08e7f);
  }
  // The crate is no character: the speed is its router's speed.
  EXPECT_EQ(crateRouter->routes.at(0).speed, 2.0f);
  EXPECT_EQ(crateRouter->routes.at(0).distance, 0.5f);
  // The location-tag form looks the tag up first.
  crateRouter->routes.clear();
  // Parameters are the mover, the tag without its prefix, the speed, the stop distance and the
  // random factor. Factor 0 makes the target exactly the tag's position, so it can be compared
  // without tolerance.
  Call(0x402D, {RowText("crate"), RowText("door"), RowInt(1), RowFloat(0.25f), RowInt(0)});
  EXPECT_EQ(crateRouter->routes.at(0).position, XQVector3(4.0f, 0.0f, 0.0f));
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x402D, {RowText("crate"), RowText("nope"), RowInt(1), RowFloat(0.25f), RowInt(0)});
            }),
            "a_route_with_random_factor_to_location_tag( 'crate', 'LOCT_nope' ) - failed to find locator");
}

TEST_F(ZORRoutingFunctionsTest, CharactersTakeTheSpeedAsTheirModifierAndMoveAtOne) {
  Call(0x4048, {RowText("guard"), RowFloat(3.0f), RowInt(ZOR_ROUTE_SPEED_RUN)});  // away from where it stands
  EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{"MoveAway"}));
  EXPECT_EQ(guardRouter->routes[0].speed, 1.0f);
  EXPECT_EQ(guardRouter->routes[0].distance, 3.0f);
  // For a character the script's speed number ends up in the route modifier while the route itself
  // is given at speed 1. Compare the crate, whose router receives the 2 directly.
  EXPECT_EQ(guardRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
  EXPECT_TRUE(Routing(Guard()));
  // A speed outside 0..3 is the router's assertion and changes nothing.
  EXPECT_EQ(QyFatalTextOf([&] {
              // rfind with start 0 returns 0 only if the text begins with the words, so the check
              // accepts whatever condition the assertion prints after them.
              Call(0x4048, {RowText("guard"), RowFloat(3.0f), RowInt(4)});
            }).rfind("Assert failure", 0),
            0u);
  EXPECT_EQ(guardRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
  // Following another object, and the path rows by their full names.
  Call(0x4066, {RowText("crate"), RowText("guard"), RowInt(2), RowFloat(1.5f)});
  Call(0x403E, {RowText("crate"), RowText("walk"), RowInt(2), RowFloat(0.3f)});
  Call(0x404C, {RowText("crate"), RowText("walk"), RowInt(2), RowFloat(0.3f)});
  // One comparison covers all three rows, because each test gets a new fixture and this router has
  // recorded nothing earlier.
  EXPECT_EQ(crateRouter->calls,
            (std::vector<std::string>{"FollowObject", "Follow PATH_walk", "Reverse PATH_walk"}));
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x403E, {RowText("crate"), RowText("nope"), RowInt(2), RowFloat(0.3f)});
            }),
            "a_route_follow_path( 'crate', 'PATH_nope' ) - failed to find path");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x404C, {RowText("crate"), RowText("nope"), RowInt(2), RowFloat(0.3f)});
            }),
            "a_route_reverse_follow_path( 'crate', 'PATH_nope' ) - failed to find path");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x4048, {RowText("nobody"), RowFloat(3.0f), RowInt(2)});
            }),
            "Assert failure: (ptrLOB)");
}

TEST_F(ZORRoutingFunctionsTest, ATargetAlreadyWithinTheStopDistanceLeavesTheFlagClear) {
  Place(Crate(), 0.5f, 0.0f);
  // The row still hands the route to the router; it is the router that finds 0.5 within 1 and goes
  // idle. The flag must therefore be derived from the router's state after the call and not set
  // just because a route was given.
  Call(0x401B, {RowText("guard"), RowText("crate"), RowInt(2), RowFloat(1.0f)});
  EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{"MoveTo"}));
  EXPECT_EQ(guardRouter->m_routingType, XQ_ROUTE_IDLE);
  EXPECT_FALSE(Routing(Guard()));
  Place(Crate(), 5.0f, 0.0f);
  Call(0x401B, {RowText("guard"), RowText("crate"), RowInt(2), RowFloat(1.0f)});
  EXPECT_TRUE(Routing(Guard()));
  // Stopping idles the router and clears the flag at once.
  Call(0x405B, {RowText("guard")});
  EXPECT_EQ(guardRouter->m_routingType, XQ_ROUTE_IDLE);
  EXPECT_FALSE(Routing(Guard()));
  // Only characters route to objects.
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x401B, {RowText("crate"), RowText("guard"), RowInt(2), RowFloat(1.0f)});
            }),
            "a_route_to_object( 'crate' ) - should only be used on ACTOR objects thank you please.");
}

TEST_F(ZORRoutingFunctionsTest, NumberedPathsAreSearchedFromTheirLastPointToTheirFirst) {
  // The crate 6 along x; "PATH_crate_0" has no points, "PATH_crate_1"
  // corners at x = 0, 1, 2, 3 (its second corner is never a candidate).
  Place(Crate(), 6.0f, 1.0f);
  // A corner's segment number is its index minus one: x = 3 is corner 3 and joins at segment 2, x
  // = 2 joins at segment 1. The first corner has no segment before it and joins at 0. At reach 1.5
  // the corner at x = 1 could be reached but is passed over, so the answer is the corner at x = 0.
  const struct {
    float reach;
    const char* route;
  } cases[] = {
      {10.0f, "MoveTo"},                 // the target itself is reachable
      {3.5f, "Segment PATH_crate_1 2"},  // the last corner
      {2.5f, "Segment PATH_crate_1 1"},
      {1.5f, "Segment PATH_crate_1 0"},  // corner 1 is skipped: the first corner last
      {0.5f, "Segment PATH_crate_1 0"},
      {-1.0f, "MoveTo"},  // nothing reachable: straight on when the paths run out
  };
  for (const auto& c : cases) {
    reach = c.reach;
    guardRouter->calls.clear();
    guardRouter->routes.clear();
    Call(0x401B, {RowText("guard"), RowText("crate"), RowInt(2), RowFloat(0.2f)});
    // An assertion that ends the test, since the next lines index the first entry of both lists.
    ASSERT_EQ(guardRouter->calls.size(), 1u) << c.reach;
    EXPECT_EQ(guardRouter->calls[0], c.route) << c.reach;
    // Whichever way is chosen, the final point is the crate itself, so a character that joins a
    // path still heads for its target at the end.
    EXPECT_EQ(guardRouter->routes[0].position, XQVector3(6.0f, 0.0f, 1.0f));
  }
  // Without numbered paths the target is walked to straight, reachable or not.
  reach = 0.5f;
  guardRouter->calls.clear();
  // The tag lies at x = 10, beyond the reach of 0.5, and the set holds no path named after it, so
  // the fallback is a direct move.
  Call(0x402E, {RowText("guard"), RowText("far"), RowInt(2), RowFloat(0.2f)});
  EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{"MoveTo"}));
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x402E, {RowText("crate"), RowText("far"), RowInt(2), RowFloat(0.2f)});
            }),
            "a_route_to_location_tag( 'crate' ) - should only be used on ACTOR objects thank you please.");
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x402E, {RowText("guard"), RowText("nope"), RowInt(2), RowFloat(0.2f)});
            }),
            "a_route_to_location_tag( 'guard', 'LOCT_nope' ) - failed to find locator");
}

TEST_F(ZORRoutingFunctionsTest, TurnsTakeTheShorterWayAndAHalfTurnThePositiveOne) {
  // Angle 0 is along positive z and positive angles turn towards positive x, so (5, 0) gives 90
  // and (5, 5) gives 45. For (-5, 0) the shorter way is -90 with the negative flag set, not 270.
  // At (0, -5) both ways are 180 and the positive one is expected.
  const struct {
    float x, z;
    const char* rotation;
  } cases[] = {
      {0.0f, -5.0f, "Rotate 180.0 0 650 2000 1"},  // a tie
      {5.0f, 0.0f, "Rotate 90.0 0 650 2000 1"},
      {-5.0f, 0.0f, "Rotate -90.0 1 650 2000 1"},
      {5.0f, 5.0f, "Rotate 45.0 0 650 2000 1"},
  };
  for (const auto& c : cases) {
    guardRouter->calls.clear();
    Place(Crate(), c.x, c.z);
    Call(0x401D, {RowText("guard"), RowText("crate")});
    EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{c.rotation})) << c.x << " " << c.z;
    EXPECT_TRUE(Routing(Guard()));
  }
  guardRouter->calls.clear();
  // The tag is at (4, 0, 0), straight along x, so the turn matches that of the object at (5, 0).
  Call(0x4046, {RowText("guard"), RowText("door")});
  EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{"Rotate 90.0 0 650 2000 1"}));
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x4046, {RowText("guard"), RowText("nope")});
            }),
            "Object 'guard' facing 'LOCT_nope' failed to find locator");
}

TEST_F(ZORRoutingFunctionsTest, AgileCharactersPathFindAndStopping) {
  auto& guard = *dynamic_cast<ZORActorAgile*>(Guard().GetGraphicsObject());
  EXPECT_EQ(Call(0x40CA, {RowText("guard"), RowText("door"), RowInt(ZOR_ROUTE_SPEED_RUN), RowFloat(0.5f)}),
            1);
  // Path-finding is requested on the character itself, while the speed still goes to the router's
  // modifier. The request alone is enough to raise the routing flag.
  EXPECT_TRUE(guard.IsPathFindingRequested());
  EXPECT_EQ(guardRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
  EXPECT_TRUE(Routing(Guard()));
  // The router is idle, yet the path-finding keeps the flag until stopped.
  Guard().CheckRoutingFlag();
  EXPECT_TRUE(Routing(Guard()));
  // Stopping must cancel the request as well as idle the router; otherwise the flag would stay set
  // and a script waiting on it would not go on.
  Call(0x405B, {RowText("guard")});
  EXPECT_FALSE(guard.IsPathFindingRequested());
  EXPECT_FALSE(Routing(Guard()));
  Call(0x412A, {RowText("guard"), RowText("crate"), RowInt(ZOR_ROUTE_SPEED_WALK), RowFloat(1.0f)});
  EXPECT_TRUE(guard.IsPathFindingRequested());
  EXPECT_EQ(guardRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_WALK);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x412A, {RowText("crate"), RowText("guard"), RowInt(2), RowFloat(1.0f)});
            }),
            "a_pathfind_to_object( 'crate' ) - should only be used on ACTOR objects thank you please.");
}

TEST_F(ZORRoutingFunctionsTest, FollowingThePlayerWaitsForABusyFollowerAndStartsOnlyWhenFar) {
  auto& guard = *dynamic_cast<ZORActorAgile*>(Guard().GetGraphicsObject());
  // The player 2.5 away: within the distance (1) plus 1.5, done with 0.
  Place(w.Object(10), 2.5f, 0.0f);
  EXPECT_EQ(Call(0x4070, {RowText("guard"), RowInt(2), RowFloat(1.0f), RowInt(0)}), 1);
  EXPECT_EQ(Result(), 0);
  EXPECT_FALSE(guard.IsPathFindingRequested());
  Place(w.Object(10), 2.6f, 0.0f);
  EXPECT_EQ(Call(0x4070, {RowText("guard"), RowInt(2), RowFloat(1.0f), RowInt(0)}), 1);
  EXPECT_EQ(Result(), 1);
  EXPECT_TRUE(guard.IsPathFindingRequested());
  // The player stands at height 0, so the end of the path is expected 0.1 above the player's own
  // position.
  EXPECT_EQ(guard.m_pathEnd.y, 0.1f);
  EXPECT_TRUE(Routing(Guard()));
  // A busy follower on the floor keeps the call pending.
  guard.SetBusy(true);
  // The answer 0 means the call is not finished, which differs from an answer of 1 with result 0,
  // where the follower is simply near enough.
  EXPECT_EQ(Call(0x4070, {RowText("guard"), RowInt(2), RowFloat(1.0f), RowInt(0)}), 0);
  guard.SetBusy(false);
}

TEST_F(ZORRoutingFunctionsTest, FollowingAPlayerOnALadderOrAtABoxIsDoneWithNothingStarted) {
  auto& guard = *dynamic_cast<ZORActorAgile*>(Guard().GetGraphicsObject());
  LiveActorAnimator live(*dynamic_cast<ZORActorAgile*>(w.Object(10).GetGraphicsObject()));
  // At 10 the player is far beyond the 2.5 that would start a follow, so only the looping type can
  // be what holds it back.
  Place(w.Object(10), 10.0f, 0.0f);
  for (const std::uint32_t looping : {ZOR_LOOPING_LADDER, ZOR_LOOPING_BOX}) {
    SCOPED_TRACE(looping);
    live.SetLoopingType(looping);
    EXPECT_EQ(Call(0x4070, {RowText("guard"), RowInt(2), RowFloat(1.0f), RowInt(0)}), 1);
    EXPECT_EQ(Result(), 0);
    EXPECT_FALSE(guard.IsPathFindingRequested());
    EXPECT_FALSE(Routing(Guard()));
  }
  // The same call follows the player once it is back on foot.
  live.SetLoopingType(ZOR_LOOPING_ON_FOOT);
  EXPECT_EQ(Call(0x4070, {RowText("guard"), RowInt(2), RowFloat(1.0f), RowInt(0)}), 1);
  EXPECT_EQ(Result(), 1);
  EXPECT_TRUE(guard.IsPathFindingRequested());
}

// A partner in the way of a player at a box (between the planes a metre
// either side of the player, across its facing) goes to the nearest path
// node outside them, and roams no more that call; one outside them stays.
TEST_F(ZORRoutingFunctionsTest, APartnerInTheWayOfAPlayerAtABoxGoesToTheNearestNodeOutOfIt) {
  auto& part = *dynamic_cast<ZORLogicObjectActorPartner*>(Partner().GetTypedObject());
  auto& partner = *dynamic_cast<ZORActorAgile*>(Partner().GetGraphicsObject());
  auto& player = *dynamic_cast<ZORActorAgile*>(w.Object(10).GetGraphicsObject());
  // The finder is one shared instance that outlives the fixture. The nodes loaded here are cleared
  // at the end so that they do not reach later tests.
  ZORPathFinder& finder = ZORPathFinder::Instance();
  PathFileBuilder file;
  file.AddNode(0.0f, 0.0f, 0.5f, "in")    // inside the band
      .AddNode(0.0f, 0.6f, 2.0f, "high")  // out of it, but too high
      .AddNode(0.0f, 0.0f, 3.0f, "out")   // the way out
      .AddNode(0.0f, 0.0f, -4.0f, "behind");
  const std::vector<std::uint8_t> bytes = file.Bytes();
  finder.LoadWalkPathsFromMemory(bytes.data(), bytes.size(), ZORPathFinder::kWalkHeightOffset);
  LiveActorAnimator live(player);
  Place(w.Object(10), 0.0f, 0.0f);
  live.SetLoopingType(ZOR_LOOPING_BOX);
  // Facing (cos a, 0, -sin a) = (0, 0, 1).
  player.m_displayPan = -90.0f;
  // A counter that is still 0 after both calls shows that a player at a box is dealt with before
  // the roaming count, whether or not the partner has to move.
  part.m_roamCounter = 0;

  // The player is at the origin facing along z, so the band covers z from -1 to 1. The partner at
  // 1.5 is outside it and stays.
  Place(Partner(), 0.0f, 1.5f);  // beyond the band
  EXPECT_EQ(Call(0x4052, {RowText("nico"), RowText("hero")}), 1);
  EXPECT_EQ(Result(), 0);
  EXPECT_FALSE(partner.IsPathFindingRequested());
  EXPECT_EQ(part.m_roamCounter, 0);

  // From z = 0.2 the node "out" is 2.8 away and "behind" is 4.2 away. The nearer "in" and "high"
  // are ruled out, so "out" is expected.
  Place(Partner(), 0.0f, 0.2f);
  EXPECT_EQ(Call(0x4052, {RowText("nico"), RowText("hero")}), 1);
  EXPECT_EQ(Result(), 1);
  EXPECT_TRUE(partner.IsPathFindingRequested());
  // The node was written at height 0; the offset given when loading is what raises the end point.
  EXPECT_EQ(partner.m_pathEnd, XQVector3(0.0f, ZORPathFinder::kWalkHeightOffset, 3.0f));
  EXPECT_EQ(partnerRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_WALK);
  EXPECT_TRUE(Routing(Partner()));
  EXPECT_EQ(part.m_roamCounter, 0);
  finder.ClearNodes();
}

TEST_F(ZORRoutingFunctionsTest, ThePartnerRoamsOnceItsThresholdIsPassed) {
  auto& part = *dynamic_cast<ZORLogicObjectActorPartner*>(Partner().GetTypedObject());
  auto& partner = *dynamic_cast<ZORActorAgile*>(Partner().GetGraphicsObject());
  w.Objects().GetRoamPointList().Init();
  *w.Objects().GetRoamPointList().GetOrGrow(0) = XQVector3(1.0f, 0.0f, 1.0f);
  ASSERT_GE(part.m_roamThreshold, 10);
  ASSERT_LE(part.m_roamThreshold, 30);
  // Held off while the player interacts with the partner.
  part.m_interactionStopped = true;
  // Forty calls exceed the largest threshold of 30, so a roam would have started by now if the
  // interaction did not hold it off.
  for (int i = 0; i < 40; ++i) Call(0x4052, {RowText("nico"), RowText("hero")});
  EXPECT_FALSE(partner.IsPathFindingRequested());
  part.m_interactionStopped = false;
  part.m_roamCounter = 0;
  // Copied so that the loop's limit stays fixed even if a call changes the field.
  const std::int32_t threshold = part.m_roamThreshold;
  for (std::int32_t i = 0; i < threshold; ++i) {
    Call(0x4052, {RowText("nico"), RowText("hero")});
    EXPECT_EQ(Result(), 0);
  }
  EXPECT_EQ(part.m_roamCounter, threshold);
  // The start needs a count already at the threshold. With a threshold of 10, ten calls return 0
  // and raise the counter to 10, and the eleventh starts the roam and sets the counter back to 0.
  Call(0x4052, {RowText("nico"), RowText("hero")});
  EXPECT_EQ(Result(), 1);
  EXPECT_EQ(part.m_roamCounter, 0);
  EXPECT_TRUE(partner.IsPathFindingRequested());
  // The list holds one roam point, so the choice of target is certain.
  EXPECT_EQ(partner.m_pathEnd, XQVector3(1.0f, 0.0f, 1.0f));
  EXPECT_EQ(partnerRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_WALK);
  EXPECT_GE(part.m_roamLookValue, 4.0f);
  EXPECT_LE(part.m_roamLookValue, 7.0f);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x4052, {RowText("crate"), RowText("hero")});
            }),
            "a_roam_towards_interesting_object( 'crate' ) - can only be used on ACTOR objects.");
}

TEST_F(ZORRoutingFunctionsTest, ActorSpeedsAreTheirRouteModifiers) {
  // The modifier is written straight to the router, so the row must read it there and needs no
  // route under way.
  guardRouter->SetRouteModifier(ZOR_ROUTE_SPEED_WALK);
  Call(0x40E2, {RowText("guard")});
  EXPECT_EQ(Result(), 2);
  guardRouter->SetRouteModifier(ZOR_ROUTE_SPEED_UNDEFINED);
  Call(0x40E2, {RowText("guard")});
  EXPECT_EQ(Result(), 0);
  EXPECT_EQ(QyFatalTextOf([&] { Call(0x40E2, {RowText("crate")}); }),
            "a_get_actor_speed: crate is not an actor");
  EXPECT_EQ(QyFatalTextOf([&] { Call(0x40E2, {RowText("nobody")}); }), "Assert failure: (lob)");
}

TEST_F(ZORRoutingFunctionsTest, PathNodesByNameThePartnersWayOutAndThePlayersSpeed) {
  ZORPathFinder& finder = ZORPathFinder::Instance();
  PathFileBuilder file;
  file.AddNode(0.0f, 0.0f, 0.5f, "gate")  // inside the band around the player
      .AddNode(0.0f, 0.0f, 1.0f, "GATE")  // on its edge
      .AddNode(0.0f, 0.6f, 2.0f, "high")  // too high
      .AddNode(0.0f, 0.0f, 3.0f, "out");  // the way out
  const std::vector<std::uint8_t> bytes = file.Bytes();
  finder.LoadWalkPathsFromMemory(bytes.data(), bytes.size(), ZORPathFinder::kWalkHeightOffset);
  // The name is matched without regard to case, so "Gate" reaches both "gate" and "GATE". A first
  // parameter of 0 raises their cost scale to 200, which makes routes avoid them without removing
  // them; 1 restores the scale to 1. Other nodes keep theirs.
  Call(0x40A8, {RowInt(0), RowText("Gate")});
  EXPECT_EQ(finder.GetNodeCostScale(0), 200.0f);
  EXPECT_EQ(finder.GetNodeCostScale(1), 200.0f);
  EXPECT_EQ(finder.GetNodeCostScale(3), 1.0f);
  Call(0x40A8, {RowInt(1), RowText("gate")});
  EXPECT_EQ(finder.GetNodeCostScale(0), 1.0f);
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x40A8, {RowInt(1), RowText("")});
            }),
            "Assert failure: (strlen( PARAM_STR(1) ) > 0)");

  XQVector3 node;
  // "GATE" at z = 1 lies on the edge of the band and does not count as outside, so the farther
  // node at z = 3 is the answer. The node's height is compared with the asker's, so the second
  // query, from y = 2, finds none.
  ASSERT_TRUE(ZORRouting::FindPathNodeOutsidePlayerBand(
      XQVector3(0.0f, 0.2f, 0.2f), XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 1.0f), node));
  EXPECT_EQ(node, XQVector3(0.0f, ZORPathFinder::kWalkHeightOffset, 3.0f));
  EXPECT_FALSE(ZORRouting::FindPathNodeOutsidePlayerBand(
      XQVector3(0.0f, 2.0f, 0.2f), XQVector3(0.0f, 0.0f, 0.0f), XQVector3(0.0f, 0.0f, 1.0f), node));
  finder.ClearNodes();

  // Replaces the player's router before the call. This row takes no object name and acts on the
  // player alone.
  RecordingRouter* playerRouter = Install(w.Object(10));
  Call(0x40FC, {RowInt(ZOR_ROUTE_SPEED_RUN)});
  EXPECT_EQ(playerRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
  EXPECT_EQ(QyFatalTextOf([&] { Call(0x40FC, {RowInt(4)}); }),
            "Assert failure: (routeModifier <= ZOR_ROUTE_SPEED_RUN)");
  EXPECT_EQ(playerRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_RUN);
}

TEST_F(ZORRoutingFunctionsTest, AnAnimationThatCannotBeLoadedStartsAtTheTagTurnedWithARadiusOfOneAndAHalf) {
  // The guard's "sit" tag is found, but its animation gives no start position, so the tag's own
  // position is the goal. The character is to arrive there turned by 180 degrees.
  EXPECT_EQ(Call(0x405C, {RowText("guard"), RowText("sit"), RowText("door")}), 1);
  ASSERT_EQ(guardRouter->calls, (std::vector<std::string>{"MoveToFacing 180"}));
  EXPECT_EQ(guardRouter->routes[0].position, XQVector3(4.0f, 0.0f, 0.0f));
  // This route is given at speed 0.8, unlike the other character moves in these tests, which are
  // given at 1.
  EXPECT_EQ(guardRouter->routes[0].speed, 0.8f);
  EXPECT_EQ(guardRouter->routes[0].distance, 1.5f);
  EXPECT_EQ(guardRouter->GetRouteModifier(), ZOR_ROUTE_SPEED_WALK);
  EXPECT_TRUE(Routing(Guard()));
  // Out of reach, along the tag's numbered paths; without any, straight.
  reach = 1.0f;
  guardRouter->calls.clear();
  // This form takes its radius as a parameter instead of the fixed 1.5. The tag at x = 4 is beyond
  // the reach of 1 and has no numbered paths, so the move is again direct.
  Call(0x4081, {RowText("guard"), RowText("sit"), RowText("door"), RowFloat(0.3f)});
  EXPECT_EQ(guardRouter->calls, (std::vector<std::string>{"MoveToFacing 180"}));
  // An object without the animation tag routes nowhere; a missing tag is fatal.
  guardRouter->calls.clear();
  EXPECT_EQ(QyFatalTextOf([&] {
              Call(0x405C, {RowText("guard"), RowText("stand"), RowText("door")});
            }),
            "Assert failure: (tagNameInList)");
  // The tag is checked before any route is given, so a failed call leaves the character where it
  // was.
  EXPECT_TRUE(guardRouter->calls.empty());
  EXPECT_EQ(
      QyFatalTextOf([&] {
        Call(0x405C, {RowText("guard"), RowText("sit"), RowText("nope")});
      }),
      "RouteToPlayAnimRelativeToLocationTagRadius( 'guard', 'sit', 'LOCT_nope' ) - failed to find locator");
}

}  // namespace
