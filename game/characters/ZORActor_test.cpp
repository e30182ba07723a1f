/*
 * Drives actors and their animators through fixed time steps in a made-up world of triangles and
 * checks the state that results: speed, position, pan, contacts, looping type and playing
 * animation. The fixture attaches one actor to a fake model and a soup of floors and walls; tests
 * then place it, request moves and step frames, because requests take effect in the update. Player
 * reactions use a scene of two actors, called directly without frames. Save tests write a record,
 * load it into a fresh object and expect damaged values to be refused. Fatal errors are turned
 * into exceptions, so their text can be compared.
 */
#include "game/characters/ZORActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/characters/ZORCharacterConstants.h"
#include "game/characters/ZORFacialAnimationControllerQy.h"
#include "game/characters/ZORObjectAnimatorActor.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/collision/XQCollisionLevel.h"
#include "xq/collision/XQCollisionUnitMathematicalSphere.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/maths/XQSphere.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQObject.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// Top speeds of the walk and the run. The walk value is also the border at which the animator
// changes from the walk cycle to the run cycle, and each value divides the speed to give the
// playback rate of its cycle.
constexpr float kWalkTop = 0.93002325f;
constexpr float kRunTop = 3.4441376f;

// A walking actor on a floor of the soup: model with a look bone, collision
// sphere, animations of 1 s for every standard entry.
class ZORActorTest : public ::testing::Test {
 protected:
  // The animations, the model's name and its look bone are in place before AddActor joins the
  // model to the actor, so whatever the actor looks up at that moment finds them.
  ZORActorTest() {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
    m_model.SetName("models\\hero");
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
    m_world.AddActor(m_actor, m_model, m_collision);
  }
  // Detaches the actor while the world, model and collision are still alive; the members are
  // destroyed after this body has run.
  ~ZORActorTest() override { m_world.RemoveActor(m_actor); }

  // Puts the actor at a point, turned by pan degrees about the vertical axis. Pan 0 faces +z and
  // pan 90 faces +x. The position is written after the rotation, so it stands whatever
  // SetRotationY leaves in the translation.
  void PlaceAt(const XQVector3& at, float pan = 0.0f) {
    XQMatrix4 place;
    place.SetRotationY(pan * 3.14159265f / 180.0f);
    place.pos = at;
    m_actor.SetLocalTransform(place, 0);
  }
  // Steps n frames of dt seconds, so the simulated time is n * dt: Frames(52) at the default step
  // is 2.6 s.
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) m_actor.Update(dt);
  }
  // Dereferences unchecked, so it needs an actor that has a model; an actor without one has no
  // animator.
  ZORObjectAnimatorActor& Animator() { return *m_actor.GetActorAnimator(); }

  // Declared first, so the reporter is in force while the other members are built and is the last
  // of them to go.
  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  TriangleSoupWorld m_world;
  FakeBoneModel m_model;
  XQCollisionModel m_collision;
  // Declared last, so it is destroyed before the model, collision and world it was attached to.
  ZORActor m_actor;
};

TEST_F(ZORActorTest, ModelSphereAndConstants) {
  EXPECT_EQ(m_actor.m_type, 102);
  EXPECT_EQ(m_actor.GetCollisionSphereRadius(), 0.4f);
  EXPECT_EQ(m_actor.GetBarrierSphereRadius(), 0.2f);
  ASSERT_NE(m_actor.m_collisionSphere, nullptr);
  // With its centre at 0.4 and a radius of 0.5 the sphere reaches 0.1 below the actor's origin.
  // The collision radius of 0.4 checked above is a separate value, the one that wall pushes use.
  EXPECT_EQ(m_actor.m_collisionSphere->m_localCentre, XQVector3(0.0f, 0.4f, 0.0f));
  EXPECT_FLOAT_EQ(m_actor.m_collisionSphere->m_localRadius, 0.5f);
  EXPECT_EQ(m_actor.GetReferenceBoneId(), ZOR_BONE_LOOK);
  EXPECT_EQ(Animator().GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  EXPECT_STREQ(Animator().GetActorAnimationName(ZOR_ANIM_RUN_STOP), "MOVING\\RUN_STOP.QPC");
  ASSERT_NE(m_actor.GetCharacterConstants(), nullptr);
  EXPECT_EQ(m_model.facialChannels[4], 1.0f);
  EXPECT_EQ(m_model.facialChannels[22], 1.0f);
  XQSphere bounds;
  ASSERT_TRUE(m_actor.GetBoundingSphere(bounds));
  // The centre hangs 0.18 below the look bone: 1.7 - 0.18 = 1.52. With radius 1.1 the bounds span
  // heights from 0.42 to 2.62.
  EXPECT_FLOAT_EQ(bounds.m_centre.y, 1.7f - 0.18f);
  EXPECT_FLOAT_EQ(bounds.m_radius, 1.1f);

  EXPECT_EQ(m_actor.GetDMorphAnimationController(), nullptr);
  FakeBoneModel face;
  // The flag has to be up before SetModel, which is where this actor gets its facial controller;
  // the fixture's model leaves the flag alone and its actor has none.
  face.hasFaceAnimator = true;
  ZORActor talker;
  talker.SetModel(&face);
  EXPECT_NE(dynamic_cast<ZORFacialAnimationControllerQy*>(talker.GetDMorphAnimationController()), nullptr);
  talker.RemoveModel();

  // The path is normalised: the leading slash goes, slashes become backslashes and letters become
  // capitals. The animator's names are rebuilt with the new folder in front, as the walk's name
  // shows.
  m_actor.SetAnimationPath("/chars/hero/");
  EXPECT_STREQ(m_actor.GetAnimationPath(), "CHARS\\HERO\\");
  EXPECT_STREQ(Animator().GetActorAnimationName(ZOR_ANIM_WALK), "CHARS\\HERO\\MOVING\\WALK.QPC");
}

// The fake model logs a letter for each step of a frame: F for the face, O for the head look and U
// for bringing the model up to date. The position of the letters in the log gives the order of the
// steps.
TEST_F(ZORActorTest, TheFaceGoesOnAfterTheHeadLookUnlessNothingProceduralFollowsOrAnAnimationHoldsTheBody) {
  m_model.AddBone(ZOR_BONE_HEAD, XQVector3(0.0f, 1.6f, 0.0f));
  // The head bone is added after the fixture attached the model, so the search for head bones has
  // to be run again.
  m_actor.FindHeadBones();
  // Set by hand because the fixture's model has no face animator and the actor therefore made no
  // controller of its own.
  m_actor.m_dmorphAnimationController = new ZORFacialAnimationControllerQy(&m_model);
  m_model.recordEvents = true;
  struct Case {
    const char* label;
    std::uint32_t permission;
    bool animating;
    bool faceAfterHead;
  };
  const Case cases[] = {
      {"automatic, on foot", ZOR_IK_AUTO, false, true},
      {"automatic, animating", ZOR_IK_AUTO, true, false},
      {"always on, animating", ZOR_IK_ON, true, true},
      {"always on, on foot", ZOR_IK_ON, false, true},
      {"off", ZOR_IK_OFF, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    m_actor.SetProceduralModificationsPermission(c.permission);
    if (c.animating) Animator().PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
    // Guards the case's setup: stop state 2 must go with a running non-looping animation, or the
    // order checked below would belong to another case.
    ASSERT_EQ(Animator().GetStopState() == 2, c.animating);
    m_model.events.clear();
    m_actor.Update(0.05f);
    const std::string& events = m_model.events;
    // Taking the last face and the first head look makes the comparison strict: in the face-first
    // case no face step may follow a head step anywhere in the frame.
    const std::size_t lastFace = events.rfind('F');
    const std::size_t firstHead = events.find('O');
    ASSERT_NE(lastFace, std::string::npos) << events;
    // Whenever it goes on, the model is brought up to date after it.
    EXPECT_NE(events.find('U', lastFace), std::string::npos) << events;
    // With the permission off the head look drops out altogether, yet the face still goes on, as
    // the check on lastFace has shown.
    if (c.permission == ZOR_IK_OFF) {
      EXPECT_EQ(firstHead, std::string::npos) << events;
    } else if (c.faceAfterHead) {
      ASSERT_NE(firstHead, std::string::npos) << events;
      EXPECT_GT(lastFace, events.rfind('O')) << events;
    } else {
      ASSERT_NE(firstHead, std::string::npos) << events;
      EXPECT_LT(lastFace, firstHead) << events;
    }
    // Ends the play so that the next case starts on foot again; the animator is shared by the
    // whole loop.
    if (c.animating) Animator().FinishNonLooping();
  }
}

TEST_F(ZORActorTest, DrawsOnlyWhileRenderingIsEnabled) {
  m_actor.Render(nullptr);
  EXPECT_EQ(m_model.renders, 1);
  // The second Render must leave the count at 1, so the flag is tested before the model is
  // reached.
  m_actor.m_renderingEnabled = 0;
  m_actor.Render(nullptr);
  EXPECT_EQ(m_model.renders, 1);
}

TEST_F(ZORActorTest, AOneFrameRequestDecays) {
  m_world.AddFloor(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  // The second argument is the auto-move time. With 0 the request lasts for a single frame and has
  // to be repeated to keep the actor walking.
  m_actor.RequestMove(1.0f, 0.0f);
  EXPECT_EQ(m_actor.m_moveAction, ZOR_MOVE_WALK);
  m_actor.Update(0.05f);
  // Accelerated by 10 dt toward the walking target.
  EXPECT_FLOAT_EQ(m_actor.m_currentSpeed, 0.5f);
  // Pan is 0, so the whole speed lies along +z.
  EXPECT_FLOAT_EQ(m_actor.m_velocity.z, 0.5f);
  // The update uses up the request and keeps a copy in m_lastMoveAction, which is where later code
  // can still see what the frame did.
  EXPECT_EQ(m_actor.m_moveAction, ZOR_MOVE_NONE);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_WALK);
  EXPECT_EQ(m_actor.m_moveScalar, 0.0f);
  // No request: the velocity falls by 0.00001^dt each frame.
  m_actor.Update(0.05f);
  // 0.00001^0.05 is about 0.562, so the velocity goes from 0.5 to about 0.281 and then 0.158.
  // Raising to the power dt makes the decay depend on elapsed time and not on the number of
  // frames.
  const float damp = std::pow(0.00001f, 0.05f);
  EXPECT_NEAR(m_actor.m_velocity.z, 0.5f * damp, 1e-5f);
  m_actor.Update(0.05f);
  EXPECT_NEAR(m_actor.m_velocity.z, 0.5f * damp * damp, 1e-5f);
  EXPECT_GT(m_actor.m_workingPosition.z, 0.0f);
  EXPECT_EQ(m_actor.m_workingPosition.y, 0.0f);
}

TEST_F(ZORActorTest, SpeedModelMinimaAndClamps) {
  m_world.AddFloor(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  // Walking at the lowest strength settles at the 0.7 minimum.
  for (int i = 0; i < 20; ++i) {
    // Strength 0 still asks for a walk, at its minimum speed. Speed grows by up to 0.5 a frame, so
    // it passes 0.5 and then stops at 0.7; the request is renewed each frame because it lasts for
    // one.
    m_actor.RequestMove(0.0f, 0.0f);
    m_actor.Update(0.05f);
  }
  EXPECT_FLOAT_EQ(m_actor.m_currentSpeed, 0.7f);
  // Creeping at full strength: up to the creep top, capped at the walking top.
  for (int i = 0; i < 20; ++i) {
    // The gait is chosen before the move is requested and is set again for each frame, as the run
    // below does too.
    m_actor.SetCreep();
    m_actor.RequestMove(1.0f, 0.0f);
    m_actor.Update(0.05f);
  }
  EXPECT_FLOAT_EQ(m_actor.m_currentSpeed, kWalkTop);
  EXPECT_EQ(Animator().GetLoopingType(), ZOR_LOOPING_CREEPING);
  // Running reaches the running top.
  for (int i = 0; i < 20; ++i) {
    m_actor.SetRun();
    m_actor.RequestMove(1.0f, 0.0f);
    m_actor.Update(0.05f);
  }
  EXPECT_FLOAT_EQ(m_actor.m_currentSpeed, kRunTop);
  EXPECT_EQ(Animator().GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  // A walk request after running: speed capped at the walking top at once.
  m_actor.RequestMove(1.0f, 0.0f);
  // SetRun was not called for this frame, so the request counts as a walk: the running gait does
  // not carry over, and the speed drops to the walking top without slowing down gradually.
  m_actor.Update(0.05f);
  EXPECT_LE(m_actor.m_currentSpeed, kWalkTop);
  // An auto-move walks on without requests until its time is used.
  m_actor.ClearMoveRequest();
  // Asks for 0.2 s of walking. Three frames of 0.05 use 0.15 and leave 0.05; the next frame takes
  // the rest, and the time stops at 0 instead of going negative.
  m_actor.RequestMove(1.0f, 0.2f);
  Frames(3);
  EXPECT_NEAR(m_actor.m_moveAutoTime, 0.05f, 1e-5f);
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_WALK);
  Frames(3);
  EXPECT_EQ(m_actor.m_moveAutoTime, 0.0f);
  // The frames after the time ran out had no request, so the last action is none as well.
  EXPECT_EQ(m_actor.m_lastMoveAction, ZOR_MOVE_NONE);
}

TEST_F(ZORActorTest, ATurnBeyond150DegreesWhileRunningPlaysRunStop) {
  m_world.AddFloor(-50.0f, -50.0f, 50.0f, 50.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  // A standing actor does not turn toward its target.
  m_actor.m_targetPan = 90.0f;
  Frames(10);
  EXPECT_EQ(m_actor.m_displayPan, 0.0f);
  // A requested walk turns it.
  m_actor.RequestMove(1.0f, 0.0f);
  m_actor.Update(0.05f);
  EXPECT_GT(m_actor.m_displayPan, 0.0f);

  // Placing the actor again resets its pans. If the old target of 90 survived, thirty frames of
  // running would turn the actor and the final check for pan 0 would fail.
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  for (int i = 0; i < 30; ++i) {
    m_actor.SetRun();
    m_actor.RequestMove(1.0f, 0.0f);
    m_actor.Update(0.05f);
  }
  ASSERT_GT(m_actor.m_currentSpeed, kWalkTop);
  // The actor faces 0, so the turn asked for is 170 degrees, beyond the limit of 150, and the
  // speed is above the walking top; both are needed for the stop.
  m_actor.m_targetPan = 170.0f;
  m_actor.SetRun();
  m_actor.RequestMove(1.0f, 0.0f);
  m_actor.Update(0.05f);
  EXPECT_TRUE(Animator().IsRunStopPlaying());
  // The wanted turn is given up: the target falls back to the pan the actor has, and the pan
  // itself has not moved while RUN_STOP begins.
  EXPECT_EQ(m_actor.m_targetPan, m_actor.m_displayPan);
  EXPECT_EQ(m_actor.m_displayPan, 0.0f);
}

TEST_F(ZORActorTest, PerpendicularWallsPushTwiceFacingWallsLeaveTheSecond) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  // Walls at x = 1 (facing -x) and z = 1 (facing +z).
  m_world.AddWall(1.0f, -5.0f, 1.0f, 5.0f, 0.0f, 3.0f);
  // The order of the two ends decides which way a wall faces. From -x to +x it faces +z, which the
  // next check confirms; swapping the ends gives -z.
  m_world.AddWall(-5.0f, 1.0f, 5.0f, 1.0f, 0.0f, 3.0f);
  ASSERT_NEAR(m_world.Triangles().back().normal.z, 1.0f, 1e-6f);
  // The actor stands 0.2 from each wall and needs 0.4. The walls are perpendicular, so one push
  // does not undo the other: x goes from 0.8 to 0.6 and z from 1.2 to 1.4.
  PlaceAt(XQVector3(0.8f, 0.0f, 1.2f));
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_inContactWithWall, 1u);
  EXPECT_NEAR(m_actor.m_workingPosition.x, 0.6f, 1e-5f);
  EXPECT_NEAR(m_actor.m_workingPosition.z, 1.4f, 1e-5f);
  EXPECT_TRUE(m_actor.m_mostOffensiveWallCollisions[0].m_valid);
  EXPECT_TRUE(m_actor.m_mostOffensiveWallCollisions[1].m_valid);
}

TEST_F(ZORActorTest, FacingWallsLeaveTheSecondContactUnresolved) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  m_world.AddWall(0.3f, -5.0f, 0.3f, 5.0f, 0.0f, 3.0f);    // faces -x
  m_world.AddWall(-0.3f, 5.0f, -0.3f, -5.0f, 0.0f, 3.0f);  // faces +x
  // The wall at 0.3 is 0.25 away and the one at -0.3 is 0.35 away, both within 0.4. The deeper
  // contact wins and pushes by 0.15 to x = -0.1.
  PlaceAt(XQVector3(0.05f, 0.0f, 0.0f));
  m_actor.Update(0.05f);
  // Pushed out of the nearer wall to 0.4 from it; the other contact stays.
  EXPECT_NEAR(m_actor.m_workingPosition.x, -0.1f, 1e-5f);
  // The actor now stands 0.2 from the other wall, still too close, but a second push would lead
  // straight back into the first. The contact stays on record without being resolved.
  EXPECT_TRUE(m_actor.m_mostOffensiveWallCollisions[1].m_valid);
}

TEST_F(ZORActorTest, ABarrierPushesOnlyWithinTheBarrierRadius) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  m_world.AddWall(1.0f, -5.0f, 1.0f, 5.0f, 0.0f, 3.0f, ZOR_MARKUP_BARRIER);
  // At 0.35 from the wall the actor is inside the collision radius of 0.4 but outside the barrier
  // radius of 0.2, so a barrier lets it stand where an ordinary wall would push.
  PlaceAt(XQVector3(0.65f, 0.0f, 0.0f));
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_inContactWithWall, 0u);
  EXPECT_FLOAT_EQ(m_actor.m_workingPosition.x, 0.65f);
  // Now 0.15 from the wall and within the barrier radius, so it is pushed by 0.05 to x = 0.8.
  PlaceAt(XQVector3(0.85f, 0.0f, 0.0f));
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_inContactWithWall, 1u);
  EXPECT_NEAR(m_actor.m_workingPosition.x, 0.8f, 1e-5f);
}

TEST_F(ZORActorTest, SpeedAtLeastHalfAgainstAWall) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  m_world.AddWall(-5.0f, 1.0f, 5.0f, 1.0f, 0.0f, 3.0f);
  // The ends run from +x to -x, so this wall faces the actor. The actor at z = 0.35 is 0.35 away
  // and within 0.4, which gives contact from the start; the wall at z = 1 faces the other way.
  m_world.AddWall(5.0f, 0.7f, -5.0f, 0.7f, 0.0f, 3.0f);  // faces -z, in front
  PlaceAt(XQVector3(0.0f, 0.0f, 0.35f));
  for (int i = 0; i < 5; ++i) {
    m_actor.RequestMove(0.01f, 0.0f);
    m_actor.Update(0.01f);
  }
  EXPECT_EQ(m_actor.m_inContactWithWall, 1u);
  EXPECT_FLOAT_EQ(m_actor.m_currentSpeed, 0.5f);
}

TEST_F(ZORActorTest, FallingLandsAndHitsTheFloor) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 2.0f, 0.0f));
  // Sets the height of the last floor contact to match the placement, so that the drop is measured
  // from 2.0.
  m_actor.m_floorContactY = 2.0f;
  m_actor.Update(0.05f);
  EXPECT_EQ(m_actor.m_inContactWithFloor, 0u);
  EXPECT_EQ(Animator().GetLoopingType(), ZOR_LOOPING_FALLING);
  // One frame of 0.05 s from rest gives -2.0, a gain of 40 per second.
  EXPECT_NEAR(m_actor.m_velocity.y, -2.0f, 1e-5f);
  // Limited to 40 frames, or 2 s, so an actor that never lands fails the next check instead of
  // looping for ever.
  for (int i = 0; i < 40 && !m_actor.m_inContactWithFloor; ++i) m_actor.Update(0.05f);
  ASSERT_EQ(m_actor.m_inContactWithFloor, 1u);
  EXPECT_FLOAT_EQ(m_actor.m_workingPosition.y, 0.0f);
  // Landing moves the old contact height into m_prevFloorContactY before the new one is stored.
  // The difference, 2.0 here, is the height of the drop, enough for HIT_FLOOR to play.
  EXPECT_EQ(m_actor.m_prevFloorContactY, 2.0f);
  EXPECT_EQ(m_actor.m_floorContactY, 0.0f);
  EXPECT_TRUE(Animator().IsPlayingNonLooping());
  EXPECT_EQ(Animator().GetNonLoopingNameIndex(), ZOR_ANIM_HIT_FLOOR);
}

TEST_F(ZORActorTest, ALowDropPlaysNoHitFloorAndNoFloorMeansNoFall) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.55f, 0.0f));
  m_actor.m_floorContactY = 0.55f;
  // Takes the actor off the floor by hand, so that the frames below have to find the floor again.
  // The drop of 0.55 is too small for HIT_FLOOR.
  m_actor.m_inContactWithFloor = 0;
  Frames(10);
  EXPECT_EQ(m_actor.m_inContactWithFloor, 1u);
  EXPECT_FALSE(Animator().IsPlayingNonLooping());

  TriangleSoupWorld empty;
  // The actor leaves one world and looks for its floor in another that has no triangles. With
  // nothing below, it counts as still standing and keeps its height of 7.
  m_world.RemoveObject(&m_actor);
  m_actor.SetObjectManager(&empty);
  PlaceAt(XQVector3(3.0f, 7.0f, 0.0f));
  Frames(5);
  EXPECT_EQ(m_actor.m_inContactWithFloor, 1u);
  EXPECT_EQ(m_actor.m_workingPosition.y, 7.0f);
  // Goes back to the fixture's world: the local one ends with this test body, and the fixture's
  // destructor removes the actor from m_world.
  m_actor.SetObjectManager(&m_world);
  m_world.AddObject(&m_actor);
}

TEST_F(ZORActorTest, TheVoidLoopingTypeIsFatalAndMovesNothing) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  PlaceAt(XQVector3(1.0f, 0.0f, 0.0f));
  // With this velocity a step that ran would move x by 0.05. The unchanged position below shows
  // that the fatal error comes before the movement.
  m_actor.m_velocity = XQVector3(1.0f, 0.0f, 0.0f);
  Animator().SetLoopingType(ZOR_LOOPING_NONE);
  EXPECT_EQ(QyFatalTextOf([&] { m_actor.UpdateLocomotion(0.05f); }),
            "ZORActor currently set to animate VOID looping type!");
  EXPECT_EQ(m_actor.m_workingPosition.x, 1.0f);
}

// A non-player actor and the player (type 107) in an empty soup, the
// actor at `npcAt` and the player at the origin.
struct PlayerScene {
  explicit PlayerScene(const XQVector3& npcAt) {
    // The player is known by its type and found through the world, so the type is set before the
    // objects are added.
    player.m_type = 107;
    world.AddObject(&npc);
    world.AddObject(&player);
    npc.SetObjectManager(&world);
    XQMatrix4 place;
    place.SetIdentity();
    place.pos = npcAt;
    npc.SetLocalTransform(place, 0);
    place.pos = XQVector3(0.0f, 0.0f, 0.0f);
    player.SetLocalTransform(place, 0);
  }
  // Takes both actors out before the members are destroyed; the world, declared first, goes last.
  ~PlayerScene() {
    world.RemoveObject(&npc);
    world.RemoveObject(&player);
  }
  // The world refers to these two actors by address, so a copied scene would refer to the actors
  // of the first one.
  PlayerScene(const PlayerScene&) = delete;
  PlayerScene& operator=(const PlayerScene&) = delete;

  TriangleSoupWorld world;
  ZORActor npc;
  ZORActor player;
};

TEST(ZORActorPlayerTest, ThePlayerIsSlowedBetweenOuterAndInnerDistances) {
  ScopedThrowingFatalReporter fatal;
  struct Case {
    float distance;
    float height;
    float keptVelocity;  // of a player walking at 1 m/s straight at the actor
  };
  // Squared distances: 0.45 squared and 0.6 squared. Working in squares avoids a root, and the
  // blend between the two is therefore linear in the squared distance.
  const float inner = 0.2025f;
  const float outer = 0.36f;
  // At 0.5 the square is 0.25 and (0.25 - 0.2025) / 0.1575 is about 0.30, the share of the
  // velocity that is kept. Inside the inner distance nothing is kept and beyond the outer one
  // everything is. Height does not enter the distance but has a limit: 1.9 above still slows the
  // player, 2.0 does not.
  const std::vector<Case> cases = {
      {0.5f, 0.0f, 1.0f - (1.0f - (0.25f - inner) / (outer - inner))},
      {0.4f, 0.0f, 0.0f},
      {0.7f, 0.0f, 1.0f},
      {0.5f, 2.0f, 1.0f},
      {0.5f, 1.9f, 1.0f - (1.0f - (0.25f - inner) / (outer - inner))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    PlayerScene scene(XQVector3(0.0f, c.height, c.distance));
    ZORActor& npc = scene.npc;
    ZORActor& player = scene.player;
    player.m_velocity = XQVector3(0.0f, 0.0f, 1.0f);
    // Called on the other actor, yet it changes the player's velocity; this slowing needs no
    // SetReactToPlayer.
    npc.ReactToPlayer();
    EXPECT_NEAR(player.m_velocity.z, c.keptVelocity, 1e-5f);
    // The player's contact count goes up when it was slowed and stays at 0 when it was not.
    EXPECT_EQ(player.m_playerContactCount, c.keptVelocity < 1.0f ? 1u : 0u);
  }
}

TEST(ZORActorPlayerTest, AnIdleActorWalksOutOfThePlayersWay) {
  ScopedThrowingFatalReporter fatal;
  PlayerScene scene(XQVector3(0.5f, 0.0f, 0.0f));
  ZORActor& npc = scene.npc;
  // Stepping aside has to be switched on. Before SetReactToPlayer the actor stays put although the
  // player is just 0.5 away.
  npc.ReactToPlayer();
  EXPECT_EQ(npc.m_moveAction, ZOR_MOVE_NONE);
  npc.SetReactToPlayer(true);
  npc.ReactToPlayer();
  // The player is at the origin and the actor at x = 0.5, so straight away from the player is +x,
  // which is pan 90. The walk is an auto-move of 0.3 s and goes on without further requests.
  EXPECT_FLOAT_EQ(npc.m_targetPan, 90.0f);
  EXPECT_EQ(npc.m_moveAction, ZOR_MOVE_WALK);
  EXPECT_FLOAT_EQ(npc.m_moveAutoTime, 0.3f);
  // Without a player nothing happens.
  scene.world.RemoveObject(&scene.player);
  npc.ClearMoveRequest();
  npc.ReactToPlayer();
  EXPECT_EQ(npc.m_moveAction, ZOR_MOVE_NONE);
}

TEST_F(ZORActorTest, ASkeletalPlayStopsTheActorAndReturnsItToFootUnlessAskedToKeep) {
  m_platform.Animations().Add("SCRIPTED\\WAVE.QPC");
  struct Case {
    const char* label;
    bool engineAnims;
    bool keep;
    std::uint32_t type;
    bool stopped;
  };
  const Case cases[] = {
      {"plain", true, false, ZOR_LOOPING_ON_FOOT, true},
      {"kept looping type", true, true, ZOR_LOOPING_FALLING, true},
      {"engine animations off", false, false, ZOR_LOOPING_FALLING, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts from falling, so a return to on foot can be told from a looping type that was left
    // alone.
    Animator().SetLoopingType(ZOR_LOOPING_FALLING);
    m_actor.SetEngineAnimsEnabled(c.engineAnims);
    // Asks for the looping type to be kept for the next play only. The check below finds it
    // cleared after the play in each of the cases, including those that did not set it.
    m_actor.m_maintainAnimLoopingStateForNextAnim = c.keep ? 1u : 0u;
    m_actor.m_velocity = XQVector3(1.0f, 0.0f, 0.0f);
    m_actor.m_currentSpeed = 1.0f;
    m_actor.RequestMove(1.0f, 2.0f);
    m_actor.m_router->m_routingType = XQ_ROUTE_MOVE_TO;
    m_actor.PlaySkeletalAnimation("SCRIPTED\\WAVE.QPC", false, 0.0f, nullptr, 0);
    EXPECT_STREQ(m_actor.GetCurrentAnimationName(), "SCRIPTED\\WAVE.QPC");
    EXPECT_EQ(Animator().GetLoopingType(), c.type);
    EXPECT_EQ(m_actor.m_maintainAnimLoopingStateForNextAnim, 0u);
    // (Placing the actor for the play stops its motion either way.)
    EXPECT_FALSE(m_actor.IsMoveRequested());
    EXPECT_EQ(m_actor.m_moveAutoTime, 0.0f);
    // The route is dropped when engine animations are on. With them off the router keeps its
    // order, though the move request is cleared all the same.
    EXPECT_EQ(m_actor.m_router->m_routingType, c.stopped ? XQ_ROUTE_IDLE : XQ_ROUTE_MOVE_TO);
    m_actor.m_router->m_routingType = XQ_ROUTE_IDLE;
  }
  // The last case left engine animations off.
  m_actor.SetEngineAnimsEnabled(true);
  // A looping play runs alone: the actor is busy with it.
  m_actor.PlaySkeletalAnimation("SCRIPTED\\WAVE.QPC", true, 0.0f, nullptr, 0);
  EXPECT_TRUE(Animator().IsBusy());
  // The name reported is that of the animator's non-looping play, so a looping play gives none
  // even though the actor is busy.
  EXPECT_EQ(m_actor.GetCurrentAnimationName(), nullptr);
}

TEST_F(ZORActorTest, PoseAndIdleSwitchesGoToTheAnimatorAndNeedOne) {
  m_platform.Animations().Add("POSES\\LEAN.QPC");
  m_actor.UseOverriddenPose("POSES\\LEAN.QPC");
  EXPECT_STREQ(Animator().GetOverriddenPose(), "POSES\\LEAN.QPC");
  m_actor.UseDefaultPose();
  EXPECT_EQ(Animator().GetOverriddenPose(), nullptr);
  m_actor.EnableIdleAnimations(false);
  // The last idle state doubles as the switch: -1 means idles are off and 0 means they are on with
  // none chosen yet.
  EXPECT_EQ(Animator().m_idleLastState, -1);
  m_actor.EnableIdleAnimations(true);
  EXPECT_EQ(Animator().m_idleLastState, 0);
  Animator().m_idleInactiveTime = 12.0f;
  m_actor.ResetIdleInactiveTime();
  EXPECT_EQ(Animator().GetIdleInactiveTime(), 0.0f);
  m_actor.SetEngineAnimsEnabled(false);
  EXPECT_FALSE(Animator().AreEngineAnimsEnabled());

  // Has no model and therefore no animator, so each of the calls below must stop at the assert and
  // not follow a null pointer.
  ZORActor bare;
  const std::vector<std::function<void()>> switches = {
      [&] { bare.UseOverriddenPose("POSES\\LEAN.QPC"); },
      [&] { bare.UseDefaultPose(); },
      [&] { static_cast<void>(bare.GetCurrentAnimationName()); },
      [&] { bare.EnableIdleAnimations(true); },
      [&] { bare.SetEngineAnimsEnabled(true); },
      [&] { bare.ResetIdleInactiveTime(); },
  };
  for (const auto& use : switches) EXPECT_EQ(QyFatalTextOf(use), "Assert failure: (m_objectAnimator)");
}

TEST_F(ZORActorTest, APoseSwitchHoldsTheStepsOfTheFrameThatPutsItOn) {
  m_platform.Animations().Add("POSES\\LEAN.QPC");
  m_world.AddFloor(-20.0f, -20.0f, 20.0f, 20.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  // Requests one frame of walking, runs it and returns the speed it ended with.
  const auto walk = [&] {
    m_actor.RequestMove(1.0f, 0.0f);
    m_actor.Update(0.05f);
    return m_actor.m_currentSpeed;
  };
  EXPECT_FLOAT_EQ(walk(), 0.5f);
  struct Case {
    const char* label;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"an overridden pose", [&] { m_actor.UseOverriddenPose("POSES\\LEAN.QPC"); }},
      {"back to the default pose", [&] { m_actor.UseDefaultPose(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.change();
    EXPECT_TRUE(Animator().IsPoseChangePending());
    // The frame that puts the pose on takes no step; the next one walks on.
    const float speed = m_actor.m_currentSpeed;
    const XQVector3 at = m_actor.m_workingPosition;
    // In the first case the speed would have risen from 0.5 to the walking top. In the second it
    // is at the top already, so there the unchanged position is what shows the held step.
    EXPECT_FLOAT_EQ(walk(), speed);
    EXPECT_EQ(m_actor.m_workingPosition, at);
    EXPECT_FALSE(Animator().IsPoseChangePending());
    walk();
    EXPECT_GT(m_actor.m_workingPosition.z, at.z);
  }
  // An animation started after the switch ends the wait as well.
  m_actor.UseOverriddenPose("POSES\\LEAN.QPC");
  // No frame runs here: starting the animation is itself enough to clear the pending change.
  Animator().PlayActorAnimation(ZOR_ANIM_IDLE1);
  EXPECT_FALSE(Animator().IsPoseChangePending());
}

// Three things must hold together: a looping type such as hanging, sidestep or falling, a markup
// flag on what the actor collides with, and no non-looping animation playing. The cases take these
// away one at a time.
TEST_F(ZORActorTest, AgileActionsAreQueriedOnlyInAgileTypesWithMarkup) {
  struct Case {
    std::uint32_t type;
    std::int32_t markup;
    bool playing;
    bool expected;
  };
  const Case cases[] = {
      {ZOR_LOOPING_HANGING, 0x1, false, true},  {ZOR_LOOPING_SIDESTEP, 0x20, false, true},
      {ZOR_LOOPING_HANGING, 0, false, false},   {ZOR_LOOPING_HANGING, 0x1, true, false},
      {ZOR_LOOPING_ON_FOOT, 0x1, false, false}, {ZOR_LOOPING_BOX, 0x1, false, false},
      {ZOR_LOOPING_FALLING, 0x1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Animator().SetLoopingType(c.type);
    if (c.playing) Animator().PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
    m_actor.m_collidingMarkupFlags = c.markup;
    EXPECT_EQ(m_actor.CanQueryAgileActions(), c.expected);
    // Drops the play that one of the cases started, which would otherwise block the query in the
    // cases after it.
    Animator().Reset();
  }
}

TEST_F(ZORActorTest, TheLinkedObjectIsABoxUnderTheFeet) {
  XQObject box;
  box.m_type = 108;
  XQObject crate;
  crate.m_type = 101;
  // A new actor counts as standing on a floor, so the first check needs nothing but the triangle's
  // object. Type 108 is accepted as a box and 101 is not.
  m_actor.m_floorTriangle.m_collideeObject = &box;
  EXPECT_EQ(m_actor.GetLinkedObject(), &box);
  m_actor.m_inContactWithFloor = 0;
  EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
  m_actor.m_inContactWithFloor = 1;
  m_actor.m_floorTriangle.m_collideeObject = &crate;
  EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
  // Besides covering a floor that belongs to no object, this leaves the actor without a pointer to
  // the two local objects.
  m_actor.m_floorTriangle.m_collideeObject = nullptr;
  EXPECT_EQ(m_actor.GetLinkedObject(), nullptr);
}

// An animator that saves any non-looping index, as a damaged save holds.
class DamagedAnimator : public ZORObjectAnimatorActor {
 public:
  using ZORObjectAnimatorActor::ZORObjectAnimatorActor;
  // The save items ask this virtual method for the index, so the override decides what is written
  // without a matching animation being played.
  std::int32_t GetNonLoopingNameIndex() override { return savedIndex; }
  std::int32_t savedIndex = -1;
};

// Save tests build their own actors and animators without a model or a world, because the records
// are made from fields alone.
class ZORActorSaveTest : public ::testing::Test {
 protected:
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

TEST_F(ZORActorSaveTest, RoundTripAndRefusedStairCycles) {
  ZORActor saved;
  // The expected sizes are built on the triangle's own size. The actor's record holds two sphere
  // contacts and one more triangle, which makes 376 bytes plus three triangles. A field added to
  // or taken from the record shows up here.
  const std::uint32_t triangle = XQCollisionTriangle::GetSaveItems().TotalBytes();
  EXPECT_EQ(SphereCollisionData::GetSaveItems().TotalBytes(), 36u + triangle);
  EXPECT_EQ(saved.GetSaveItems().TotalBytes(), 176u + 2u * (36u + triangle) + 128u + triangle);
  // The fields are given values that differ from one another, so a field read from the wrong place
  // in the record does not pass by chance.
  saved.m_workingPosition = XQVector3(1.0f, 2.0f, 3.0f);
  saved.m_targetPan = 45.0f;
  saved.m_displayPan = 30.0f;
  saved.m_velocity = XQVector3(0.5f, 0.0f, -0.5f);
  saved.m_moveAction = ZOR_MOVE_RUN;
  saved.m_stairCycleDistance = 0.8f;
  saved.m_floorTriangle.m_normal = XQVector3(0.0f, 1.0f, 0.0f);
  saved.m_floorTriangle.m_userData.m_flags = 0x200;
  saved.m_mostOffensiveWallCollisions[1].m_valid = 1;
  saved.m_mostOffensiveWallCollisions[1].m_unitContactVector = XQVector3(-1.0f, 0.0f, 0.0f);
  saved.m_fixedToFloor = 1;
  XQSaveGame save(20);
  // Save returns the number of the record, and loading needs that number together with the same
  // name.
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ZORACTOR");
  XQSaveGameImage image(save);
  ZORActor loaded;
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ZORACTOR", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_workingPosition, saved.m_workingPosition);
  EXPECT_EQ(loaded.m_targetPan, 45.0f);
  EXPECT_EQ(loaded.m_displayPan, 30.0f);
  EXPECT_EQ(loaded.m_velocity, saved.m_velocity);
  EXPECT_EQ(loaded.m_moveAction, ZOR_MOVE_RUN);
  EXPECT_EQ(loaded.m_stairCycleDistance, 0.8f);
  EXPECT_EQ(loaded.m_floorTriangle.m_userData.m_flags, 0x200);
  EXPECT_EQ(loaded.m_mostOffensiveWallCollisions[1].m_valid, 1u);
  EXPECT_EQ(loaded.m_mostOffensiveWallCollisions[1].m_unitContactVector, XQVector3(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(loaded.m_fixedToFloor, 1u);

  // Zero, negative, not-a-number and infinite distances are written without complaint and refused
  // on loading, so the check belongs to the reading side.
  for (const float bad :
       {0.0f, -0.6f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    ZORActor damaged;
    damaged.m_stairCycleDistance = bad;
    XQSaveGame badSave(20);
    const std::uint32_t badNumber = savedrecords::Save(badSave, damaged.GetSaveItems(), &damaged, "ZORACTOR");
    XQSaveGameImage badImage(badSave);
    ZORActor refused;
    EXPECT_EQ(savedrecords::Load(badImage, refused.GetSaveItems(), &refused, "ZORACTOR", badNumber),
              XQSaveItems::kLoadFailed)
        << bad;
  }
}

TEST_F(ZORActorSaveTest, AnimatorRoundTripAndRefusedIndices) {
  XQObjectForSetsRW object;
  ZORObjectAnimatorActor saved(&object);
  saved.SetLoopingType(ZOR_LOOPING_STAIRS);
  saved.m_idleInactiveTime = 12.0f;
  // Putting on a pose also returns the looping type to on foot, so the stairs type has to be set
  // again before the save.
  saved.UseOverriddenPoseAnimation("POSES\\LEAN.QPC");
  EXPECT_EQ(saved.GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  saved.SetLoopingType(ZOR_LOOPING_STAIRS);
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ANIMATOR");
  XQSaveGameImage image(save);
  ZORObjectAnimatorActor loaded(&object);
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ANIMATOR", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.GetLoopingType(), ZOR_LOOPING_STAIRS);
  // Slot 1 holds the upward stairs animation in the stairs type, so the slots agree with the type
  // that was loaded.
  EXPECT_EQ(loaded.m_loopingIndicies[1], static_cast<std::uint32_t>(ZOR_ANIM_STAIRS_UP));
  EXPECT_EQ(loaded.m_idleInactiveTime, 12.0f);
  EXPECT_STREQ(loaded.GetOverriddenPose(), "POSES\\LEAN.QPC");

  struct Damage {
    const char* label;
    std::uint32_t loopingType;
    std::uint32_t index;
    std::int32_t nonLooping;
  };
  // Each entry damages one field and keeps the other two valid, so a refusal can be traced to that
  // field. For the non-looping index -1 is the valid way to say none, while -2 is refused.
  const std::vector<Damage> damages = {
      {"looping type 3", 3, 0, -1},
      {"looping type 0x200000", 0x200000, 0, -1},
      {"looping index 14", ZOR_LOOPING_ON_FOOT, 14, -1},
      {"non-looping index 14", ZOR_LOOPING_ON_FOOT, 0, 14},
      {"non-looping agile index", ZOR_LOOPING_ON_FOOT, 0, 0x40000000},
      {"non-looping index -2", ZOR_LOOPING_ON_FOOT, 0, -2},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.label);
    DamagedAnimator source(&object);
    source.m_currentLoopingType = d.loopingType;
    // Slot 6 is the last of the seven, so a check that stopped short of the end of the list would
    // miss it.
    source.m_loopingIndicies[6] = d.index;
    source.savedIndex = d.nonLooping;
    XQSaveGame badSave(20);
    // The cast passes the address of the base object, which is what the save items describe; the
    // virtual call still reaches the override.
    const std::uint32_t badNumber = savedrecords::Save(
        badSave, source.GetSaveItems(), static_cast<ZORObjectAnimatorActor*>(&source), "ANIMATOR");
    XQSaveGameImage badImage(badSave);
    ZORObjectAnimatorActor refused(&object);
    EXPECT_EQ(savedrecords::Load(badImage, refused.GetSaveItems(), &refused, "ANIMATOR", badNumber),
              XQSaveItems::kLoadFailed);
  }
  // A valid index names the animation from the loading animator's table;
  // -1, or no play running, names none.
  struct Restore {
    std::int32_t index;
    std::uint32_t active;
    const char* name;
  };
  const std::vector<Restore> restores = {
      {-1, 1, nullptr},
      {ZOR_ANIM_FALL, 1, "CHARS\\HERO\\DROPPING\\FALL.QPC"},
      {ZOR_ANIM_HIT_FLOOR, 1, "CHARS\\HERO\\DROPPING\\HIT_FLOOR.QPC"},
      {ZOR_ANIM_STAIRS_UP, 1, "CHARS\\HERO\\STAIRS\\STAIRS_UP.QPC"},
      {ZOR_ANIM_HIT_FLOOR, 0, nullptr},
  };
  for (const Restore& r : restores) {
    SCOPED_TRACE(r.index);
    DamagedAnimator source(&object);
    source.savedIndex = r.index;
    // The saved index counts only while this is set: with 0 the valid HIT_FLOOR index loads as no
    // animation.
    source.m_nonLoopingActive = r.active;
    XQSaveGame goodSave(20);
    const std::uint32_t goodNumber = savedrecords::Save(
        goodSave, source.GetSaveItems(), static_cast<ZORObjectAnimatorActor*>(&source), "ANIMATOR");
    XQSaveGameImage goodImage(goodSave);
    ZORObjectAnimatorActor taken(&object);
    // The names must exist before the load, because the record holds an index and the name is
    // taken from this animator's own table.
    taken.BuildAnimationNames("CHARS\\HERO\\");
    ASSERT_EQ(savedrecords::Load(goodImage, taken.GetSaveItems(), &taken, "ANIMATOR", goodNumber),
              XQSaveItems::kLoadOk);
    if (r.name) {
      EXPECT_STREQ(taken.GetNonLoopingName(), r.name);
      EXPECT_EQ(taken.GetNonLoopingNameIndex(), r.index);
    } else {
      EXPECT_EQ(taken.GetNonLoopingName(), nullptr);
      EXPECT_EQ(taken.GetNonLoopingNameIndex(), -1);
    }
  }
}

TEST_F(ZORActorTest, APlayingAnimationIsSavedByIndexAndKeepsItsNameAcrossARename) {
  Animator().PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
  ASSERT_TRUE(Animator().IsPlayingNonLooping());
  EXPECT_EQ(Animator().GetNonLoopingNameIndex(), ZOR_ANIM_HIT_FLOOR);
  XQSaveGame save(20);
  // Saves the live animator while it plays, so the index comes from the real lookup and not from
  // an override.
  const std::uint32_t number = savedrecords::Save(save, Animator().GetSaveItems(), &Animator(), "ANIMATOR");
  XQSaveGameImage image(save);
  XQObjectForSetsRW object;
  ZORObjectAnimatorActor loaded(&object);
  loaded.BuildAnimationNames("");
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ANIMATOR", number),
            XQSaveItems::kLoadOk);
  EXPECT_STREQ(loaded.GetNonLoopingName(), "DROPPING\\HIT_FLOOR.QPC");
  // A new folder renames the play too (the old name's storage is gone).
  const std::string folder = "CHARACTERS\\A_FOLDER_NAME_LONG_ENOUGH_TO_MOVE_EVERY_STRING\\";
  loaded.BuildAnimationNames(folder.c_str());
  // The name follows the rebuilt table while the animation is still running, so the animator must
  // not hold on to the old string.
  EXPECT_EQ(std::string(loaded.GetNonLoopingName()), folder + "DROPPING\\HIT_FLOOR.QPC");
  // A play of some other file is saved as none.
  Animator().PlayNonLooping("POSES\\SHRUG.QPC", 0.0f, nullptr, nullptr, 0);
  // The animator's table has no entry for this file, so there is no index that could bring it back
  // on loading.
  EXPECT_EQ(Animator().GetNonLoopingNameIndex(), -1);
}

// The name of the animation the stand handle plays.
std::string StandAnimation(ZORActor& actor) {
  const XQAnimationInstance* stand =
      actor.GetSkeletalAnimationController()->GetInstance(actor.GetActorAnimator()->m_loopingHandles[0]);
  return stand ? stand->GetAnimation()->GetName() : "";
}

TEST_F(ZORActorTest, IdlesComeWhileStandingAndIdle3AfterThirtySeconds) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  // Replaces the random choice by its upper limit, which makes both the wait and the idle that is
  // picked predictable.
  Animator().m_random = [](std::int32_t /*low*/, std::int32_t high) { return high; };
  m_actor.Update(0.05f);
  EXPECT_EQ(StandAnimation(m_actor), "IDLING\\STAND.QPC");
  EXPECT_FLOAT_EQ(Animator().m_idleTimer, 2.5f);
  EXPECT_EQ(Animator().m_stood, 1u);
  // 52 frames are 2.6 s, just past the wait of 2.5 s. The highest choice at this point is IDLE2,
  // since IDLE3 is not open until thirty seconds have gone by.
  Frames(52);
  ASSERT_TRUE(m_actor.IsPlayingIdle());
  EXPECT_EQ(StandAnimation(m_actor), "IDLING\\IDLE2.QPC");
  // An idle plays in the stand's slot and leaves the actor free to act.
  EXPECT_FALSE(m_actor.IsBusy());
  // The idle ends after its second: the stand again, and a new wait.
  Frames(21);
  EXPECT_FALSE(m_actor.IsPlayingIdle());
  EXPECT_EQ(StandAnimation(m_actor), "IDLING\\STAND.QPC");

  // Thirty seconds without activity: the highest choice is IDLE3, which
  // starts the count again.
  Animator().m_idleInactiveTime = 30.0f;
  // 3 s cover the wait of 2.5 s. Had the count not started again with IDLE3 it would stand at
  // about 33, which is why the check below asks for less than 3.
  Frames(60);
  EXPECT_EQ(StandAnimation(m_actor), "IDLING\\IDLE3.QPC");
  EXPECT_LT(Animator().GetIdleInactiveTime(), 3.0f);

  // Walking resets the count.
  m_actor.RequestMove(1.0f, 0.0f);
  // No frame has run since the request: RequestMove resets the count itself.
  EXPECT_EQ(Animator().GetIdleInactiveTime(), 0.0f);
}

TEST_F(ZORActorTest, AnOverriddenPoseReplacesTheStandAndStopsIdles) {
  m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
  m_platform.Animations().Add("POSES\\LEAN.QPC");
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f));
  Animator().UseOverriddenPoseAnimation("POSES\\LEAN.QPC");
  // 200 frames are 10 s, well beyond the 2.5 s wait that the highest random draw gave above, so an
  // idle would have had time to start.
  Frames(200);
  EXPECT_FALSE(m_actor.IsPlayingIdle());
  EXPECT_EQ(StandAnimation(m_actor), "POSES\\LEAN.QPC");
  Animator().UseDefaultPoseAnimation();
  EXPECT_EQ(Animator().GetOverriddenPose(), nullptr);
  // The switch takes effect in the next update, so one frame is needed before the stand is back in
  // its slot.
  m_actor.Update(0.05f);
  EXPECT_EQ(StandAnimation(m_actor), "IDLING\\STAND.QPC");
  // Idles switched off stay off.
  Animator().EnableIdleAnimations(false);
  Frames(200);
  EXPECT_FALSE(m_actor.IsPlayingIdle());
}

TEST_F(ZORActorTest, OnFootAndCreepingKeepTheirCyclesOtherTypesDropThem) {
  ZORObjectAnimatorActor& animator = Animator();
  // The rows are on foot and creeping, stairs, falling, and hanging. On foot and creeping share
  // one list of seven, which is why switching between them need not stop the cycles.
  const std::uint32_t expected[4][7] = {
      {ZOR_ANIM_STAND, ZOR_ANIM_WALK, ZOR_ANIM_RUN, ZOR_ANIM_CREEP_IDLE, ZOR_ANIM_CREEP, ZOR_ANIM_WALK_STOP,
       ZOR_ANIM_RUN_STOP},
      {ZOR_ANIM_STAND, ZOR_ANIM_STAIRS_UP, ZOR_ANIM_STAIRS_DOWN, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0},
  };
  // 7 is a marker and not a real handle: after a switch it shows whether the slot was kept, and 0
  // shows that it was dropped. The animator is not updated here, so the marker is not played.
  for (std::uint32_t& handle : animator.m_loopingHandles) handle = 7;
  animator.SetLoopingType(ZOR_LOOPING_CREEPING);
  EXPECT_EQ(animator.m_loopingHandles[1], 7u);
  animator.SetLoopingType(ZOR_LOOPING_ON_FOOT);
  EXPECT_EQ(animator.m_loopingHandles[4], 7u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(animator.m_loopingIndicies[i], expected[0][i]) << i;
  animator.SetLoopingType(ZOR_LOOPING_STAIRS);
  EXPECT_EQ(animator.m_loopingHandles[1], 0u);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(animator.m_loopingIndicies[i], expected[1][i]) << i;
  animator.SetLoopingType(ZOR_LOOPING_FALLING);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(animator.m_loopingIndicies[i], expected[2][i]) << i;
  animator.SetLoopingType(ZOR_LOOPING_HANGING);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(animator.m_loopingIndicies[i], expected[3][i]) << i;
  // Hanging alone makes the actor busy; no animation is playing.
  EXPECT_TRUE(m_actor.IsBusy());
}

TEST_F(ZORActorTest, DefaultPoseDuringAnAnimationIsFatalAndKeepsThePose) {
  Animator().UseOverriddenPoseAnimation("IDLING\\STAND.QPC");
  Animator().PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
  ASSERT_TRUE(Animator().IsPlayingNonLooping());
  // The pose may be changed only before a non-looping animation starts. The error leaves the
  // earlier pose in place, as the check after it shows.
  EXPECT_EQ(QyFatalTextOf([&] { Animator().UseDefaultPoseAnimation(); }),
            "UseDefaultPoseAnimation(): Unable to modify pose when animating - please move function call to "
            "precede triggering of animation.");
  EXPECT_STREQ(Animator().GetOverriddenPose(), "IDLING\\STAND.QPC");
  EXPECT_TRUE(m_actor.IsBusy());
}

TEST(ZORObjectAnimatorTest, SnapPanRoundsTheMagnitudeHalvesUp) {
  struct Case {
    float degrees, step, expected;
  };
  // The magnitude is rounded and the sign put back, so -1.25 by 2.5 gives 0.5, rounded up to 1
  // step, and ends as -2.5, mirroring +1.25. 43.7 / 2.5 = 17.48 gives 17 steps, or 42.5, and 200 /
  // 90 = 2.22 gives 2 steps, or 180.
  const std::vector<Case> cases = {
      {1.25f, 2.5f, 2.5f},     {-1.25f, 2.5f, -2.5f}, {1.2f, 2.5f, 0.0f},      {43.7f, 2.5f, 42.5f},
      {-43.8f, 2.5f, -45.0f},  {45.0f, 90.0f, 90.0f}, {-45.0f, 90.0f, -90.0f}, {44.9f, 90.0f, 0.0f},
      {200.0f, 90.0f, 180.0f}, {0.0f, 2.5f, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZORObjectAnimator::SnapPan(c.degrees, c.step), c.expected) << c.degrees << " by " << c.step;
}

TEST_F(ZORActorTest, AFinishedPlayEndsOnItsTurnedPanSnapped) {
  // Setting the pose finds the hip; without a model there is none.
  const std::int32_t hipIndex = m_model.FindBone(ZOR_BONE_LOOK);
  ASSERT_GE(hipIndex, 0);
  EXPECT_EQ(Animator().m_referenceBoneIndex, hipIndex);
  XQObjectForSetsRW bare;
  ZORObjectAnimatorActor modelless(&bare);
  modelless.BuildAnimationNames("");
  // -1 stands for no bone, which is what an animator without a model gets.
  EXPECT_EQ(modelless.m_referenceBoneIndex, -1);
  struct Case {
    float startPan;
    float hipTurn;
    std::int32_t flags;
    float expectedPan;
  };
  // The pan at the end is the starting pan plus the hip's turn, snapped to a step chosen by the
  // flags: 2.5 degrees for 0 and 90 for the 1 and 3 used here. 10 + 31 = 41 becomes 40 by 2.5, 44
  // becomes 0 by 90, and 170 + 30 = 200 becomes 180.
  const std::vector<Case> cases = {
      {43.7f, 0.0f, 0, 42.5f},     // a walk stop ends on 2.5 degrees
      {43.8f, 0.0f, 0, 45.0f},     //
      {-43.8f, 0.0f, 0, -45.0f},   // the sign is kept
      {44.0f, 0.0f, 3, 0.0f},      // a climb ends on 90 degrees
      {46.0f, 0.0f, 1, 90.0f},     //
      {10.0f, 31.0f, 0, 40.0f},    // the hip's turn is added
      {10.0f, 50.0f, 1, 90.0f},    //
      {170.0f, 30.0f, 1, 180.0f},  // past the half turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startPan);
    SCOPED_TRACE(c.hipTurn);
    PlaceAt(XQVector3(1.0f, 0.0f, 2.0f), c.startPan);
    // Turns the reference bone within the model without turning the actor, as an animation that
    // rotates the body would.
    m_model.GetBone(hipIndex).applied.SetRotationY(c.hipTurn * 3.14159265f / 180.0f);
    Animator().m_referenceBoneIndex = hipIndex;
    Animator().PlayNonLooping(Animator().GetActorAnimationName(ZOR_ANIM_WALK_STOP), 0.0f, nullptr, nullptr,
                              c.flags);
    // The pan is recorded when the play starts, because the end pan is worked out from it.
    EXPECT_NEAR(Animator().m_nonLoopingInitialPlaybackPan, c.startPan, 1e-3f);
    // Updates the animator alone, so no locomotion step can alter the pan or position. 25 frames
    // are 1.25 s, enough for an animation of 1 s.
    for (int i = 0; i < 25 && Animator().IsPlayingNonLooping(); ++i) Animator().Update(0.05f);
    ASSERT_FALSE(Animator().IsPlayingNonLooping());
    const XQMatrix4& end = m_actor.GetLocalTransform();
    // Compares the facing direction and not the angle, so 180 and -180 degrees count as the same
    // result.
    const float radians = c.expectedPan * 3.14159265f / 180.0f;
    EXPECT_NEAR(end.at.x, std::sin(radians), 1e-5f);
    EXPECT_NEAR(end.at.z, std::cos(radians), 1e-5f);
    EXPECT_NEAR(end.pos.x, 1.0f, 1e-6f);
    EXPECT_NEAR(end.pos.z, 2.0f, 1e-6f);
  }
  // Without auto-correction the play ends where the framework puts it.
  m_model.GetBone(hipIndex).applied.SetIdentity();
  PlaceAt(XQVector3(0.0f, 0.0f, 0.0f), 43.7f);
  // 43.7 would end on 42.5 with the correction on, as in the first case; with it off the pan stays
  // as it was.
  Animator().m_autoCorrectionEnabled = 0;
  Animator().PlayNonLooping(Animator().GetActorAnimationName(ZOR_ANIM_WALK_STOP), 0.0f, nullptr, nullptr, 0);
  for (int i = 0; i < 25; ++i) Animator().Update(0.05f);
  EXPECT_NEAR(
      std::atan2(m_actor.GetLocalTransform().at.x, m_actor.GetLocalTransform().at.z) * 180.0f / 3.14159265f,
      43.7f, 1e-3f);
}

// The name and rate of what a looping slot of the animator plays.
std::string SlotAnimation(ZORActor& actor, int slot) {
  const XQAnimationInstance* instance =
      actor.GetSkeletalAnimationController()->GetInstance(actor.GetActorAnimator()->m_loopingHandles[slot]);
  return instance ? instance->GetAnimation()->GetName() : "";
}

TEST_F(ZORActorTest, OnFootTheSpeedChoosesTheCycleAndAStopFollowsTheWalk) {
  ZORObjectAnimatorActor& animator = Animator();
  struct Case {
    float speed;
    int slot;
    const char* name;
    float rate;
  };
  // The walk serves speeds up to and including its top, and the run serves those above. The rate
  // is the speed over the top of the chosen cycle: 0.2 plays the walk at about 0.215, and 1.0
  // plays the run at about 0.29.
  const std::vector<Case> cases = {
      {0.2f, 1, "MOVING\\WALK.QPC", 0.2f / kWalkTop},
      {kWalkTop, 1, "MOVING\\WALK.QPC", 1.0f},
      {1.0f, 2, "MOVING\\RUN.QPC", 1.0f / kRunTop},
      {3.0f, 2, "MOVING\\RUN.QPC", 3.0f / kRunTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    animator.UpdateAnimation(0.05f, c.speed);
    EXPECT_EQ(SlotAnimation(m_actor, c.slot), c.name);
    const XQAnimationInstance* cycle =
        m_actor.GetSkeletalAnimationController()->GetInstance(animator.m_loopingHandles[c.slot]);
    ASSERT_NE(cycle, nullptr);
    EXPECT_FLOAT_EQ(cycle->m_scalar, c.rate);
    // The two cycles sit in slots 1 and 2, so 3 - slot is the other one. Its handle must be 0, or
    // both cycles would play together.
    EXPECT_EQ(animator.m_loopingHandles[3 - c.slot], 0u);
    // Moving arms the walk stop; the first frame at speed 0 plays it and disarms it, so it does
    // not repeat while the actor stands.
    EXPECT_EQ(animator.m_playWalkStopAnimation, 1u);
    EXPECT_EQ(animator.m_stood, 0u);
  }
  // Stopping plays the walk stop once, then the stand.
  animator.UpdateAnimation(0.05f, 0.0f);
  EXPECT_EQ(SlotAnimation(m_actor, 5), "MOVING\\WALK_STOP.QPC");
  EXPECT_EQ(animator.m_playWalkStopAnimation, 0u);
  EXPECT_EQ(animator.m_stood, 1u);
  EXPECT_EQ(animator.m_loopingHandles[2], 0u);
  animator.UpdateAnimation(0.05f, 0.0f);
  // The walk stop is still running, so the stand has not been started. The 25 frames that follow
  // outlast its 1 s.
  EXPECT_EQ(animator.m_loopingHandles[0], 0u);
  for (int i = 0; i < 25; ++i) animator.UpdateAnimation(0.05f, 0.0f);
  EXPECT_EQ(SlotAnimation(m_actor, 0), "IDLING\\STAND.QPC");

  // From the stand the walk begins 0.3 into its cycle; the run then takes
  // the walk's phase.
  animator.UpdateAnimation(0.05f, 0.5f);
  const XQAnimationInstance* walk =
      m_actor.GetSkeletalAnimationController()->GetInstance(animator.m_loopingHandles[1]);
  ASSERT_NE(walk, nullptr);
  // The first frame also advances the cycle: 0.05 s at a rate of 0.5 / 0.93 adds about 0.027 to
  // 0.3.
  EXPECT_NEAR(walk->GetProgress(), 0.3f + 0.05f * 0.5f / kWalkTop, 1e-4f);
  // Read before the switch, since the walk's instance may not outlast the change to the run. The
  // next update has a step of 0, so the run cannot advance and its progress must equal the phase
  // it took over.
  const float walkPhase = walk->GetProgress();
  animator.UpdateAnimation(0.0f, 2.0f);
  const XQAnimationInstance* run =
      m_actor.GetSkeletalAnimationController()->GetInstance(animator.m_loopingHandles[2]);
  ASSERT_NE(run, nullptr);
  EXPECT_NEAR(run->GetProgress(), walkPhase, 1e-4f);
}

}  // namespace
