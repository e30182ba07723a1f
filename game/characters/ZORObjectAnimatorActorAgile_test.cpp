/*
 * Drives the agile animator through a complete actor standing on a floor, with fake animations
 * registered for the entries of both tables, and checks its plays, looping types and save record.
 * The fixture registers the animations, then adds the actor and the floor, and sets the animation
 * folder last. Tests start a play or set a looping type, step time with UpdateAnimation, and read
 * the result from the actor's transform and velocity or from the controller instance behind a
 * looping handle. The save tests write one animator's items to a record and load them back from an
 * image of the save.
 */
#include "game/characters/ZORObjectAnimatorActorAgile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/characters/ZORActor.h"
#include "game/characters/ZORActorHelpers.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "tests/support/TriangleSoupWorld.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/maths/XQMatrix4.h"
#include "xq/objectmanager/XQCollisionModel.h"
#include "xq/objectmanager/XQRouter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using ZORActorHelpers::kPi;

// A walking actor that makes the agile animator, as agile actors do.
class AgileAnimatedActor : public ZORActor {
 public:
  // The animator comes from this virtual call, which is what lets Animator() in the fixture cast
  // to the agile class.
  void CreateObjectAnimator() override { m_objectAnimator = new ZORObjectAnimatorActorAgile(this); }
};

// An animator that saves any non-looping index, as a damaged save holds.
class DamagedAgileAnimator : public ZORObjectAnimatorActorAgile {
 public:
  using ZORObjectAnimatorActorAgile::ZORObjectAnimatorActorAgile;
  // The save takes its index from this getter, so a case can put whatever value it needs into the
  // record.
  std::int32_t GetNonLoopingNameIndex() override { return savedIndex; }
  std::int32_t savedIndex = -1;
};

// An agile actor on a floor, with animations of 1 s for every standard and
// agile entry under "CHARS\HERO\".
class ZORObjectAnimatorActorAgileTest : public ::testing::Test {
 protected:
  ZORObjectAnimatorActorAgileTest() {
    for (int i = 0; i < ZOR_NUMBER_OF_ACTOR_ANIMATIONS; ++i)
      m_platform.Animations().Add((kFolder + ZORObjectAnimatorActor::GetActorAnimationEntry(i)).c_str());
    for (int i = 0; i < ZOR_NUMBER_OF_AGILE_ANIMATIONS; ++i)
      m_platform.Animations().Add((kFolder + ZORObjectAnimatorActorAgile::GetAgileAnimationEntry(i)).c_str());
    m_model.SetName("models\\hero");
    m_model.AddBone(ZOR_BONE_LOOK, XQVector3(0.0f, 1.0f, 0.0f));
    m_world.AddActor(m_actor, m_model, m_collision);
    m_world.AddFloor(-5.0f, -5.0f, 5.0f, 5.0f, 0.0f);
    m_actor.SetAnimationPath(kFolder.c_str());
  }
  // The body runs before the members are destroyed, so the actor leaves the world while the model,
  // the collision and the world still exist.
  ~ZORObjectAnimatorActorAgileTest() override { m_world.RemoveActor(m_actor); }

  // The cast gives null for another animator class, so this holds only while the actor has its
  // agile animator.
  ZORObjectAnimatorActorAgile& Animator() {
    return *dynamic_cast<ZORObjectAnimatorActorAgile*>(m_actor.GetActorAnimator());
  }
  // Pan is in degrees about the up axis: 0 faces +z and 90 faces +x. The position is fixed, as the
  // tests that use this check directions and not places.
  void PlaceAt(float pan) {
    XQMatrix4 place;
    place.SetRotationY(pan * kPi / 180.0f);
    place.pos = XQVector3(1.0f, 0.0f, 2.0f);
    m_actor.SetLocalTransform(place, 0);
  }
  // Reads the facing back from the forward axis, between -180 and 180 degrees: a forward of (1, 0,
  // 0) gives atan2(1, 0), which is 90.
  float Pan() const {
    const XQMatrix4& transform = m_actor.GetLocalTransform();
    return std::atan2(transform.at.x, transform.at.z) * 180.0f / kPi;
  }
  // A handle without an instance gives an empty name, so a comparison fails cleanly instead of
  // following a null pointer.
  std::string SlotAnimation(int slot) {
    const XQAnimationInstance* instance =
        m_actor.GetSkeletalAnimationController()->GetInstance(Animator().m_loopingHandles[slot]);
    return instance ? instance->GetAnimation()->GetName() : "";
  }

  const std::string kFolder = "CHARS\\HERO\\";
  // Members are made in this order and destroyed in reverse: the reporter and the platform exist
  // before the world, model and actor, and the actor goes first.
  ScopedThrowingFatalReporter m_fatal;
  AnimationTestPlatform m_platform;
  TriangleSoupWorld m_world;
  FakeBoneModel m_model;
  XQCollisionModel m_collision;
  AgileAnimatedActor m_actor;
};

TEST_F(ZORObjectAnimatorActorAgileTest, AnAgilePlayStopsTheActorAndIsSavedWithItsBit) {
  EXPECT_STREQ(Animator().GetAgileAnimationName(ZOR_AGILE_HANG_TO_FALL),
               "CHARS\\HERO\\DROPPING\\HANG_TO_FALL.QPC");
  EXPECT_STREQ(Animator().GetAgileAnimationName(ZOR_AGILE_STAND_TO_SIDESTEP),
               "CHARS\\HERO\\SIDESTEPPING\\STAND_TO_SIDESTEP.QPC");
  EXPECT_EQ(Animator().GetAgileAnimationName(ZOR_NUMBER_OF_AGILE_ANIMATIONS), nullptr);
  EXPECT_EQ(Animator().GetAgileAnimationName(-1), nullptr);

  // The move request, the route and the creeping type are set up only so that the play has
  // something to drop.
  m_actor.RequestMove(1.0f, 0.0f);
  m_actor.m_router->m_routingType = XQ_ROUTE_MOVE_TO;
  Animator().SetLoopingType(ZOR_LOOPING_CREEPING);
  Animator().PlayAgileAnimation(ZOR_AGILE_CLIMB10);
  EXPECT_FALSE(m_actor.IsMoveRequested());
  EXPECT_EQ(m_actor.m_router->m_routingType, XQ_ROUTE_IDLE);
  EXPECT_EQ(Animator().GetLoopingType(), ZOR_LOOPING_ON_FOOT);
  EXPECT_TRUE(Animator().IsPlayingNonLooping());
  EXPECT_EQ(Animator().GetNonLoopingUserValue(), 3);
  // Both tables count from 0, so the bit is what tells a saved agile index from a standard one.
  EXPECT_EQ(Animator().GetNonLoopingNameIndex(), ZOR_AGILE_CLIMB10 | ZOR_AGILE_SAVE_BIT);
  // A new folder renames the play too.
  m_actor.SetAnimationPath("chars/other/");
  EXPECT_STREQ(Animator().GetNonLoopingName(), "CHARS\\OTHER\\CLIMBING\\CLIMB10.QPC");
  // Animations are registered under kFolder alone, so the folder must be put back before the next
  // play can find its own.
  m_actor.SetAnimationPath(kFolder.c_str());
  // A standard play keeps its plain index.
  Animator().PlayActorAnimation(ZOR_ANIM_HIT_FLOOR);
  EXPECT_EQ(Animator().GetNonLoopingNameIndex(), ZOR_ANIM_HIT_FLOOR);
  EXPECT_EQ(Animator().GetNonLoopingUserValue(), 0);
}

TEST_F(ZORObjectAnimatorActorAgileTest, ARestoredClimbKeepsItsFlagsAndEndsOnNinetyDegrees) {
  // 46 degrees lies just past the middle between 0 and 90, so the snap at the end of the climb
  // turns the actor on to 90 and not back to 0.
  PlaceAt(46.0f);
  Animator().PlayAgileAnimation(ZOR_AGILE_CLIMB05);
  XQSaveGame save(20);
  ZORObjectAnimatorActor* saved = &Animator();
  // The returned number names the record; the load needs it together with the same "ANIMATOR"
  // name.
  const std::uint32_t number = savedrecords::Save(save, saved->GetSaveItems(), saved, "ANIMATOR");
  XQSaveGameImage image(save);
  // A plain play forgets the flags; the restore brings them back from the
  // table.
  Animator().PlayActorAnimation(ZOR_ANIM_WALK_STOP);
  ASSERT_EQ(Animator().GetNonLoopingUserValue(), 0);
  // With the controller emptied, the restored play has no running entry behind it, so the first
  // update of 0.05 s ends it although the animation lasts 1 s.
  m_actor.GetSkeletalAnimationController()->RemoveAllEntries();
  ASSERT_EQ(savedrecords::Load(image, saved->GetSaveItems(), saved, "ANIMATOR", number),
            XQSaveItems::kLoadOk);
  EXPECT_STREQ(Animator().GetNonLoopingName(), "CHARS\\HERO\\CLIMBING\\CLIMB05.QPC");
  EXPECT_EQ(Animator().GetNonLoopingUserValue(), 3);
  Animator().UpdateAnimation(0.05f, 0.0f);
  EXPECT_FALSE(Animator().IsPlayingNonLooping());
  EXPECT_TRUE(Animator().IsBusy());  // finished this frame
  EXPECT_NEAR(Pan(), 90.0f, 1e-3f);
  // The busy state outlasts the play by one frame, and this second update clears it.
  Animator().UpdateAnimation(0.05f, 0.0f);
  EXPECT_FALSE(Animator().IsBusy());
}

// Each limit is tried from both sides: agile index 53 loads and 54 is refused, for a play as for a
// hanging loop. 0xC0000000 is the agile bit 0x40000000 with the sign bit added; it must be refused
// as a whole, not read as agile index 0.
TEST_F(ZORObjectAnimatorActorAgileTest, SavedIndicesBeyondTheTablesAreRefused) {
  XQObjectForSetsRW object;
  struct Case {
    const char* label;
    std::uint32_t loopingType;
    std::uint32_t index;
    std::int32_t nonLooping;
    int expected;
  };
  const std::vector<Case> cases = {
      {"agile 53", ZOR_LOOPING_ON_FOOT, 0, ZOR_AGILE_SAVE_BIT | 53, XQSaveItems::kLoadOk},
      {"standard 13", ZOR_LOOPING_ON_FOOT, 0, 13, XQSaveItems::kLoadOk},
      {"agile 54", ZOR_LOOPING_ON_FOOT, 0, ZOR_AGILE_SAVE_BIT | 54, XQSaveItems::kLoadFailed},
      {"agile bit and the sign", ZOR_LOOPING_ON_FOOT, 0, static_cast<std::int32_t>(0xC0000000u),
       XQSaveItems::kLoadFailed},
      {"another bit", ZOR_LOOPING_ON_FOOT, 0, 0x20000001, XQSaveItems::kLoadFailed},
      {"hanging looping index 53", ZOR_LOOPING_HANGING, 53, -1, XQSaveItems::kLoadOk},
      {"hanging looping index 54", ZOR_LOOPING_HANGING, 54, -1, XQSaveItems::kLoadFailed},
      {"on-foot looping index 14", ZOR_LOOPING_ON_FOOT, 14, -1, XQSaveItems::kLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DamagedAgileAnimator source(&object);
    // The fields are written directly, so the record holds exactly the case's values without a
    // setter or an update changing them.
    source.m_currentLoopingType = c.loopingType;
    source.m_loopingIndicies[1] = c.index;
    source.savedIndex = c.nonLooping;
    source.m_nonLoopingActive = 1;
    XQSaveGame save(20);
    // Save and load both go through a ZORObjectAnimatorActor pointer, so the items meet the same
    // type on both sides.
    ZORObjectAnimatorActor* written = &source;
    const std::uint32_t number = savedrecords::Save(save, written->GetSaveItems(), written, "ANIMATOR");
    XQSaveGameImage image(save);
    ZORObjectAnimatorActorAgile taken(&object);
    // The names are built before the load, because a restored index is turned back into a name
    // from the table.
    taken.BuildAnimationNames("");
    ZORObjectAnimatorActor* read = &taken;
    EXPECT_EQ(savedrecords::Load(image, read->GetSaveItems(), read, "ANIMATOR", number), c.expected);
  }
}

TEST_F(ZORObjectAnimatorActorAgileTest, AgileTypesPlayTheirIdleOrShuffle) {
  struct Case {
    std::uint32_t type;
    float speed;
    int slot;
    const char* entry;
    float rate;
  };
  // Slot 0 holds the idle and slot 1 the shuffle. The two sidestep cases differ only in the sign
  // of the speed: 1.0 stays in the idle, -1.0 shuffles at rate 1.0, while the shimmy runs at 1.5.
  const std::vector<Case> cases = {
      {ZOR_LOOPING_HANGING, 0.0f, 0, "CLIMBING\\HANG.QPC", 1.0f},
      {ZOR_LOOPING_HANGING, -1.0f, 1, "SHIMMYING\\SHIMMY_SHUFFLE.QPC", 1.5f},
      {ZOR_LOOPING_SIDESTEP, 1.0f, 0, "SIDESTEPPING\\SIDESTEP_IDLE.QPC", 1.0f},
      {ZOR_LOOPING_SIDESTEP, -1.0f, 1, "SIDESTEPPING\\SIDESTEP_SHUFFLE.QPC", 1.0f},
      {ZOR_LOOPING_LADDER, 0.0f, 0, "LADDERS\\LADDER_IDLE.QPC", 1.0f},
      {ZOR_LOOPING_RAILING, 0.0f, 0, "RAILINGS\\RAILING_IDLE.QPC", 1.0f},
      {ZOR_LOOPING_BOX, 0.0f, 0, "BOXES\\BOX_IDLE.QPC", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The test world's controller keeps every entry: start each case clean.
    m_actor.GetSkeletalAnimationController()->RemoveAllEntries();
    // A frame on foot fills slot 0 first; without a handle there, the check that the new type
    // clears the handles would prove nothing.
    Animator().SetLoopingType(ZOR_LOOPING_ON_FOOT);
    Animator().UpdateAnimation(0.05f, 0.0f);
    ASSERT_NE(Animator().m_loopingHandles[0], 0u);
    Animator().SetLoopingType(c.type);
    // The agile types always start afresh.
    for (const std::uint32_t handle : Animator().m_loopingHandles) EXPECT_EQ(handle, 0u);
    Animator().UpdateAnimation(0.05f, c.speed);
    EXPECT_EQ(SlotAnimation(c.slot), kFolder + c.entry);
    // 1 - slot is the other one of the first two slots, so idle and shuffle are shown not to play
    // together.
    EXPECT_EQ(Animator().m_loopingHandles[1 - c.slot], 0u);
    const XQAnimationInstance* instance =
        m_actor.GetSkeletalAnimationController()->GetInstance(Animator().m_loopingHandles[c.slot]);
    ASSERT_NE(instance, nullptr);
    EXPECT_FLOAT_EQ(instance->m_scalar, c.rate);
    EXPECT_EQ(instance->m_looping, 1u);
    // Further frames keep the instance.
    const std::uint32_t handle = Animator().m_loopingHandles[c.slot];
    Animator().UpdateAnimation(0.05f, c.speed);
    EXPECT_EQ(Animator().m_loopingHandles[c.slot], handle);
  }
  // These checks rely on the box being the last case: its idle is kept as an index into the agile
  // table, and its looping type leaves the actor busy.
  EXPECT_EQ(Animator().m_loopingIndicies[0], static_cast<std::uint32_t>(ZOR_AGILE_BOX_IDLE));
  EXPECT_TRUE(m_actor.IsBusy());
}

TEST_F(ZORObjectAnimatorActorAgileTest, AFinishedFallFromAHangPushesBackAndDown) {
  PlaceAt(90.0f);
  Animator().PlayAgileAnimation(ZOR_AGILE_HANG_TO_FALL);
  // 25 steps of 0.05 s make 1.25 s, enough for an animation of 1 s, and the limit keeps a play
  // that never ends from hanging the test.
  for (int i = 0; i < 25 && Animator().IsPlayingNonLooping(); ++i) Animator().UpdateAnimation(0.05f, 0.0f);
  ASSERT_FALSE(Animator().IsPlayingNonLooping());
  // At pan 90 the actor faces +x, so a push of 1.7 backwards is -1.7 in x and nothing in z; the -4
  // in y is the downward part.
  EXPECT_NEAR(m_actor.m_velocity.x, -1.7f, 1e-5f);
  EXPECT_NEAR(m_actor.m_velocity.y, -4.0f, 1e-5f);
  EXPECT_NEAR(m_actor.m_velocity.z, 0.0f, 1e-5f);
  // Any other play ends without a push.
  Animator().PlayAgileAnimation(ZOR_AGILE_HANG_TO_DROP);
  for (int i = 0; i < 25 && Animator().IsPlayingNonLooping(); ++i) Animator().UpdateAnimation(0.05f, 0.0f);
  // The actor still had the velocity of the first fall when this play began, so zero also shows
  // that the old push is gone.
  EXPECT_EQ(m_actor.m_velocity, XQVector3(0.0f, 0.0f, 0.0f));
}

}  // namespace
