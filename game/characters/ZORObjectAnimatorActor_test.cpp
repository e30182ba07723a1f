/*
 * Checks the standard animator on a walking actor: which looping slot a type and speed fill, how
 * one-shot plays end, and what a reset clears. Fake animations of 1 s make progress easy to
 * follow, since at rate 1 a step of 0.05 s is 0.05 of the cycle. Most tests set a looping type,
 * call UpdateAnimation with a step and a speed, and look up the slot's handle in the actor's
 * skeletal controller. One test swaps in a recording controller to see the order of its calls, and
 * the reset test builds its own actor without the fixture.
 */
#include "game/characters/ZORObjectAnimatorActor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORAnimationControllerSkeletonActor.h"
#include "game/characters/ZORCharacterConstants.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/animation/XQAnimationControllerEntry.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"

namespace {

// A walking actor's animator, with animations of 1 s for every standard
// entry.
class ZORObjectAnimatorActorTest : public ::testing::Test {
 protected:
  // The actor is given no animation folder, so the entries are registered under their bare names.
  // The model gets its bone before the actor gets the model, because the animator looks up the hip
  // bone's index.
  ZORObjectAnimatorActorTest() {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
    m_model.SetName("models\\hero");
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.7f, 0.0f));
    m_world.AddActor(m_actor, m_model, m_collision);
  }
  // Runs while the model, the collision and the world are still alive, which the actor needs to be
  // taken out.
  ~ZORObjectAnimatorActorTest() override { m_world.RemoveActor(m_actor); }

  ZORObjectAnimatorActor& Animator() { return *m_actor.GetActorAnimator(); }
  // Gives null when the handle has no instance, so tests assert on it before they read the rate or
  // the progress.
  const XQAnimationInstance* Slot(int slot) {
    return m_actor.GetSkeletalAnimationController()->GetInstance(Animator().m_loopingHandles[slot]);
  }
  std::string SlotAnimation(int slot) {
    const XQAnimationInstance* instance = Slot(slot);
    return instance ? instance->GetAnimation()->GetName() : "";
  }

  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  TriangleSoupWorld m_world;
  FakeBoneModel m_model;
  XQCollisionModel m_collision;
  ZORActor m_actor;
};

TEST_F(ZORObjectAnimatorActorTest, CreepingIdlesStillAndCreepsAtItsRateKeepingThePhaseWithTheWalk) {
  // The expected rate is the speed divided by this top speed, so the check follows the constant if
  // it is tuned.
  const float creepTop = ZORCharacterConstants::Instance().GetDefault().m_topSpeedCreeping;
  Animator().SetLoopingType(ZOR_LOOPING_CREEPING);
  Animator().UpdateAnimation(0.05f, 0.1f);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_CREEP_IDLE), "IDLING\\CREEP_IDLE.QPC");
  EXPECT_EQ(Animator().m_stood, 1u);
  EXPECT_EQ(Animator().m_creepBlending, 1u);

  // One step of 0.25 s is long enough to finish the blend, which is why the idle's handle is
  // already 0 and m_creepBlending has fallen back.
  Animator().UpdateAnimation(0.25f, 0.4f);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_CREEP), "MOVING\\CREEP.QPC");
  ASSERT_NE(Slot(ZOR_SLOT_CREEP), nullptr);
  EXPECT_FLOAT_EQ(Slot(ZOR_SLOT_CREEP)->m_scalar, 0.4f / creepTop);
  EXPECT_EQ(Animator().m_loopingHandles[ZOR_SLOT_CREEP_IDLE], 0u);
  EXPECT_EQ(Animator().m_stood, 0u);
  EXPECT_EQ(Animator().m_creepBlending, 0u);
  EXPECT_EQ(Animator().m_playWalkStopAnimation, 0u);

  // Standing up keeps the creep's phase for the walk.
  const float phase = Slot(ZOR_SLOT_CREEP)->GetProgress();
  Animator().SetLoopingType(ZOR_LOOPING_ON_FOOT);
  // A step of zero starts the walk without advancing it, so its progress can be compared directly
  // with the creep's.
  Animator().UpdateAnimation(0.0f, 0.4f);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_MOVE), "MOVING\\WALK.QPC");
  ASSERT_NE(Slot(ZOR_SLOT_MOVE), nullptr);
  EXPECT_NEAR(Slot(ZOR_SLOT_MOVE)->GetProgress(), phase, 1e-4f);
  // And back: the creep takes the walk's phase.
  const float walkPhase = Slot(ZOR_SLOT_MOVE)->GetProgress();
  Animator().SetLoopingType(ZOR_LOOPING_CREEPING);
  Animator().UpdateAnimation(0.0f, 0.4f);
  ASSERT_NE(Slot(ZOR_SLOT_CREEP), nullptr);
  EXPECT_NEAR(Slot(ZOR_SLOT_CREEP)->GetProgress(), walkPhase, 1e-4f);
}

TEST_F(ZORObjectAnimatorActorTest, OnStairsTheCycleFollowsTheStairPhaseNotTheClock) {
  Animator().SetLoopingType(ZOR_LOOPING_STAIRS);
  struct Case {
    float speed;
    float modulus;
    int slot;
    const char* name;
    float progress;
  };
  // The sign of the speed picks the cycle and its slot, up in one and down in the other; at 0.19
  // either way the actor just stands. A progress of -1 marks the cases whose progress is not
  // checked. The cases run one after another on the same animator, so each also changes over from
  // the state before it.
  const Case cases[] = {
      {0.5f, 0.25f, ZOR_SLOT_MOVE, "STAIRS\\STAIRS_UP.QPC", 0.25f},
      {0.5f, 0.6f, ZOR_SLOT_MOVE, "STAIRS\\STAIRS_UP.QPC", 0.6f},
      {-0.5f, 0.4f, ZOR_SLOT_FAST_MOVE, "STAIRS\\STAIRS_DOWN.QPC", 0.4f},
      // A damaged phase from a save holds the start of the cycle.
      {-0.5f, std::numeric_limits<float>::quiet_NaN(), ZOR_SLOT_FAST_MOVE, "STAIRS\\STAIRS_DOWN.QPC", 0.0f},
      {-0.5f, -3.0f, ZOR_SLOT_FAST_MOVE, "STAIRS\\STAIRS_DOWN.QPC", 0.0f},
      {0.19f, 0.4f, ZOR_SLOT_STAND, "IDLING\\STAND.QPC", -1.0f},
      {-0.19f, 0.4f, ZOR_SLOT_STAND, "IDLING\\STAND.QPC", -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    SCOPED_TRACE(c.modulus);
    // The phase is set by hand, taking the place of the actor's movement on real stairs.
    m_actor.m_stairPositionModulus = c.modulus;
    Animator().UpdateAnimation(0.05f, c.speed);
    EXPECT_EQ(SlotAnimation(c.slot), c.name);
    const XQAnimationInstance* cycle = Slot(c.slot);
    ASSERT_NE(cycle, nullptr);
    if (c.progress < 0.0f) continue;
    // With a rate of 0 the clock cannot move the cycle. At rate 1 the step of 0.05 s would carry a
    // phase of 0.25 on to 0.30.
    EXPECT_EQ(cycle->m_scalar, 0.0f);
    EXPECT_NEAR(cycle->GetProgress(), c.progress, 1e-5f);
  }
}

TEST_F(ZORObjectAnimatorActorTest, FallingLoopsTheFall) {
  Animator().SetLoopingType(ZOR_LOOPING_FALLING);
  // 30 steps of 0.05 s make 1.5 s, past the end of the 1 s animation, so an instance still in the
  // slot shows that it loops.
  for (int i = 0; i < 30; ++i) Animator().UpdateAnimation(0.05f, 0.0f);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_STAND), "DROPPING\\FALL.QPC");
  ASSERT_NE(Slot(ZOR_SLOT_STAND), nullptr);
  EXPECT_EQ(Slot(ZOR_SLOT_STAND)->m_looping, 1u);
  // The fall uses the stand's slot, yet it must not count as standing.
  EXPECT_EQ(Animator().m_stood, 0u);
}

TEST_F(ZORObjectAnimatorActorTest, ARunStopEndsInTheStand) {
  // A speed of 3 puts the run in the fast slot, which gives the stop something to stop.
  Animator().UpdateAnimation(0.05f, 3.0f);
  ASSERT_EQ(SlotAnimation(ZOR_SLOT_FAST_MOVE), "MOVING\\RUN.QPC");
  EXPECT_EQ(Animator().StartRunStop(), 1);
  // A second call while the stop is playing is turned down, so it does not start again.
  EXPECT_EQ(Animator().StartRunStop(), 0);
  EXPECT_EQ(Animator().m_playWalkStopAnimation, 0u);
  ASSERT_NE(Slot(ZOR_SLOT_RUN_STOP), nullptr);
  EXPECT_FLOAT_EQ(Slot(ZOR_SLOT_RUN_STOP)->m_scalar, 1.1f);
  // While it plays nothing else starts, whatever the speed.
  for (int i = 0; i < 10; ++i) Animator().UpdateAnimation(0.05f, i % 2 == 0 ? 0.0f : 2.0f);
  // Ten steps of 0.05 s at rate 1.1 have played 0.55 of the animation, so the stop is still
  // running.
  EXPECT_TRUE(Animator().IsRunStopPlaying());
  EXPECT_EQ(Animator().m_loopingHandles[ZOR_SLOT_WALK_STOP], 0u);
  EXPECT_EQ(Animator().m_loopingHandles[ZOR_SLOT_STAND], 0u);
  // One second at rate 1.1: then the stand, and no walk stop.
  for (int i = 0; i < 10; ++i) Animator().UpdateAnimation(0.05f, 0.0f);
  EXPECT_FALSE(Animator().IsRunStopPlaying());
  EXPECT_EQ(Animator().m_loopingHandles[ZOR_SLOT_RUN_STOP], 0u);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_STAND), "IDLING\\STAND.QPC");
  // One more frame at rest shows that the walk stop does not follow late, once the stand has taken
  // over.
  Animator().UpdateAnimation(0.05f, 0.0f);
  EXPECT_EQ(Animator().m_loopingHandles[ZOR_SLOT_WALK_STOP], 0u);
  EXPECT_EQ(SlotAnimation(ZOR_SLOT_STAND), "IDLING\\STAND.QPC");
}

TEST_F(ZORObjectAnimatorActorTest, ThePosesFirstFrameGivesTheOffsetTheHipsTravelMovesTheEnd) {
  const std::int32_t hip = m_model.FindBone(ZOR_BONE_LOOK);
  ASSERT_GE(hip, 0);
  // Without a readable frame the offset is the identity.
  EXPECT_EQ(Animator().m_nonLoopingReferenceBoneToRootTransform.pos, XQVector3(0.0f, 0.0f, 0.0f));
  // The turn of 0.5 is there to be ignored: the offset keeps the position of the frame, while its
  // axes stay those of the identity.
  XQMatrix4 standHip;
  standHip.SetRotationY(0.5f);
  standHip.pos = XQVector3(0.1f, 1.0f, 0.2f);
  m_model.animationFrames[{"IDLING\\STAND.QPC", hip}] = standHip;
  // The offset is read while the names are built, so the frame has to be in the model before this
  // call.
  Animator().BuildAnimationNames("");
  const XQMatrix4& offset = Animator().m_nonLoopingReferenceBoneToRootTransform;
  EXPECT_EQ(offset.pos, XQVector3(0.1f, 1.0f, 0.2f));
  EXPECT_EQ(offset.right, XQVector3(1.0f, 0.0f, 0.0f));
  EXPECT_EQ(offset.at, XQVector3(0.0f, 0.0f, 1.0f));

  // The hip ends 0.5 forward, 0.3 higher and 0.3 to the side of where the
  // pose has it: from a start facing +x (its side -z) the actor ends there.
  // A displacement given to the play moves him by itself instead, in the
  // world's axes, from where he started.
  struct Case {
    const char* label;
    bool forced;
    XQVector3 expected;
  };
  // The hip's (0.4, 1.3, 0.7) less the offset (0.1, 1.0, 0.2) is a travel of (0.3, 0.3, 0.5).
  // Facing +x from (1, 0, 2), 0.5 forward adds to x and 0.3 sideways takes from z, giving (1.5,
  // 0.3, 1.7). The displacement is simply added: (1 - 3, 0 + 1, 2 + 4).
  const Case cases[] = {
      {"travel", false, XQVector3(1.5f, 0.3f, 1.7f)},
      {"displacement", true, XQVector3(-2.0f, 1.0f, 6.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    XQMatrix4 start;
    start.SetRotationY(3.14159265f / 2.0f);
    start.pos = XQVector3(1.0f, 0.0f, 2.0f);
    // The start is set again for each case, since the play before has moved the actor.
    m_actor.SetLocalTransform(start, 0);
    m_model.GetBone(hip).applied.SetIdentity();
    m_model.GetBone(hip).applied.pos = XQVector3(0.4f, 1.3f, 0.7f);
    const XQVector3 displacement(-3.0f, 1.0f, 4.0f);
    Animator().PlayActorAnimation(ZOR_ANIM_WALK_STOP, nullptr, c.forced ? &displacement : nullptr);
    for (int i = 0; i < 25 && Animator().IsPlayingNonLooping(); ++i) Animator().UpdateAnimation(0.05f, 0.0f);
    ASSERT_FALSE(Animator().IsPlayingNonLooping());
    const XQVector3 end = m_actor.GetLocalTransform().pos;
    EXPECT_NEAR(end.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(end.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(end.z, c.expected.z, 1e-5f);
    // The working position must move along with the transform, or the two would disagree about
    // where the actor is.
    EXPECT_EQ(m_actor.m_workingPosition, end);
  }
  // A missing animation plays nothing.
  Animator().PlayNonLooping("POSES\\NONE.QPC", 0.0f, nullptr, nullptr, 1);
  EXPECT_FALSE(Animator().IsPlayingNonLooping());
}

// The character's controller, recording its updates, the entry modes it
// is given (with the newest entry's animation) and the poses it puts on the
// model outside its updates.
class ModeRecordingController : public ZORAnimationControllerSkeletonActor {
 public:
  using ZORAnimationControllerSkeletonActor::ZORAnimationControllerSkeletonActor;
  // The flag is up only while the base class updates, so that Apply can tell a pose put on by the
  // update from one put on separately.
  int Update(float step) override {
    m_events.emplace_back("update");
    m_inUpdate = true;
    const int result = ZORAnimationControllerSkeletonActor::Update(step);
    m_inUpdate = false;
    return result;
  }
  int Apply(XQModel* model) override {
    if (!m_inUpdate) m_events.emplace_back("apply");
    return ZORAnimationControllerSkeletonActor::Apply(model);
  }
  // The event is recorded before the call is passed on, with the animation of the last entry, or
  // "none" when the controller is empty. That shows which entry the mode was meant for.
  void SetFirstChannel(std::uint32_t index) override {
    const XQAnimationControllerEntry* newest =
        m_numberOfEntries > 0 ? GetEntry(m_numberOfEntries - 1) : nullptr;
    m_events.push_back("mode " + std::to_string(index) + " " +
                       (newest ? newest->m_animation->GetName() : "none"));
    ZORAnimationControllerSkeletonActor::SetFirstChannel(index);
  }

  bool m_inUpdate = false;
  std::vector<std::string> m_events;
};

TEST_F(ZORObjectAnimatorActorTest, PlayFlagsGiveTheNewEntryItsModeAndTheFinishedEntryAlwaysGetsIt) {
  // The actor's own controller is deleted and the recording one takes its place under the same
  // pointer; the test does not delete the new one. Nothing has played yet, so no handle refers to
  // the old controller.
  delete m_actor.m_skeletalAnimationController;
  auto* controller = new ModeRecordingController(&m_model);
  m_actor.m_skeletalAnimationController = controller;
  // This is the exact text SetFirstChannel records for channel 4 while the idle is the newest
  // entry.
  const std::string mode = "mode 4 IDLING\\IDLE1.QPC";
  struct Case {
    std::int32_t flags;
    std::vector<std::string> atStart;
  };
  // Starting a play runs one controller update by itself. The flags place the mode before it,
  // after it or on both sides, and the snap flag adds no event.
  const Case cases[] = {
      {0, {"update"}},
      {ZOR_PLAY_SNAP_90, {"update"}},
      {ZOR_PLAY_ENTRY_MODE_BEFORE, {mode, "update"}},
      {ZOR_PLAY_ENTRY_MODE_BEFORE | ZOR_PLAY_SNAP_90, {mode, "update"}},
      {ZOR_PLAY_ENTRY_MODE_AFTER, {"update", mode}},
      {ZOR_PLAY_ENTRY_MODE_BEFORE | ZOR_PLAY_ENTRY_MODE_AFTER, {mode, "update", mode}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    controller->m_events.clear();
    Animator().PlayNonLooping(Animator().GetActorAnimationName(ZOR_ANIM_IDLE1), 0.0f, nullptr, nullptr,
                              c.flags);
    // The events were cleared just before the play, so the whole list must match, order included.
    EXPECT_EQ(controller->m_events, c.atStart);
    // The finished entry takes the mode just before its last pose goes on.
    controller->m_events.clear();
    for (int i = 0; i < 25 && Animator().IsPlayingNonLooping(); ++i) Animator().UpdateAnimation(0.05f, 0.0f);
    ASSERT_FALSE(Animator().IsPlayingNonLooping());
    const std::vector<std::string>& events = controller->m_events;
    // Poses put on inside an update are not recorded, so the first "apply" is the one made for the
    // finished play. The mode must stand right before it, even for flags of 0.
    const auto apply = std::find(events.begin(), events.end(), "apply");
    ASSERT_NE(apply, events.end());
    // Stepping back from the first element would leave the vector, so this has to hold before the
    // event in front is read.
    ASSERT_NE(apply, events.begin());
    EXPECT_EQ(*(apply - 1), mode);
  }
  // A play that found no animation has no entry to give a mode.
  controller->m_events.clear();
  Animator().PlayNonLooping("POSES\\NONE.QPC", 0.0f, nullptr, nullptr, ZOR_PLAY_ENTRY_MODE_BEFORE);
  EXPECT_EQ(std::count(controller->m_events.begin(), controller->m_events.end(), mode), 0);
}

TEST_F(ZORObjectAnimatorActorTest, TheStopStateSaysWhetherTheCharacterMayBeStopped) {
  EXPECT_EQ(Animator().m_hipBoneIndex, m_model.FindBone(ZOR_BONE_LOOK));
  struct Case {
    const char* label;
    std::uint32_t type;
    bool engineAnims;
    bool playing;
    bool pose;
    std::int32_t idleState;
    int expected;
  };
  // 0 is for standing on foot or on stairs and 1 for an idle state other than 0. Falling, hanging,
  // engine animations turned off, a running play or an overridden pose each give 2 on their own.
  const Case cases[] = {
      {"standing", ZOR_LOOPING_ON_FOOT, true, false, false, 0, 0},
      {"idling", ZOR_LOOPING_ON_FOOT, true, false, false, 1, 1},
      {"on stairs", ZOR_LOOPING_STAIRS, true, false, false, 0, 0},
      {"creeping", ZOR_LOOPING_CREEPING, true, false, false, 1, 1},
      {"falling", ZOR_LOOPING_FALLING, true, false, false, 0, 2},
      {"hanging", ZOR_LOOPING_HANGING, true, false, false, 0, 2},
      {"engine animations off", ZOR_LOOPING_ON_FOOT, false, false, false, 0, 2},
      {"playing", ZOR_LOOPING_ON_FOOT, true, true, false, 0, 2},
      {"posed", ZOR_LOOPING_ON_FOOT, true, false, true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case has a fresh animator on the fixture's actor, so a pose or a flag from one case
    // cannot reach the next.
    ZORObjectAnimatorActor animator(&m_actor);
    if (c.pose) animator.UseOverriddenPoseAnimation("POSES\\LEAN.QPC");
    animator.SetLoopingType(c.type);
    animator.SetEngineAnimsEnabled(c.engineAnims);
    // The state is written straight into the fields; no animation has to play for the answer.
    animator.m_nonLoopingActive = c.playing ? 1u : 0u;
    animator.m_idleLastState = c.idleState;
    EXPECT_EQ(animator.GetStopState(), c.expected);
  }
}

// An actor whose reset the test calls.
class ResettableActor : public ZORActor {
 public:
  using ZORActor::ResetMotion;
};

TEST(ZORObjectAnimatorActorResetTest, AResetDropsTheAnimationsAndStartsOnFootAfresh) {
  AnimationTestPlatform platform;
  for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
    platform.Animations().Add(ZORObjectAnimatorActor::GetActorAnimationEntry(i));
  FakeBoneModel model;
  model.SetName("models\\hero");
  ResettableActor actor;
  // The animator is fetched only after the actor has its model, and the reference is then used on
  // both sides of the reset.
  actor.SetModel(&model);
  ZORObjectAnimatorActor& animator = *actor.GetActorAnimator();
  // Creeping, a looping entry, a running play and a velocity are all put in place, so that the
  // reset has each of them to clear.
  animator.SetLoopingType(ZOR_LOOPING_CREEPING);
  animator.UpdateAnimation(0.05f, 0.0f);
  animator.PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
  actor.m_velocity = XQVector3(1.0f, 0.0f, 0.0f);
  actor.ResetMotion();
  EXPECT_EQ(actor.m_velocity, XQVector3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(animator.GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  EXPECT_FALSE(animator.IsPlayingNonLooping());
  for (const std::uint32_t handle : animator.m_loopingHandles) EXPECT_EQ(handle, 0u);
  // The handles being 0 is not enough: the controller itself must hold no entry with an instance.
  EXPECT_EQ(actor.GetSkeletalAnimationController()->GetNewestEntryWithInstance(), nullptr);
  // The actor lets go of the model while both still exist.
  actor.RemoveModel();
}

}  // namespace
