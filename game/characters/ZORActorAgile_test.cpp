/*
 * Exercises an agile actor against a world of hand-placed triangles, with a fake bone model and
 * fake box grids standing in for the game's data. Some tests ask for a route and run Update frame
 * by frame until the path ends; others write the wall, markup and floor contact straight into the
 * actor and call one action. An action is judged by the one-shot animation it starts and by the
 * animator's looping type, which is the actor's mode and carries over to the next call. A playing
 * one-shot holds back further actions, so tests reset it between steps. The save tests write an
 * actor to a save game and load it into a fresh one, checking which records are accepted and what
 * is rebuilt.
 */
#include "game/characters/ZORActorAgile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/characters/ZORObjectAnimatorActorAgile.h"
#include "game/characters/ZORPath.h"
#include "game/characters/ZORPathFinder.h"
#include "game/characters/ZORRouterActor.h"
#include "game/logic/ZORLogic.h"
#include "game/puzzles/ZORBoxObject.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeBoxGrid.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/GameLogicWorld.h"
#include "tests/support/PathFileBuilder.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitMathematicalLine.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// An agile actor that records the route hooks it is given.
class RouteActor : public ZORActorAgile {
 public:
  // The trailing space separates entries, so comparing the whole string checks order and count as
  // well: two arrivals would read "ended ended " and fail.
  void NotifyRouteEnded() override { calls += "ended "; }
  void Shrug() override { calls += "shrug "; }
  // Zero lets a walk go on; a test sets autoAction to 1 to have the next frame end it.
  std::int32_t CheckAutoAgileAction(const XQVector3& /*target*/) override { return autoAction; }

  std::string calls;
  std::int32_t autoAction = 0;
};

// Height is left out, since a path point may be raised above the floor while the actor stands on
// it.
float HorizontalDistance(const XQVector3& a, const XQVector3& b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

// An agile actor on a 40 m floor of the soup, with toes, a look bone and
// the standard animations; the path finder without nodes unless a test
// loads some.
class ZORActorAgileTest : public ::testing::Test {
 protected:
  // The floor at `floorY` reaches from z = -20 to `floorEndZ`.
  explicit ZORActorAgileTest(float floorEndZ = 20.0f, float floorY = 0.0f) {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
    for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i));
    m_model.SetName("models\\hero");
    // The order of the AddBone calls fixes the bone indices. The first test expects the toes at 1
    // and 2, so a bone added ahead of them would break it.
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
    m_model.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.1f, 0.0f, 0.1f));
    m_model.AddBone(ZOR_BONE_RIGHT_TOE, XQVector3(-0.1f, 0.0f, 0.1f));
    // The index is kept because the linked box test moves this bone by hand.
    m_boxBone = m_model.AddBone(ZORActorAgile::kBoxBone, XQVector3(0.0f, 1.0f, 0.3f));
    m_world.AddFloor(-20.0f, -20.0f, 20.0f, floorEndZ, floorY);
    m_world.AddActor(m_actor, m_model, m_collision);
    // The path finder is a singleton shared by the whole test program. It is cleared here and
    // again in the destructor, so a graph loaded by one test cannot bend the routes of the next.
    ZORPathFinder::Instance().ClearNodes();
    PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  }
  ~ZORActorAgileTest() override {
    // The destructor body runs before any member is destroyed, so the actor leaves the world while
    // both still exist.
    m_world.RemoveActor(m_actor);
    ZORPathFinder::Instance().ClearNodes();
  }

  // The pan is given in degrees and turned into radians for the matrix. The last positions move
  // along with the actor, otherwise the next frame would measure from the old place; the one-sided
  // wall test, for one, depends on m_lastPosition.
  void PlaceAt(const XQVector3& at, float pan = 0.0f) {
    XQMatrix4 place;
    place.SetRotationY(pan * 3.14159265f / 180.0f);
    place.pos = at;
    m_actor.SetLocalTransform(place, 0);
    m_actor.m_lastPosition = at;
    m_actor.m_lastPathPosition = at;
  }
  // Runs frames until the actor has no path (at most `n`); the frames run.
  int FramesWhilePath(int n, float dt = 0.05f) {
    // The limit turns a walk that does not end into a failed HasPath check instead of an endless
    // loop. With the default step, 200 frames are 10 seconds of game time.
    int i = 0;
    while (i < n && m_actor.HasPath()) {
      m_actor.Update(dt);
      ++i;
    }
    return i;
  }
  // One frame with the actor held where it stands.
  void HeldFrame(const XQVector3& at, float dt) {
    // Writing the position back before the frame undoes whatever the previous frame moved, so the
    // actor makes no progress however long it tries.
    m_actor.m_workingPosition = at;
    m_actor.Update(dt);
  }

  // Members are built from top to bottom and destroyed in reverse. The reporter therefore covers
  // the building of all the others, and the actor goes before the model, collision and world it
  // was registered with.
  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  TriangleSoupWorld m_world;
  FakeBoneModel m_model;
  XQCollisionModel m_collision;
  RouteActor m_actor;
  std::int32_t m_boxBone = -1;
};

TEST_F(ZORActorAgileTest, BuiltWithToesLineSensorAndAgileRouter) {
  // This type cannot grab boxes. Tests that need a grab change m_type to 107.
  EXPECT_EQ(m_actor.m_type, 105);
  EXPECT_EQ(m_actor.m_reactToPlayer, 1u);
  EXPECT_EQ(m_actor.m_actorHalfHeight, 0.925f);
  // The pan a wall holds before BuildVerticalWall has filled it. The save test expects the same
  // value to come through a save and load.
  EXPECT_EQ(m_actor.m_collidingVerticalWall.m_panRadians, -100000.0f);
  EXPECT_EQ(m_actor.m_leftToeBoneIndex, 1);
  EXPECT_EQ(m_actor.m_rightToeBoneIndex, 2);
  ASSERT_NE(m_actor.m_collisionLineSensor, nullptr);
  // With the actor facing +z, the sensor line lies 2.4 above the feet and runs from 0.2 behind to
  // 0.6 ahead.
  EXPECT_EQ(m_actor.m_collisionLineSensor->m_localPoints[0], XQVector3(0.0f, 2.4f, -0.2f));
  EXPECT_EQ(m_actor.m_collisionLineSensor->m_localPoints[1], XQVector3(0.0f, 2.4f, 0.6f));
  EXPECT_NE(dynamic_cast<ZORRouterActorAgile*>(m_actor.m_router), nullptr);
  EXPECT_TRUE(m_actor.IsOnFoot());
  EXPECT_FALSE(m_actor.IsInAgileMode());

  // A model without toes is a fatal error naming it.
  FakeBoneModel bare;
  // The left toe is looked for first. Adding it gets the second SetModel call past that check and
  // on to the right toe, which is how both messages can be read from one model.
  bare.SetName("models\\bare");
  ZORActorAgile other;
  EXPECT_EQ(QyFatalTextOf([&] { other.SetModel(&bare); }),
            "ZORActorAgile::SetModel('models\\bare'): expected left toe bone ID in this model.");
  bare.AddBone(ZOR_BONE_LEFT_TOE, XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(QyFatalTextOf([&] { other.SetModel(&bare); }),
            "ZORActorAgile::SetModel('models\\bare'): expected right toe bone ID in this model.");
  // A null model passes without the toe checks; a fatal error here would be thrown outside
  // QyFatalTextOf and fail the test.
  other.SetModel(nullptr);
}

TEST_F(ZORActorAgileTest, WithoutNodesAPlannedMoveWalksStraightAndArrives) {
  const XQVector3 target(0.0f, 0.0f, 3.0f);
  // Set before the route and checked after both walks, so it also shows that routing does not lose
  // a look target that is still waiting.
  m_actor.SetLookTarget(XQVector3(5.0f, 1.0f, 5.0f), 2.0f);
  m_actor.RouteTo(target, ZOR_ROUTE_PLAN_PATH, 0.1f);
  ASSERT_TRUE(m_actor.HasPath());
  // The raised start and the target; walking heads for the target.
  EXPECT_EQ(m_actor.GetPath()->GetNumPoints(), 2);
  EXPECT_EQ(m_actor.GetPath()->GetMovePosition(), target);
  // The start point is lifted 0.05 above the feet, while the target keeps the height it was given.
  EXPECT_EQ(m_actor.GetPath()->GetPointPosition(0), XQVector3(0.0f, 0.05f, 0.0f));
  EXPECT_EQ(m_actor.m_isPathFindingForSave, 1u);
  EXPECT_EQ(m_actor.m_pathEnd, target);
  EXPECT_TRUE(m_actor.IsPathFindingRequested());

  FramesWhilePath(200);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "ended ");
  EXPECT_LT(HorizontalDistance(m_actor.m_workingPosition, target), 0.35f);
  EXPECT_EQ(m_actor.m_isPathFindingForSave, 0u);
  // Reaching the last path point (0.3 m) outside the target's reach ends
  // the walk without the arrival.
  m_actor.calls.clear();
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 0.0f), ZOR_ROUTE_PLAN_PATH, 0.001f);
  FramesWhilePath(200);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "");
  EXPECT_LT(m_actor.m_workingPosition.z, 0.35f);
  // The pending look target was applied.
  EXPECT_FALSE(m_actor.m_lookTargetPending);
  EXPECT_EQ(m_actor.GetStarePosition(), XQVector3(5.0f, 1.0f, 5.0f));
}

TEST_F(ZORActorAgileTest, APathOverTheGraphIsFollowedPointByPoint) {
  const std::vector<std::uint8_t> bytes = PathFileBuilder::Grid(6, 6).Bytes();
  ZORPathFinder::Instance().LoadWalkPathsFromMemory(bytes.data(), bytes.size(),
                                                    ZORPathFinder::kWalkHeightOffset);
  const XQVector3 target(5.0f, 0.0f, 5.0f);
  m_actor.RouteTo(target, ZOR_ROUTE_PLAN_PATH, 0.1f);
  ASSERT_TRUE(m_actor.HasPath());
  // More than two points means that graph nodes lie between the start and the target. Without a
  // loaded graph the same request gives exactly two.
  EXPECT_GT(m_actor.GetPath()->GetNumPoints(), 2);
  EXPECT_EQ(m_actor.GetPath()->GetMovePointIndex(), 1);
  int advanced = 0;
  // Starts at the index just checked, so the loop counts changes of the move point and not its
  // first value.
  std::int32_t last = 1;
  for (int i = 0; i < 400 && m_actor.HasPath(); ++i) {
    m_actor.Update(0.05f);
    // HasPath is asked again after Update because that frame may have dropped the path, and
    // GetPath may be used only while there is one.
    if (m_actor.HasPath() && m_actor.GetPath()->GetMovePointIndex() != last) {
      ++advanced;
      last = m_actor.GetPath()->GetMovePointIndex();
    }
  }
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_GT(advanced, 0);
  EXPECT_EQ(m_actor.calls, "ended ");
  EXPECT_LT(HorizontalDistance(m_actor.m_workingPosition, target), 0.35f);
}

TEST_F(ZORActorAgileTest, AStraightMoveLastsOneFrame) {
  // Without the plan flag no path is built. The request is a single mark, m_moveToPosition, which
  // the next Update uses up, so a caller that wants to keep walking straight must ask again each
  // frame.
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 5.0f), 0, 0.01f);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.m_moveToPosition, 1u);
  EXPECT_TRUE(m_actor.IsPathFindingRequested());
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_moveToPosition, 0u);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_WALK);
  EXPECT_FALSE(m_actor.IsPathFindingRequested());
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_NONE);
  // A straight move that runs out reports neither an arrival nor a shrug.
  EXPECT_EQ(m_actor.calls, "");
}

// Frames of 0.125 s add up exactly in binary, so no rounding blurs the limit. Five held frames,
// 0.625 s, keep the path and the sixth, at 0.75 s, drops it: the half second is not simply counted
// from the request.
TEST_F(ZORActorAgileTest, NoProgressForHalfASecondGivesUpWithAShrug) {
  const std::vector<std::uint8_t> bytes = PathFileBuilder::Grid(6, 6).Bytes();
  ZORPathFinder::Instance().LoadWalkPathsFromMemory(bytes.data(), bytes.size(),
                                                    ZORPathFinder::kWalkHeightOffset);
  const XQVector3 start(0.0f, 0.0f, 0.0f);
  m_actor.RouteTo(XQVector3(5.0f, 0.0f, 5.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  // The shrug depends on this. A path with no move points left is given up silently, as the
  // blocked wall test shows, so the graph is loaded to have points in between.
  ASSERT_TRUE(m_actor.GetPath()->HasMovePointsLeft());
  for (int i = 0; i < 5; ++i) HeldFrame(start, 0.125f);
  EXPECT_TRUE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "");
  HeldFrame(start, 0.125f);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "shrug ");
}

TEST_F(ZORActorAgileTest, AStuckForcedMoveIsPlacedAtTheTargetAfterASecond) {
  const XQVector3 start(0.0f, 0.0f, 0.0f);
  const XQVector3 target(0.0f, 0.0f, 8.0f);
  m_actor.RouteTo(target, ZOR_ROUTE_PLAN_PATH | ZOR_ROUTE_FORCE_ARRIVAL, 0.05f);
  // Twelve frames are 1.5 s. The timer then reads 0.125, the length of one frame, and the
  // thirteenth frame ends the wait: the actor is placed and reports an arrival where an unforced
  // move would have shrugged.
  for (int i = 0; i < 12; ++i) HeldFrame(start, 0.125f);
  EXPECT_TRUE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "");
  EXPECT_FLOAT_EQ(m_actor.m_forcedArrivalTimer, 0.125f);
  HeldFrame(start, 0.125f);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "ended ");
  // The actor was held 8 m away through every frame, so nothing but the placement can bring it
  // this close.
  EXPECT_LT(HorizontalDistance(m_actor.m_workingPosition, target), 0.1f);
}

TEST_F(ZORActorAgileTest, AWallBlockingTheWayForAFifthOfASecondIsStuck) {
  // A wall across the way at z = 1.5, facing the actor.
  m_world.AddWall(3.0f, 1.5f, -3.0f, 1.5f, 0.0f, 3.0f);
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 6.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  int firstBlocked = -1;
  int frame = 0;
  for (; frame < 200 && m_actor.HasPath(); ++frame) {
    m_actor.Update(0.05f);
    // Remembers the first frame that counted blocked time, since the walk up to the wall takes a
    // number of frames that the test does not fix.
    if (firstBlocked < 0 && m_actor.m_blockedTime > 0.0f) firstBlocked = frame;
  }
  ASSERT_GE(firstBlocked, 0);
  EXPECT_FALSE(m_actor.HasPath());
  // The straight path has no points left: no shrug.
  EXPECT_EQ(m_actor.calls, "");
  // Given up after about 0.2 s blocked, well before half a second.
  EXPECT_LE(frame - firstBlocked, 6);
  EXPECT_LT(m_actor.m_workingPosition.z, 1.5f);
  // Without a path nothing is blocked.
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_blockedTime, 0.0f);
}

TEST_F(ZORActorAgileTest, TargetsUpToOneAndAHalfAboveTheFeetCountAtTheFeet) {
  struct Case {
    float targetY;
    float objectY;
    float clampedY;
  };
  // The feet are at 0. A target up to 1.5 above them drops to the feet, and 1.6 is kept. A target
  // below the feet is kept only when its object is below them too: -0.5 stays with the object at
  // -1, but becomes 0 with the object at 1.
  const Case cases[] = {{1.4f, 0.0f, 0.0f},
                        {1.5f, 0.0f, 0.0f},
                        {1.6f, 0.0f, 1.6f},
                        {-0.5f, 1.0f, 0.0f},
                        {-0.5f, -1.0f, -0.5f},
                        {0.0f, 0.0f, 0.0f},
                        // A hot spot on the player's own floor, its walk target
                        // lowered by its interact height.
                        {-2.0f, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    XQVector3 out;
    m_actor.ClampTargetHeight(out, XQVector3(1.0f, c.targetY, 2.0f), XQVector3(0.0f, c.objectY, 0.0f));
    // Only the height may change; x and z must come back as they were given.
    EXPECT_EQ(out, XQVector3(1.0f, c.clampedY, 2.0f)) << c.targetY << " " << c.objectY;
  }
  // An object whose reach point is 1.2 above the feet is already reached.
  m_actor.RouteToObject(XQVector3(0.0f, 1.2f, 3.0f), XQVector3(0.1f, 1.2f, 0.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "ended ");
  EXPECT_EQ(m_actor.m_targetPosition, XQVector3(0.1f, 1.2f, 0.0f));
  EXPECT_EQ(m_actor.m_objectIntPosition, XQVector3(0.0f, 1.2f, 3.0f));
}

TEST_F(ZORActorAgileTest, AFollowedObjectIsReplannedOnlyForPlannedMoves) {
  FakeLogic logic;
  XQObject graphic;
  XQMatrix4 at;
  at.SetIdentity();
  at.pos = XQVector3(0.0f, 0.0f, 6.0f);
  graphic.SetLocalTransform(at, 0);
  FakeLogicObject& object = logic.Core().AddProcess(0x10004, &graphic);

  m_actor.RouteToLogicObject(&object, ZOR_ROUTE_PLAN_PATH, 0.05f);
  EXPECT_EQ(m_actor.m_pPathfindToObject, &object);
  EXPECT_EQ(m_actor.m_targetPosition, at.pos);
  at.pos = XQVector3(2.0f, 0.0f, 6.0f);
  graphic.SetLocalTransform(at, 0);
  // The object has moved 2 m, but the old target holds for five frames, 0.25 s. The sixth frame
  // takes the new position and plans again, so a moving object is followed in steps and not frame
  // by frame.
  for (int i = 0; i < 5; ++i) m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_targetPosition, XQVector3(0.0f, 0.0f, 6.0f));
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_targetPosition, at.pos);
  EXPECT_EQ(m_actor.m_pPathfindToObject, &object);
  EXPECT_TRUE(m_actor.HasPath());

  // A straight move forgets the object when it would take its place again.
  m_actor.RouteToLogicObject(&object, 0, 0.05f);
  EXPECT_EQ(m_actor.m_pPathfindToObject, &object);
  // The same six frames with a straight move: at the moment the planned move would take the new
  // position, the pointer is cleared instead. That also leaves the actor, which outlives the local
  // logic, without a pointer into it.
  for (int i = 0; i < 6; ++i) m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_pPathfindToObject, nullptr);
}

TEST_F(ZORActorAgileTest, AnAutomaticAgileActionEndsTheWalk) {
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 5.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  // Set after RouteTo so that the route begins normally. One frame then ends it 5 m short of the
  // target, and it still counts as an arrival.
  m_actor.autoAction = 1;
  m_actor.Update(0.05f);
  EXPECT_FALSE(m_actor.HasPath());
  EXPECT_EQ(m_actor.calls, "ended ");
}

TEST_F(ZORActorAgileTest, RouteSpeedAndKeptMoveAction) {
  ZORRouterActor& router = *m_actor.GetActorRouter();
  // The modifier is set before any route exists and stays on the router. The first Update shows
  // that it has no effect alone, and the route that follows picks it up as a run.
  router.SetRouteModifier(ZOR_ROUTE_SPEED_RUN);
  // Not routing and not the player: the modifier does not apply.
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_NONE);
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 5.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_RUN);
  // Flag 4 keeps the move action across frames.
  router.SetRouteModifier(ZOR_ROUTE_SPEED_UNDEFINED);
  m_actor.RouteTo(XQVector3(0.0f, 0.0f, 5.0f), ZOR_ROUTE_PLAN_PATH | ZOR_ROUTE_KEEP_MOVE_ACTION, 0.05f);
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_moveAction, ZOR_MOVE_WALK);
}

TEST_F(ZORActorAgileTest, OneSidedWalls) {
  XQCollisionTriangle wall;
  wall.m_vertices[0] = XQVector3(-1.0f, 0.0f, 1.0f);
  wall.m_vertices[1] = XQVector3(1.0f, 0.0f, 1.0f);
  wall.m_vertices[2] = XQVector3(1.0f, 2.0f, 1.0f);
  wall.m_normal = XQVector3(0.0f, 0.0f, -1.0f);
  struct Case {
    float lastZ;
    float nowZ;
    bool collides;
  };
  // In front at the end of the last frame (z < 1): pushed, even after
  // crossing; behind it or on it and now behind: passes.
  const Case cases[] = {{0.5f, 0.8f, true},  {0.5f, 1.2f, true}, {1.2f, 0.8f, false},
                        {1.0f, 1.2f, false}, {1.0f, 0.8f, true}, {1.5f, 1.6f, false}};
  // The last position decides and the present one only settles a tie. From 1.2 to 0.8 the actor
  // was behind the wall, so it passes although it now stands in front. From exactly 1.0, on the
  // wall, going to 0.8 collides and going to 1.2 passes.
  for (const Case& c : cases) {
    m_actor.m_lastPosition = XQVector3(0.0f, 0.0f, c.lastZ);
    m_actor.m_workingPosition = XQVector3(0.0f, 0.0f, c.nowZ);
    EXPECT_EQ(m_actor.IsCollidableTriangle(wall), c.collides) << c.lastZ << " " << c.nowZ;
  }
  // The line sensor's hits never collide.
  m_actor.m_lastPosition = XQVector3(0.0f, 0.0f, 0.0f);
  // The pointer in the user data marks a hit as the sensor's own. The actor stands in front of the
  // wall here, so without the mark this triangle would collide.
  wall.m_userData.m_pointer = m_actor.m_collisionLineSensor;
  EXPECT_FALSE(m_actor.IsCollidableTriangle(wall));
}

TEST_F(ZORActorAgileTest, ContactMarkupDependsOnFacingAndSensor) {
  XQCollisionTriangle wall;
  struct Case {
    std::int32_t markup;
    float facing;
    bool sensor;
    std::int32_t flags;
  };
  const Case cases[] = {
      {0x7fff, 0.0f, true, 0x703f},  {0x2001, 0.0f, false, 0}, {0x4001, 0.5f, false, 0x4001},
      {0x2801, 0.9f, false, 0x2800}, {0x0001, 0.9f, false, 0}, {0x0820, 0.9f, true, 0x0800},
  };
  // Facing and sensor each let some bits through. At facing 0 the sensor takes only 0x0fc0 out of
  // 0x7fff, while without it 0x2001 is lost entirely. Bit 0x1 passes at 0.5 but not at 0.9, and
  // 0x0800 passes at 0.9 with or without the sensor.
  for (const Case& c : cases) {
    wall.m_userData.m_flags = c.markup;
    wall.m_userData.m_pointer = c.sensor ? m_actor.m_collisionLineSensor : nullptr;
    EXPECT_EQ(m_actor.GetContactMarkupFlags(wall, c.facing, 1.0f), c.flags) << std::hex << c.markup;
  }
}

TEST_F(ZORActorAgileTest, FloorSurfaceByToe) {
  m_actor.m_floorTriangle.m_userData.m_flags = 0x03000000;
  m_actor.m_leftToeMarkupFlags = 0x05000000;
  m_actor.m_rightToeMarkupFlags = 0;
  m_actor.m_inContactWithFloor = 1;
  // The surface is the top byte of the markup, so 0x05000000 gives 5. A toe with no markup falls
  // back to the default surface, and a bone that is not a toe reads the floor triangle, here 3.
  // Without floor contact that last answer is 0.
  EXPECT_EQ(m_actor.GetFloorSurfaceAt(ZOR_BONE_LEFT_TOE), 5);
  EXPECT_EQ(m_actor.GetFloorSurfaceAt(ZOR_BONE_RIGHT_TOE), g_defaultFloorSurfaceType);
  EXPECT_EQ(m_actor.GetFloorSurfaceAt(0), 3);
  m_actor.m_inContactWithFloor = 0;
  EXPECT_EQ(m_actor.GetFloorSurfaceAt(0), 0);
}

TEST_F(ZORActorAgileTest, WallsAreBuiltFromTheirTriangleAndPlacedAlong) {
  // A wall 4 wide and 2 high along x at z = 1, facing the actor (-z).
  XQCollisionTriangle t;
  t.m_vertices[0] = XQVector3(2.0f, 0.0f, 1.0f);
  t.m_vertices[1] = XQVector3(-2.0f, 0.0f, 1.0f);
  t.m_vertices[2] = XQVector3(-2.0f, 2.0f, 1.0f);
  t.m_normal = XQVector3(0.0f, 0.0f, -1.0f);
  VerticalWallData wall;
  m_actor.BuildVerticalWall(wall, t);
  // Three corners are enough: the bottom edge gives the width of 4 and the upright edge the height
  // of 2. The pan is the heading of the normal, so a wall facing -z has a pan of pi.
  EXPECT_FLOAT_EQ(wall.m_width, 4.0f);
  EXPECT_FLOAT_EQ(wall.m_height, 2.0f);
  EXPECT_EQ(wall.m_topLeftVertex, XQVector3(2.0f, 2.0f, 1.0f));
  EXPECT_NEAR(wall.m_rightVector.x, 1.0f, 1e-6f);
  EXPECT_NEAR(wall.m_panRadians, 3.14159265f, 1e-5f);
  EXPECT_EQ(wall.m_nBoxPuzzles, 0u);

  m_actor.m_workingPosition = XQVector3(0.5f, 0.0f, 0.5f);
  // Offsets start at the top-left corner and run against m_rightVector: the corner is at x = 2 and
  // the actor at 0.5, which gives 1.5.
  EXPECT_FLOAT_EQ(m_actor.GetOffsetAlongWall(wall), 1.5f);
  XQVector3 position;
  XQVector3 direction;
  float heading = 0.0f;
  m_actor.ComputeWallPlacement(wall, position, direction, heading);
  // The placement is the actor's own x carried onto the wall's top edge, and the direction points
  // into the wall, opposite to its normal.
  EXPECT_NEAR(position.x, 0.5f, 1e-5f);
  EXPECT_NEAR(position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(position.z, 1.0f, 1e-5f);
  EXPECT_NEAR(direction.z, 1.0f, 1e-5f);
  // Near an end the placement keeps a sphere's radius from it.
  m_actor.m_workingPosition = XQVector3(1.9f, 0.0f, 0.5f);
  m_actor.ComputeWallPlacement(wall, position, direction, heading);
  // The corner is at 2 and the radius 0.4, so 1.9 is pulled back to 1.6.
  EXPECT_NEAR(position.x, 1.6f, 1e-5f);
  m_actor.m_collidingVerticalWall = wall;
  // With a margin of 0.4 on a wall 4 wide, offsets from 0.4 to 3.6 are inside; 1.0 passes and 3.7
  // does not.
  EXPECT_TRUE(m_actor.IsWithinWall(1.0f, 0.4f));
  EXPECT_FALSE(m_actor.IsWithinWall(3.7f, 0.4f));
  // This one takes the actor's own offset, 2 - 1.9 = 0.1, and accepts it although a sphere of 0.4
  // reaches past the wall's end.
  EXPECT_TRUE(m_actor.IsWithinWallForSphere(0.4f));
}

// The wall of a ledge across the way at z = 1, 4 wide, facing the actor
// (-z), its top at `top` and its bottom at `bottom`.
XQCollisionTriangle LedgeWall(float top, float bottom, std::int32_t markup = 0x1) {
  // The corners follow the same order as in the wall building test, so offsets start at x = 2 here
  // too and the wall is 4 wide and top - bottom high.
  XQCollisionTriangle t;
  t.m_vertices[0] = XQVector3(2.0f, bottom, 1.0f);
  t.m_vertices[1] = XQVector3(-2.0f, bottom, 1.0f);
  t.m_vertices[2] = XQVector3(-2.0f, top, 1.0f);
  t.m_normal = XQVector3(0.0f, 0.0f, -1.0f);
  t.m_userData.m_flags = markup;
  return t;
}

// Stands the actor before the wall with this frame's markup.
void FaceBuiltWall(ZORActorAgile& actor, const XQCollisionTriangle& wall) {
  // Writes what a frame's wall contact would leave behind, without running a frame. The actor
  // itself is not moved, so callers must place it. Box puzzles are looked up while the wall is
  // built, so they have to be in the world before this call.
  actor.BuildVerticalWall(actor.m_collidingVerticalWall, wall);
  actor.m_collidingMarkupFlags = wall.m_userData.m_flags;
  actor.m_inContactWithFloor = 1;
}

ZORObjectAnimatorActorAgile& AgileAnimator(ZORActorAgile& actor) {
  return *dynamic_cast<ZORObjectAnimatorActorAgile*>(actor.GetActorAnimator());
}

TEST_F(ZORActorAgileTest, ClimbsByTheLedgesHeight) {
  struct Case {
    float top;
    std::int32_t animation;
    std::uint32_t looping;
  };
  const Case cases[] = {{0.5f, ZOR_AGILE_CLIMB05, ZOR_LOOPING_ON_FOOT},
                        {1.0f, ZOR_AGILE_CLIMB10, ZOR_LOOPING_ON_FOOT},
                        {1.5f, ZOR_AGILE_CLIMB15, ZOR_LOOPING_ON_FOOT},
                        {2.0f, ZOR_AGILE_CLIMB20, ZOR_LOOPING_ON_FOOT},
                        {2.52f, ZOR_AGILE_CLIMB_TO_HANG, ZOR_LOOPING_HANGING}};
  // Bit 0x1 allows the climb from the feet, while 0x2 and 0x4 count once the actor hangs. The
  // heights are 0.5 apart, and 2.52 still matches the hanging height, so a ledge need not be
  // exact.
  for (const Case& c : cases) {
    PlaceAt(XQVector3(0.5f, 0.0f, 0.55f));
    // Put back for each case because an action may change the looping type, as the climb to
    // hanging does, and a climb from the feet is tested each time.
    AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_ON_FOOT);
    FaceBuiltWall(m_actor, LedgeWall(c.top, 0.0f, 0x1 | 0x2 | 0x4));
    ASSERT_TRUE(m_actor.CanGrabClimb()) << c.top;
    EXPECT_EQ(m_actor.IsLedgeAtHangHeight(), c.looping == ZOR_LOOPING_HANGING);
    // Only the climb to hanging leaves the top still to reach.
    EXPECT_EQ(m_actor.GrabClimb(), c.looping != ZOR_LOOPING_HANGING) << c.top;
    EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(c.animation)) << c.top;
    EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), c.looping);
    // While it plays, nothing else starts.
    EXPECT_FALSE(m_actor.CanGrabClimb());
    m_actor.GetActorAnimator()->ResetNonLooping();
  }
  // Climbing to hanging tells what the ledge allows next.
  EXPECT_EQ(m_actor.m_willBeAbleToClimb, 2);
  EXPECT_EQ(m_actor.m_willBeAbleToDrop, 2);

  PlaceAt(XQVector3(0.5f, 0.0f, 0.55f));
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_ON_FOOT);
  FaceBuiltWall(m_actor, LedgeWall(2.2f, 0.0f));
  // 2.2 lies between the 2.0 climb and the hanging height and matches neither, so it is an error
  // in the level's markup and not a move that is quietly refused.
  EXPECT_EQ(QyFatalTextOf([&] { m_actor.GrabClimb(); }),
            "Invalid climb height, 2.200 metres - incorrect markup?");
  // A ledge at the feet does nothing; no climb markup, nothing either.
  FaceBuiltWall(m_actor, LedgeWall(0.0f, -1.0f));
  m_actor.GrabClimb();
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
  FaceBuiltWall(m_actor, LedgeWall(1.0f, 0.0f, 0x80));
  EXPECT_FALSE(m_actor.CanGrabClimb());
  m_actor.GrabClimb();
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
}

TEST_F(ZORActorAgileTest, HangingMovesNeedTheLedgeToGoOnAtItsEnds) {
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_HANGING);
  FaceBuiltWall(m_actor, LedgeWall(2.5f, 0.0f, 0x2 | 0x4));
  struct Case {
    float x;
    std::int32_t ledgeFlags;
    bool can;
  };
  // Offsets grow from the top-left corner at x = 2 toward -x.
  const Case cases[] = {{0.0f, 0, true},   {1.9f, 0, false},   {1.9f, 0x1, true},
                        {-1.9f, 0, false}, {-1.9f, 0x8, true}, {-1.9f, 0x1, false}};
  // In the middle no flag is needed. At x = 1.9 the offset is 0.1 and the ledge must go on to the
  // left, flag 0x1. At x = -1.9 it is 3.9 of 4 and needs 0x8; there 0x1 does not help, since it
  // speaks for the other end.
  for (const Case& c : cases) {
    m_actor.m_workingPosition = XQVector3(c.x, 0.0f, 0.6f);
    m_actor.m_collidingLedgeFlags = c.ledgeFlags;
    EXPECT_EQ(m_actor.CanGrabClimb(), c.can) << c.x << " " << c.ledgeFlags;
    EXPECT_EQ(m_actor.CanHangDrop(), c.can) << c.x << " " << c.ledgeFlags;
  }
  m_actor.m_workingPosition = XQVector3(0.0f, 0.0f, 0.6f);
  m_actor.GrabClimb();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_CLIMB));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  // The looping type has already changed to on foot, yet the actor still counts as hanging while
  // the climb plays. Code that reads the looping type alone would get the other answer.
  EXPECT_TRUE(m_actor.IsHanging());
}

TEST_F(ZORActorAgileTest, ActionsOnFootNeedTheirMarkupAndStateTestsFollowTheLoopingType) {
  struct Case {
    std::int32_t markup;
    bool jump, railing, sidestep;
  };
  const Case cases[] = {
      {0x100, true, false, false}, {0x2000, false, true, false}, {0x20, false, false, true}};
  // Each row sets one bit and expects one action, so a bit that also let through a neighbour's
  // action would fail. Losing the floor refuses all three whatever the markup.
  for (const Case& c : cases) {
    m_actor.m_collidingMarkupFlags = c.markup;
    m_actor.m_inContactWithFloor = 1;
    EXPECT_EQ(m_actor.CanJump(), c.jump);
    EXPECT_EQ(m_actor.CanMountRailing(), c.railing);
    EXPECT_EQ(m_actor.CanSidestepTrigger(), c.sidestep);
    m_actor.m_inContactWithFloor = 0;
    EXPECT_FALSE(m_actor.CanJump() || m_actor.CanMountRailing() || m_actor.CanSidestepTrigger());
  }
  struct Mode {
    std::uint32_t looping;
    bool (ZORActorAgile::*test)() const;
  };
  const Mode modes[] = {{ZOR_LOOPING_HANGING, &ZORActorAgile::IsHanging},
                        {ZOR_LOOPING_LADDER, &ZORActorAgile::IsOnLadder},
                        {ZOR_LOOPING_RAILING, &ZORActorAgile::IsOnRailing},
                        {ZOR_LOOPING_SIDESTEP, &ZORActorAgile::IsSidestepping},
                        {ZOR_LOOPING_BOX, &ZORActorAgile::IsAtBox}};
  for (const Mode& mode : modes) {
    AgileAnimator(m_actor).SetLoopingType(mode.looping);
    EXPECT_TRUE((m_actor.*mode.test)()) << mode.looping;
    EXPECT_TRUE(m_actor.IsInAgileMode());
    EXPECT_FALSE(m_actor.IsOnFoot());
    // A planned move in an agile mode walks straight.
    m_actor.RouteTo(XQVector3(0.0f, 0.0f, 3.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
    EXPECT_FALSE(m_actor.HasPath());
    EXPECT_EQ(m_actor.m_moveToPosition, 1u);
  }
  // Creeping has its own looping type but still counts as on foot, so IsOnFoot is not a comparison
  // with one value.
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_CREEPING);
  EXPECT_TRUE(m_actor.IsOnFoot());
}

TEST_F(ZORActorAgileTest, LaddersAreClimbedFromTheBottomFacingThemOrFromTheTopFacingAway) {
  // A ladder wall 3 high from the feet, facing the actor (heading 180).
  FaceBuiltWall(m_actor, LedgeWall(3.0f, 0.0f, 0x800));
  struct Case {
    float feet;
    float pan;
    bool can;
  };
  const Case cases[] = {{0.0f, 0.0f, true},
                        {0.0f, 180.0f, false},
                        {2.0f, 180.0f, true},
                        {2.0f, 0.0f, false},
                        {1.0f, 0.0f, false}};
  // From the bottom the actor must face the wall, pan 0, and from the top it must face away, pan
  // 180. The top counts with the feet a metre below it, at 2 on a ladder 3 high. At 1 the actor is
  // near neither end and is refused.
  for (const Case& c : cases) {
    m_actor.m_workingPosition.y = c.feet;
    m_actor.m_displayPan = c.pan;
    EXPECT_EQ(m_actor.CanClimbLadder(), c.can) << c.feet << " " << c.pan;
  }
}

TEST_F(ZORActorAgileTest, WallContactsBuildTheWallAndItsEndsKeepOnlySomeMarkup) {
  // A climbable ledge 1 high across the way.
  m_world.AddWall(2.0f, 1.0f, -2.0f, 1.0f, 0.0f, 1.0f, 0x1);
  PlaceAt(XQVector3(0.5f, 0.0f, 0.55f));
  // The only place here where a real frame finds the wall by collision. It must end with the same
  // fields that FaceBuiltWall writes by hand, which is what makes the other wall tests meaningful.
  m_actor.Update(0.05f);
  EXPECT_TRUE(m_actor.m_collidingMarkupFlags & 0x1);
  EXPECT_FLOAT_EQ(m_actor.m_collidingVerticalWall.m_width, 4.0f);
  EXPECT_FLOAT_EQ(m_actor.m_collidingVerticalWall.m_height, 1.0f);
  EXPECT_TRUE(m_actor.CanGrabClimb());
  EXPECT_FALSE(m_actor.IsLedgeAtHangHeight());

  // Beyond the wall's end its markup does not count.
  VerticalWallData wall = m_actor.m_collidingVerticalWall;
  m_actor.m_collidingMarkupFlags = 0;
  // The corner is at x = 2, so this offset is -0.03, just past the end.
  m_actor.m_workingPosition = XQVector3(2.03f, 0.0f, 0.55f);
  EXPECT_LT(m_actor.GetOffsetAlongWall(wall), 0.05f);
}

TEST_F(ZORActorAgileTest, AFastRunIntoAWallPlaysRunAgainstWall) {
  m_world.AddWall(3.0f, 1.0f, -3.0f, 1.0f, 0.0f, 3.0f);
  // Touching the wall: the sphere's radius from it.
  PlaceAt(XQVector3(0.0f, 0.0f, 0.6f));
  SphereCollisionData contact;
  // The contact is filled in by hand and handed straight to OnSingleWallContact, so speed is the
  // one thing that differs between the two calls: 1.0 does nothing and 3.44 plays the animation.
  // The triangle has no markup, so no other action can answer.
  contact.m_valid = 1;
  contact.m_directionAligned = 1;
  contact.m_triangleCached = LedgeWall(3.0f, 0.0f, 0);
  m_actor.m_inContactWithFloor = 1;
  m_actor.m_currentSpeed = 1.0f;
  m_actor.OnSingleWallContact(contact);
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
  m_actor.m_currentSpeed = 3.44f;
  m_actor.OnSingleWallContact(contact);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_RUN_AGAINST_WALL));
}

// A ledge at z = 1: the floor at 0 stops there; beyond it, the floor lies
// at the depth each test adds.
class ZORActorAgileDropTest : public ZORActorAgileTest {
 protected:
  ZORActorAgileDropTest() : ZORActorAgileTest(1.0f, 0.0f) {}
  void Drop(float depth) {
    // Floors are added and not replaced, so calling Drop again leaves the earlier ones in the
    // world.
    m_world.AddFloor(-20.0f, 1.0f, 20.0f, 20.0f, -depth);
    PlaceAt(XQVector3(0.5f, 0.0f, 0.6f));
    AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_ON_FOOT);
    // The wall's top is level with the feet and its bottom lies on the lower floor; 0x80 is the
    // markup that allows going down here.
    FaceBuiltWall(m_actor, LedgeWall(0.0f, -depth, 0x80));
  }
};

TEST_F(ZORActorAgileDropTest, ADeepDropHangsFirst) {
  Drop(3.0f);
  EXPECT_TRUE(m_actor.CanHangDrop());
  EXPECT_TRUE(m_actor.IsDropDeep());
  m_actor.HangDrop();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_DROP_TO_HANG));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_HANGING);
  // Starting the hang changes the answer for the very same ledge, so whoever needs to know must
  // ask before calling HangDrop.
  EXPECT_FALSE(m_actor.IsDropDeep());
}

TEST_F(ZORActorAgileDropTest, DropsByTheFloorsDepth) {
  // Deepest first: each floor added lies above the ones before.
  const std::pair<float, std::int32_t> cases[] = {
      {2.0f, ZOR_AGILE_DROP20}, {1.5f, ZOR_AGILE_DROP15}, {1.0f, ZOR_AGILE_DROP10}, {0.5f, ZOR_AGILE_DROP05}};
  for (const auto& [depth, animation] : cases) {
    // The wall is rebuilt with the new depth each time, and Drop also puts the looping type back
    // on foot.
    Drop(depth);
    EXPECT_FALSE(m_actor.IsDropDeep());
    m_actor.HangDrop();
    EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(animation)) << depth;
    m_actor.GetActorAnimator()->ResetNonLooping();
  }
}

TEST_F(ZORActorAgileDropTest, AnUnmarkedDepthIsFatal) {
  Drop(1.2f);
  // 1.2 falls between the drops of 1.0 and 1.5. As with climbs, a depth without an animation is
  // fatal.
  EXPECT_EQ(QyFatalTextOf([&] { m_actor.HangDrop(); }), "Invalid drop height - incorrect markup?");
}

TEST_F(ZORActorAgileDropTest, LettingGoOfALedgeNot2point5HighFalls) {
  Drop(3.0f);
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_HANGING);
  // The floor is 3.0 down, which the drop from hanging does not fit, so the actor falls. Floor
  // contact is cleared at once. With the floor at 2.5 the same call ends on foot instead.
  m_actor.HangDrop();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_FALL));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_FALLING);
  EXPECT_EQ(m_actor.m_inContactWithFloor, 0u);
}

TEST_F(ZORActorAgileTest, ShimmyingStopsShortOfTheEndsAndShufflesToCorners) {
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_HANGING);
  FaceBuiltWall(m_actor, LedgeWall(2.5f, 0.0f, 0x8 | 0x2 | 0x4));
  const float toLeft = 1.0f;
  // Offset 0.5 with a cycle of 0.5: a whole cycle would end within 0.24 of
  // the end, and the ledge has no corner there.
  m_actor.m_workingPosition = XQVector3(1.5f, 0.0f, 0.6f);
  m_actor.ShimmyOnLedge(toLeft);
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
  // Offset 1.0: a whole cycle.
  m_actor.m_workingPosition = XQVector3(1.0f, 0.0f, 0.6f);
  m_actor.ShimmyOnLedge(toLeft);
  // The offset of 1.0 less a cycle of 0.5 leaves 0.5 to the end, which is enough room.
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_SHIMMY_LEFT));
  EXPECT_EQ(m_actor.m_willBeAbleToClimb, 2);
  m_actor.GetActorAnimator()->ResetNonLooping();
  // Requests across the wall do nothing.
  m_actor.ShimmyOnLedge(0.3f);
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());

  // An inside corner at the left end: shuffle to 0.5 first, then turn it.
  m_actor.m_collidingLedgeFlags = 0x2;
  m_actor.m_collidingMarkupFlagsLedgeLeft = 0x8 | 0x2;
  // The offset is now 2 - 1.3 = 0.7, and the corner is turned from 0.5, so 0.2 remains to be
  // shuffled.
  m_actor.m_workingPosition = XQVector3(1.3f, 0.0f, 0.6f);
  m_actor.ShimmyOnLedge(toLeft);
  EXPECT_EQ(m_actor.m_shufflingOnLedgeStatus, ZORActorAgile::LEDGE_SHUFFLE_SHUFFLING);
  EXPECT_FLOAT_EQ(m_actor.m_shuffleTargetExtension, 0.5f);
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
  int frames = 0;
  // The shuffle is moved by UpdateHanging and not by a one-shot animation, so the status is what
  // tells when it is over. The limit of 100 stops a shuffle that does not arrive.
  while (m_actor.m_shufflingOnLedgeStatus == ZORActorAgile::LEDGE_SHUFFLE_SHUFFLING && frames < 100) {
    m_actor.UpdateHanging(0.05f);
    // A negative speed marks the movement to the left.
    EXPECT_EQ(m_actor.m_currentSpeed, -1.0f);
    ++frames;
  }
  // 0.2 m at 0.72 m/s.
  EXPECT_GE(frames, 6);
  EXPECT_LE(frames, 7);
  EXPECT_EQ(m_actor.m_shufflingOnLedgeStatus, ZORActorAgile::LEDGE_SHUFFLE_ARRIVED);
  // Arriving and turning take separate frames: the shuffle stops as ARRIVED, and the next call
  // starts the corner animation and moves on to DONE.
  m_actor.UpdateHanging(0.05f);
  EXPECT_EQ(m_actor.m_shufflingOnLedgeStatus, ZORActorAgile::LEDGE_SHUFFLE_DONE);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_SHIMMY_INSIDE_LEFT));
  EXPECT_EQ(m_actor.m_traversingLedgeCorner, 1u);
}

TEST_F(ZORActorAgileTest, LaddersAreLeftAtTheirEnds) {
  // A ladder 4 high from the feet.
  FaceBuiltWall(m_actor, LedgeWall(4.0f, 0.0f, 0x800));
  m_actor.m_displayPan = 0.0f;
  // Mounting comes first because it stores the route points that the cases below are measured
  // against. The bottom point is at the feet, and the top one a metre below the ladder's end, 4 -
  // 1 = 3.
  m_actor.ClimbLadder();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_LADDER_BOTTOM_ON));
  EXPECT_TRUE(m_actor.IsOnLadder());
  EXPECT_EQ(m_actor.m_mountedLadderFromTheBottom, 1u);
  EXPECT_EQ(m_actor.m_moveTypeRequested, 2u);
  EXPECT_FLOAT_EQ(m_actor.m_ladderBottomRoutePoint.y, 0.0f);
  EXPECT_FLOAT_EQ(m_actor.m_ladderTopRoutePoint.y, 3.0f);
  m_actor.GetActorAnimator()->ResetNonLooping();

  struct Case {
    float feet;
    float scalar;
    std::int32_t animation;
    bool leaves;
  };
  const Case cases[] = {{1.0f, 1.0f, ZOR_AGILE_LADDER_UP, false},
                        {2.0f, 1.0f, ZOR_AGILE_LADDER_TOP_OFF, true},
                        {1.1f, -1.0f, ZOR_AGILE_LADDER_DOWN, false},
                        {1.0f, -1.0f, ZOR_AGILE_LADDER_BOTTOM_OFF, true},
                        {1.0f, 0.1f, -1, false}};
  for (const Case& c : cases) {
    // Cases that leave the ladder reset both the looping type and the requested move type, so both
    // are put back before each step.
    AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_LADDER);
    m_actor.m_moveTypeRequested = 2;
    m_actor.m_workingPosition.y = c.feet;
    m_actor.m_moveScalar = c.scalar;
    // Going up from 2.0, a metre under the top route point, leaves the ladder, and so does going
    // down from 1.0, a metre above the bottom one. At 1.1 there is still room for a step down. A
    // scalar of 0.1 is too weak to move at all.
    m_actor.UpdateLadder();
    if (c.animation < 0) {
      EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
    } else {
      EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(c.animation)) << c.feet << " " << c.scalar;
    }
    EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), c.leaves ? ZOR_LOOPING_ON_FOOT : ZOR_LOOPING_LADDER);
    EXPECT_EQ(m_actor.m_moveTypeRequested, c.leaves ? 0u : 2u);
    m_actor.GetActorAnimator()->ResetNonLooping();
  }
}

TEST_F(ZORActorAgileTest, RailingsAndSidestepsAreMountedAndLeftWithinTheWall) {
  FaceBuiltWall(m_actor, LedgeWall(1.0f, 0.0f, 0x2000));
  m_actor.m_workingPosition = XQVector3(0.0f, 0.0f, 0.6f);
  m_actor.MountRailing();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_MOUNT_RAILING));
  EXPECT_TRUE(m_actor.IsOnRailing());
  EXPECT_EQ(m_actor.m_willBeAbleToDismountRailing, 2);
  m_actor.GetActorAnimator()->ResetNonLooping();
  EXPECT_TRUE(m_actor.CanDismountRailing());
  // At 1.8 the offset is 0.2, too close to the wall's end to get off.
  m_actor.m_workingPosition.x = 1.8f;
  EXPECT_FALSE(m_actor.CanDismountRailing());
  m_actor.m_workingPosition.x = 0.0f;
  m_actor.DismountRailing();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_DISMOUNT_RAILING));
  m_actor.GetActorAnimator()->ResetNonLooping();

  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_ON_FOOT);
  FaceBuiltWall(m_actor, LedgeWall(2.0f, 0.0f, 0x20));
  m_actor.SidestepTrigger();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_STAND_TO_SIDESTEP));
  EXPECT_TRUE(m_actor.IsSidestepping());
  // The step to the wall must be over before SidestepOff is called, as a playing one-shot holds
  // back the next action.
  m_actor.GetActorAnimator()->ResetNonLooping();
  m_actor.SidestepOff();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_SIDESTEP_TO_STAND));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_ON_FOOT);
}

// The player at a box of a fake grid: the box stands at z = 1.2 in front of
// the actor at (0.5, 0, 0.6), facing +z.
class ZORActorAgileBoxTest : public ZORActorAgileTest {
 protected:
  ZORActorAgileBoxTest() {
    auto grid = std::make_unique<FakeBoxGrid>();
    // The manager takes over the grid, and this plain pointer lets tests set its answers and read
    // its moves. It stays valid because the world, a member of the base fixture, outlives it.
    m_grid = grid.get();
    m_world.GetBoxPuzzleManager().AddPuzzle(std::move(grid));
    XQMatrix4 at;
    at.SetIdentity();
    at.pos = XQVector3(0.0f, 0.0f, 1.2f);
    m_box.SetLocalTransform(at, 0);
    m_grid->topBox = &m_box;
    m_actor.m_type = 107;
    PlaceAt(XQVector3(0.5f, 0.0f, 0.6f));
    XQCollisionTriangle wall = LedgeWall(1.0f, 0.0f, 0x4000);
    wall.m_collideeObject = &m_box;
    // Has to follow AddPuzzle: the wall records its box puzzles while it is built.
    FaceBuiltWall(m_actor, wall);
    AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_BOX);
  }
  // One box-mode step with the hold asked for, toward `direction`.
  void Step(float direction) {
    m_actor.m_moveAction = ZORActorAgile::kMoveHold;
    m_actor.m_moveScalar = 1.0f;
    m_actor.m_targetPanVector = XQVector3(0.0f, 0.0f, direction);
    m_actor.GetActorAnimator()->ResetNonLooping();
    m_actor.UpdateBoxMode();
  }

  FakeBoxGrid* m_grid = nullptr;
  // Declared ahead of m_box, which is built with a pointer to it.
  FakeBoxGrid m_boxOwner;
  ZORBoxObject m_box{&m_boxOwner};
};

TEST_F(ZORActorAgileBoxTest, PushesAndPullsAskThePuzzleAndLinkTheBox) {
  // Climbing a box links it while the climb plays.
  EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
  AgileAnimator(m_actor).PlayAgileAnimation(ZOR_AGILE_CLIMB10);
  // No LinkObject call was made: the link follows from the climb animation being played.
  EXPECT_EQ(m_actor.GetLinkedObject(), &m_box);
  // The climb may have changed the looping type, and UpdateBoxMode is tested in box mode.
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_BOX);
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX));
  ASSERT_EQ(m_grid->moves.size(), 1u);
  EXPECT_EQ(m_grid->moves[0], "push 0 0");
  EXPECT_EQ(m_actor.GetLinkedObject(), &m_box);
  EXPECT_EQ(m_actor.m_linkedObjectTargetDistance, 1.0f);
  EXPECT_TRUE(m_box.IsHeld());
  EXPECT_FALSE(m_box.HasArrived());
  // Held and arrived switch together: a linked box is held and not arrived, and unlinking turns
  // both around.
  m_actor.UnlinkObject();
  EXPECT_FALSE(m_box.IsHeld());
  EXPECT_TRUE(m_box.HasArrived());

  struct Case {
    std::int32_t answer;
    std::int32_t animation;
  };
  // The puzzle's answer picks the animation: 2 is a plain refusal and 4 a box that is too high.
  // Neither links the box, so it stays where it is.
  for (const Case& c : {Case{2, ZOR_AGILE_PUSH_BOX_FAIL}, Case{4, ZOR_AGILE_PUSH_BOX_HIGH_FAIL}}) {
    m_grid->pushAnswer = c.answer;
    Step(1.0f);
    EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(c.animation)) << c.answer;
    EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
  }
  // pushAnswer still refuses with 4 at this point, but pulls are answered by pullAnswer, so this
  // one goes through.
  Step(-1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PULL_BOX));
  EXPECT_EQ(m_grid->moves.back(), "pull 0 0");
  m_actor.UnlinkObject();
  m_grid->pullAnswer = 2;
  Step(-1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PULL_BOX_FAIL));
  // Across the box nothing happens.
  m_actor.GetActorAnimator()->ResetNonLooping();
  m_actor.m_moveAction = ZORActorAgile::kMoveHold;
  m_actor.m_moveScalar = 1.0f;
  m_actor.m_targetPanVector = XQVector3(1.0f, 0.0f, 0.0f);
  m_actor.UpdateBoxMode();
  EXPECT_FALSE(m_actor.GetActorAnimator()->IsPlayingNonLooping());
}

TEST_F(ZORActorAgileBoxTest, PushesAreRefusedByObjectsAndThePartnerButNotBySectors) {
  XQObject sector;
  sector.m_type = 3;
  m_world.AddQuad(XQVector3(-2.0f, 0.0f, 2.0f), XQVector3(2.0f, 0.0f, 2.0f), XQVector3(2.0f, 3.0f, 2.0f),
                  XQVector3(-2.0f, 3.0f, 2.0f), 0, &sector);
  // The box's own triangles are looked past.
  m_world.AddQuad(XQVector3(-2.0f, 0.0f, 1.9f), XQVector3(2.0f, 0.0f, 1.9f), XQVector3(2.0f, 3.0f, 1.9f),
                  XQVector3(-2.0f, 3.0f, 1.9f), 0, &m_box);
  // So is set geometry that belongs to no object.
  m_world.AddQuad(XQVector3(-2.0f, 0.0f, 1.8f), XQVector3(2.0f, 0.0f, 1.8f), XQVector3(2.0f, 3.0f, 1.8f),
                  XQVector3(-2.0f, 3.0f, 1.8f), 0, nullptr);
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX));
  // The push test sets this global while it looks past the box. Left set, it would make later
  // collision tests skip that box.
  EXPECT_EQ(g_boxObjectToIgnore, nullptr);
  m_actor.UnlinkObject();

  XQObject crate;
  crate.m_type = 108;
  // The crate stands at 2.1, behind the three quads that were looked past, so the search must go
  // on through them to find it.
  m_world.AddQuad(XQVector3(-2.0f, 0.0f, 2.1f), XQVector3(2.0f, 0.0f, 2.1f), XQVector3(2.0f, 3.0f, 2.1f),
                  XQVector3(-2.0f, 3.0f, 2.1f), 0, &crate);
  const std::size_t asked = m_grid->moves.size();
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL));
  // The actor's own look ahead refuses first, so the puzzle is not asked and records no move.
  EXPECT_EQ(m_grid->moves.size(), asked);
}

TEST_F(ZORActorAgileBoxTest, ABoxOnTheMoveCannotBeClimbed) {
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_ON_FOOT);
  m_actor.m_inContactWithFloor = 1;
  m_actor.m_collidingMarkupFlags = 0x1;
  EXPECT_TRUE(m_actor.CanGrabClimb());
  // The wall, the markup and the floor contact stay the same, so being held is what refuses the
  // climb.
  m_box.SetHeld(true);
  EXPECT_FALSE(m_actor.CanGrabClimb());
  m_box.SetHeld(false);
  EXPECT_TRUE(m_actor.CanGrabClimb());
}

TEST_F(ZORActorAgileBoxTest, ThePartnerInFrontOrHoldingTheBoxRefusesIt) {
  ZORActorAgile partner;
  XQMatrix4 at;
  at.SetIdentity();
  at.pos = XQVector3(0.0f, 0.0f, 2.1f);
  partner.SetLocalTransform(at, 0);
  m_world.AddObject(&partner);
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL));
  // Standing higher, it is not in the way.
  at.pos.y = 1.0f;
  partner.SetLocalTransform(at, 0);
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX));
  m_actor.UnlinkObject();
  // Holding the box.
  partner.m_linkedObject = &m_box;
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL));
  Step(-1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PULL_BOX_FAIL));
  partner.m_linkedObject = nullptr;
  // A box higher than the feet fails high.
  at.pos = XQVector3(0.0f, 0.0f, 2.1f);
  partner.SetLocalTransform(at, 0);
  XQMatrix4 raised = m_box.GetLocalTransform();
  raised.pos.y = 1.0f;
  m_box.SetLocalTransform(raised, 0);
  // The partner is back in the way, which alone would give the plain failure. Getting the high one
  // shows that the box's height is looked at first.
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_HIGH_FAIL));
  // The partner is a local while the world belongs to the fixture, so it must be taken out before
  // it goes out of scope.
  m_world.RemoveObject(&partner);
}

TEST_F(ZORActorAgileBoxTest, AGrabWithoutACellOrBoxMovesNothing) {
  m_grid->topBox = nullptr;
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL));
  Step(-1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PULL_BOX_FAIL));
  // From here the wall has no puzzle at all, while before it had a puzzle that named no box. Both
  // fail with the animation, and the grid records no move.
  m_actor.m_collidingVerticalWall.m_nBoxPuzzles = 0;
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_PUSH_BOX_FAIL));
  EXPECT_TRUE(m_grid->moves.empty());
  // Without a cell the disabled test is skipped: the hold stays.
  m_grid->SetEnabled(false);
  Step(1.0f);
  // In the next test the wall does have its cell, and there a disabled puzzle does force the
  // release.
  EXPECT_EQ(m_actor.m_hasForcedUngrab, 0u);
}

TEST_F(ZORActorAgileBoxTest, LettingGoOrADisabledPuzzleReleasesTheBox) {
  m_actor.m_moveAction = ZORActorAgile::kMoveHold;
  m_actor.m_moveScalar = 0.0f;
  // The hold alone, without a direction, keeps the actor at the box.
  m_actor.UpdateBoxMode();
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_BOX);
  // One frame without the hold lets go.
  m_actor.m_moveAction = ZOR_MOVE_NONE;
  m_actor.UpdateBoxMode();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_BOX_TO_STAND));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  EXPECT_EQ(m_actor.m_hasForcedUngrab, 1u);

  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_BOX);
  m_grid->SetEnabled(false);
  // The hold and a push are both asked for, yet the disabled puzzle wins. m_forceUngrab is back at
  // 0 afterwards, so the request does not release the next box too.
  Step(1.0f);
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_BOX_TO_STAND));
  EXPECT_EQ(m_actor.m_forceUngrab, 0u);
}

TEST_F(ZORActorAgileBoxTest, TheLinkedBoxFollowsTheHandsNeverBackNorPastAMetre) {
  // The link lives as long as this animation: once it has stopped, the next UpdateLinkedObject
  // drops the box at its target.
  AgileAnimator(m_actor).PlayAgileAnimation(ZOR_AGILE_PUSH_BOX);
  const XQVector3 forward(0.0f, 0.0f, 1.0f);
  m_actor.LinkObject(&m_box, forward, 1.0f, ZORActorAgile::kBoxBone);
  ASSERT_EQ(m_actor.GetLinkedObject(), &m_box);
  const auto boneAt = [&](float z) {
    m_model.GetBone(m_boxBone).current.pos = XQVector3(0.0f, 1.0f, z);
    m_actor.UpdateLinkedObject();
    return m_box.GetLocalTransform().pos.z;
  };
  // The box moves by as much as the bone did. The bone started at 0.3 and the box at 1.2, so 0.8
  // gives 1.7. At 0.5 the box would go back to 1.4, and at 2.0 on to 2.9, more than a metre, so
  // both are ignored and 1.7 stays. At 1.1 it comes to 2.0.
  EXPECT_FLOAT_EQ(boneAt(0.8f), 1.7f);
  EXPECT_FLOAT_EQ(boneAt(0.5f), 1.7f);
  EXPECT_FLOAT_EQ(boneAt(2.0f), 1.7f);
  EXPECT_FLOAT_EQ(boneAt(1.1f), 2.0f);
  // The animation ended early: the box is placed a metre on.
  m_actor.GetActorAnimator()->ResetNonLooping();
  m_actor.UpdateLinkedObject();
  EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
  EXPECT_FLOAT_EQ(m_box.GetLocalTransform().pos.z, 2.2f);

  // A model without the bone links nothing.
  FakeBoneModel bare;
  EXPECT_EQ(QyFatalTextOf([&] {
              ZORActorAgile other;
              other.LinkObject(&m_box, forward, 1.0f, ZORActorAgile::kBoxBone);
            }),
            "ZORActorAgile failed to find bone with this ID so cannot link to object.");
}

class ZORActorAgileHangTest : public ZORActorAgileTest {
 protected:
  ZORActorAgileHangTest() : ZORActorAgileTest(20.0f, -2.5f) {}
};

TEST_F(ZORActorAgileHangTest, LettingGoAt2point5Drops) {
  PlaceAt(XQVector3(0.5f, 0.0f, 0.6f));
  AgileAnimator(m_actor).SetLoopingType(ZOR_LOOPING_HANGING);
  FaceBuiltWall(m_actor, LedgeWall(0.0f, -2.5f, 0x4));
  // The floor lies exactly 2.5 below, the one height with a drop from hanging, so the actor lands
  // on foot and does not pass through the falling mode.
  m_actor.HangDrop();
  EXPECT_TRUE(m_actor.IsPlayingAgileAnimation(ZOR_AGILE_HANG_TO_DROP));
  EXPECT_EQ(AgileAnimator(m_actor).GetLoopingType(), ZOR_LOOPING_ON_FOOT);
}

TEST_F(ZORActorAgileTest, BoxesAreGrabbedOnlyByThePlayerAndNotWhileThePartnerStandsThere) {
  auto grid = std::make_unique<FakeBoxGrid>();
  // Taken before the move. The grid stays at the same address when its ownership passes to the
  // manager, so the reference remains good.
  FakeBoxGrid& cell = *grid;
  m_world.GetBoxPuzzleManager().AddPuzzle(std::move(grid));
  PlaceAt(XQVector3(0.5f, 0.0f, 0.55f));
  FaceBuiltWall(m_actor, LedgeWall(1.0f, 0.0f, 0x4000));
  ASSERT_EQ(m_actor.m_collidingVerticalWall.m_nBoxPuzzles, 1u);
  EXPECT_EQ(m_actor.m_collidingVerticalWall.m_boxPuzzleScope[0], &cell);
  // Facing the wall: its normal's heading plus pi.
  EXPECT_NEAR(cell.askedHeading, 2.0f * 3.14159265f, 1e-5f);
  // A plain agile character never grabs.
  EXPECT_FALSE(m_actor.CanGrab());
  m_actor.m_type = 107;
  EXPECT_TRUE(m_actor.CanGrab());
  // Not a plain upper limit: 1.5 is refused, while 2.0, which is higher, is allowed again.
  cell.top = 1.5f;
  EXPECT_FALSE(m_actor.CanGrab());
  cell.top = 2.0f;
  EXPECT_TRUE(m_actor.CanGrab());

  // The partner at the box: 0.3 out from the wall, 0.5 along it.
  ZORActorAgile partner;
  XQMatrix4 at;
  at.SetIdentity();
  // The actor is at offset 1.5. At 0.5 the partner is a metre along from it and blocks the grab;
  // at x = -1, offset 3.0, it is 1.5 away and does not.
  at.pos = XQVector3(1.5f, 0.0f, 0.7f);
  partner.SetLocalTransform(at, 0);
  m_world.AddObject(&partner);
  EXPECT_FALSE(m_actor.CanGrab());
  at.pos = XQVector3(-1.0f, 0.0f, 0.7f);
  partner.SetLocalTransform(at, 0);
  EXPECT_TRUE(m_actor.CanGrab());
  m_world.RemoveObject(&partner);

  // A wall without a box cell can be grabbed.
  cell.cell = -1;
  FaceBuiltWall(m_actor, LedgeWall(1.0f, 0.0f, 0x4000));
  EXPECT_EQ(m_actor.m_collidingVerticalWall.m_nBoxPuzzles, 0u);
  EXPECT_TRUE(m_actor.CanGrab());
}

class ZORActorAgileSaveTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

TEST_F(ZORActorAgileSaveTest, TablesRoundTripAndThePathIsPlannedAgain) {
  // These sizes pin the save layout: a field added, dropped or resized in either table shows up
  // here. The qualified call below reads the base class's table, so that 332 is the agile actor's
  // own share.
  EXPECT_EQ(VerticalWallData::GetSaveItems().TotalBytes(), 76u);
  ZORPathFinder::Instance().ClearNodes();
  ZORActorAgile saved;
  EXPECT_EQ(saved.GetSaveItems().TotalBytes(), saved.ZORActor::GetSaveItems().TotalBytes() + 332u);
  saved.m_collidingVerticalWall.m_width = 3.0f;
  saved.m_collidingVerticalWall.m_boxPuzzleCellIdentifier[0] = 7;
  saved.m_shufflingOnLedgeStatus = ZORActorAgile::LEDGE_SHUFFLE_ARRIVED;
  saved.m_willBeAbleToDrop = 2;
  // Set before RouteTo, because the path starts from it and the loaded actor must plan from the
  // same place.
  saved.m_workingPosition = XQVector3(1.0f, 0.0f, 1.0f);
  saved.RouteTo(XQVector3(4.0f, 0.0f, 1.0f), ZOR_ROUTE_PLAN_PATH, 0.05f);
  ASSERT_TRUE(saved.HasPath());
  saved.m_leftToeMarkupFlags = 0x02000000;
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ZORAGILE");
  XQSaveGameImage image(save);
  ZORActorAgile loaded;
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ZORAGILE", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_collidingVerticalWall.m_width, 3.0f);
  EXPECT_EQ(loaded.m_collidingVerticalWall.m_boxPuzzleCellIdentifier[0], 7);
  EXPECT_EQ(loaded.m_collidingVerticalWall.m_panRadians, -100000.0f);
  EXPECT_EQ(loaded.m_shufflingOnLedgeStatus, ZORActorAgile::LEDGE_SHUFFLE_ARRIVED);
  EXPECT_EQ(loaded.m_willBeAbleToDrop, 2);
  EXPECT_EQ(loaded.m_leftToeMarkupFlags, 0x02000000);
  EXPECT_EQ(loaded.m_targetPosition, XQVector3(4.0f, 0.0f, 1.0f));
  EXPECT_EQ(loaded.m_pathEnd, XQVector3(4.0f, 0.0f, 1.0f));
  // Paths are not saved: the path is planned again from where it stands.
  ASSERT_TRUE(loaded.HasPath());
  // The start point is not lifted here, unlike the 0.05 in the walk on the fixture's floor.
  EXPECT_EQ(loaded.GetPath()->GetPointPosition(0), XQVector3(1.0f, 0.0f, 1.0f));
  EXPECT_EQ(loaded.GetPath()->GetMovePosition(), XQVector3(4.0f, 0.0f, 1.0f));

  // The same bytes again.
  XQSaveGame again(20);
  // Saving the loaded actor and comparing the raw data catches a field that was lost or changed on
  // the way, even one that is not checked by name above.
  const std::uint32_t second = savedrecords::Save(again, loaded.GetSaveItems(), &loaded, "ZORAGILE");
  XQSaveGameImage againImage(again);
  EXPECT_EQ(savedrecords::Data(againImage, second), savedrecords::Data(image, number));
}

TEST_F(ZORActorAgileSaveTest, BoxPuzzleIndicesAndShuffleStatesAreChecked) {
  struct Case {
    std::uint32_t puzzles;
    std::uint32_t index;
    std::int32_t shuffle;
  };
  // No box puzzle list here: a wall with one puzzle cannot be found again;
  // two puzzles, any index, or an unknown shuffle state are refused.
  const Case cases[] = {{1, 0, 0}, {2, 0, 0}, {1, 5, 0}, {0, 0, 4}, {0, 0, -1}};
  for (const Case& c : cases) {
    ZORActorAgile damaged;
    damaged.m_collidingVerticalWall.m_nBoxPuzzles = c.puzzles;
    damaged.m_collidingVerticalWall.m_boxPuzzleScopeIdxs[0] = c.index;
    // The cast lets a value outside the known states be written. Saving accepts it, and the load
    // has to refuse it.
    damaged.m_shufflingOnLedgeStatus = static_cast<ZORActorAgile::LedgeShuffleStatus>(c.shuffle);
    XQSaveGame save(20);
    const std::uint32_t number = savedrecords::Save(save, damaged.GetSaveItems(), &damaged, "ZORAGILE");
    XQSaveGameImage image(save);
    ZORActorAgile refused;
    EXPECT_EQ(savedrecords::Load(image, refused.GetSaveItems(), &refused, "ZORAGILE", number),
              XQSaveItems::kLoadFailed)
        << c.puzzles << " " << c.index << " " << c.shuffle;
  }
}

TEST(ZORActorAgileBoxSaveTest, WallsFindTheirBoxPuzzleAgainByIndexWithinTheList) {
  // This test has no fixture, so the reporter is made here, before anything that could raise a
  // fatal error.
  ScopedThrowingFatalReporter fatal;
  GameLogicWorld world("", {});
  world.Objects().GetBoxPuzzleManager().AddPuzzle(std::make_unique<FakeBoxGrid>());
  // The second grid is the one kept, so a loader that simply took the first entry would fail the
  // pointer check.
  ZORBoxPuzzleInstance* second =
      world.Objects().GetBoxPuzzleManager().AddPuzzle(std::make_unique<FakeBoxGrid>());
  struct Case {
    std::uint32_t puzzles;
    std::uint32_t index;
    bool loads;
  };
  const Case cases[] = {{1, 1, true}, {0, 9, true}, {1, 2, false}, {1, 0xffffffffu, false}, {2, 0, false}};
  // The list holds two puzzles, so index 1 is the last good one and 2 is one past the end.
  // 0xffffffff must not slip through as -1. With no puzzles the index is not looked at, so 9
  // loads, and two puzzles on one wall are refused even with a good index.
  for (const Case& c : cases) {
    ZORActorAgile saved;
    saved.m_collidingVerticalWall.m_nBoxPuzzles = c.puzzles;
    saved.m_collidingVerticalWall.m_boxPuzzleScopeIdxs[0] = c.index;
    XQSaveGame save(20);
    const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ZORAGILE");
    XQSaveGameImage image(save);
    ZORActorAgile loaded;
    EXPECT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ZORAGILE", number),
              c.loads ? XQSaveItems::kLoadOk : XQSaveItems::kLoadFailed)
        << c.puzzles << " " << c.index;
    if (c.loads && c.puzzles == 1) {
      // The pointer itself cannot be saved, so it must come from looking up the saved index in the
      // list.
      EXPECT_EQ(loaded.m_collidingVerticalWall.m_boxPuzzleScope[0], second);
    }
  }
}

}  // namespace
