/*
 * Runs the animator against a real skeletal controller and animation manager, with a fake model
 * and animation files held in memory. The fixture puts the object at (5, 0, 2), so each test can
 * read from its position whether a start placed it or a finish moved it. The tests follow a play
 * from start to finish, the freeing of animations, absolute and missing animations, blend times,
 * and the saved record byte by byte.
 */
#include "xq/objectmanager/XQObjectAnimator.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationControllerSkeleton.h"
#include "xq/animation/XQAnimationInstance.h"
#include "xq/logic/XQLogic.h"
#include "xq/objectmanager/XQObjectForSetsRW.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// A skeletal controller that records the blend time of every play.
class BlendRecordingController : public XQAnimationControllerSkeleton {
 public:
  using XQAnimationControllerSkeleton::XQAnimationControllerSkeleton;
  // Records the blend time, then adds the animation without blending. The call names the base
  // class, so it skips the override below and one play leaves exactly one value in the list.
  std::uint32_t PlayAnimation(XQAnimation* animation, float delay, float blendTime, bool looping) override {
    m_blendTimes.push_back(blendTime);
    return XQAnimationControllerSkeleton::AddAnimation(animation, delay, looping);
  }
  std::uint32_t AddAnimation(XQAnimation* animation, float delay, bool looping) override {
    m_blendTimes.push_back(0.0f);
    return XQAnimationControllerSkeleton::AddAnimation(animation, delay, looping);
  }
  using XQAnimationController::AddAnimation;
  using XQAnimationController::PlayAnimation;
  std::vector<float> m_blendTimes;
};

// An object with a model and a one-entry controller; lip-sync animations of
// 1 s ("walk.JOVLIP", "idle.JOVLIP") through the framework's manager.
class XQObjectAnimatorTest : public ::testing::Test {
 protected:
  XQObjectAnimatorTest() {
    // The clock is a global, so it is set back here to give each test the same start.
    g_logicClock = 0.0f;
    m_platform.AddFile("walk.JOVLIP", LipSyncWriter(2).PatternKeys(25).Bytes());
    m_platform.AddFile("idle.JOVLIP", LipSyncWriter(2).PatternKeys(25).Bytes());
    m_object.AttachModel(&m_model);
    // The object deletes its animation controllers, so the fixture never deletes this one.
    m_object.m_skeletalAnimationController = m_controller;
    XQMatrix4 start = XQMatrix4::GetIdentity();
    start.pos = XQVector3(5.0f, 0.0f, 2.0f);
    m_object.SetLocalTransform(start, 1);
  }
  XQAnimationManager& Manager() { return m_platform.Animations(); }

  ScopedThrowingFatalReporter m_reporter;
  AnimationFilePlatform m_platform;
  // Declared before the object and the controller: members are destroyed in reverse order, so the
  // model and the platform outlive the controller that the object deletes.
  FakeModel m_model{false};
  XQObjectForSetsRW m_object;
  BlendRecordingController* m_controller = new BlendRecordingController(&m_model, 1);
  XQObjectAnimator m_animator{&m_object};
};

TEST_F(XQObjectAnimatorTest, PostTravelMovesTheObjectWhenTheAnimationEndsAndOnlyThen) {
  const XQVector3 travel(1.0f, 0.0f, 0.0f);
  m_animator.PlayNonLooping("walk.JOVLIP", 0.0f, nullptr, &travel, 7);
  EXPECT_EQ(m_animator.m_nonLoopingActive, 1u);
  EXPECT_EQ(m_animator.m_nonLoopingHandle, 1u);
  EXPECT_STREQ(m_animator.GetNonLoopingName(), "walk.JOVLIP");
  EXPECT_EQ(m_animator.GetNonLoopingUserValue(), 7);
  ASSERT_NE(m_animator.GetNonLoopingInstance(), nullptr);
  // Half of the 1 s animation: the play is still running and x stays 5.
  m_animator.Update(0.5f);
  EXPECT_EQ(m_object.GetLocalTransform().pos.x, 5.0f);
  // 0.5 + 0.6 = 1.1 s passes the end, but Update looked for a finished play before it advanced the
  // controller.
  m_animator.Update(0.6f);  // the controller drops the finished entry...
  EXPECT_EQ(m_object.GetLocalTransform().pos.x, 5.0f);
  m_animator.Update(0.1f);  // ...and the next update finishes the play
  EXPECT_EQ(m_object.GetLocalTransform().pos.x, 6.0f);
  EXPECT_EQ(m_animator.m_nonLoopingActive, 0u);
  // The finish cleared the active flag, so a further update must not add the travel a second time.
  m_animator.Update(0.1f);
  EXPECT_EQ(m_object.GetLocalTransform().pos.x, 6.0f);
  // Nothing uses it any more: the manager frees it at its next step.
  Manager().Update(0.1f);
  EXPECT_EQ(Manager().FindAnimation("walk.JOVLIP"), nullptr);
}

TEST_F(XQObjectAnimatorTest, FinishingEarlyFreesOnDemandAndCacheOnceAnimationsOnly) {
  struct Case {
    std::int32_t mode;
    bool freed;
  };
  // Modes 0 and 3 are loaded for the play alone and have to go; 1 and 2 stay cached.
  for (const Case c : {Case{0, true}, Case{3, true}, Case{1, false}, Case{2, false}}) {
    // Without this, an animation kept by one case would still be loaded, in its old mode, for the
    // next.
    Manager().PurgeAll();
    if (c.mode != 0) Manager().CacheAnimation("walk.JOVLIP", c.mode);
    m_animator.PlayNonLooping("walk.JOVLIP", 0.0f, nullptr, nullptr, 0);
    XQAnimationInstance* instance = m_animator.GetNonLoopingInstance();
    ASSERT_NE(instance, nullptr);
    // Called with no Update before it, so the instance still exists and the branch that frees the
    // animation runs.
    m_animator.FinishNonLooping();
    EXPECT_EQ(m_controller->m_numberOfEntries, 0u);
    EXPECT_EQ(m_animator.m_nonLoopingHandle, 0u);
    // The manager has not been updated since, so a missing animation was removed by the finish
    // itself.
    EXPECT_EQ(Manager().FindAnimation("walk.JOVLIP") == nullptr, c.freed) << "mode " << c.mode;
  }
}

TEST_F(XQObjectAnimatorTest, StartTransformAbsoluteAnimationsAndMissingOnes) {
  XQMatrix4 start = XQMatrix4::GetIdentity();
  start.pos = XQVector3(0.0f, 3.0f, 0.0f);
  // `start` replaces the whole transform: y becomes 3, and the fixture's x 5 and z 2 are gone.
  m_animator.PlayNonLooping("walk.JOVLIP", 0.0f, &start, nullptr, 0);
  EXPECT_EQ(m_object.GetLocalTransform().pos.y, 3.0f);
  EXPECT_FALSE(m_animator.HasPostTravel());

  // The mark sits on the manager's shared animation, so the play below finds it when it asks for
  // the same name.
  Manager().GetAnimation("idle.JOVLIP")->m_isAbsolute = 1;
  m_animator.PlayLooping("idle.JOVLIP", 0.0f, &start);
  EXPECT_EQ(m_object.GetLocalTransform().pos.y, 0.0f);  // the world origin
  EXPECT_EQ(m_animator.m_lastLoopHandle, 1u);
  EXPECT_NE(m_animator.GetLoopInstance(), nullptr);
  EXPECT_TRUE(m_animator.GetLoopInstance()->m_looping);

  // The manager gives none: nothing is played, the mark reads clear.
  const XQVector3 travel(0.0f, 0.0f, 1.0f);
  EXPECT_EQ(QyFatalTextOf([&] { m_animator.PlayNonLooping("missing.JOVLIP", 0.0f, nullptr, &travel, 0); }),
            "");
  EXPECT_EQ(m_animator.m_nonLoopingHandle, 0u);
  // The looping entry was removed before the start failed, so the controller is left empty.
  EXPECT_EQ(m_controller->m_numberOfEntries, 0u);
  m_animator.Update(0.1f);  // the play is gone at once: the travel is applied
  // The absolute animation had put the object at the origin, so z is 0 + 1 and not the fixture's 2
  // + 1.
  EXPECT_EQ(m_object.GetLocalTransform().pos.z, 1.0f);
}

TEST_F(XQObjectAnimatorTest, LoopingClearsTheNonLoopingPlayAndBlendsOnlyTheNextStart) {
  const XQVector3 travel(1.0f, 0.0f, 0.0f);
  m_animator.PlayNonLooping("walk.JOVLIP", 0.0f, nullptr, &travel, 0);
  m_animator.SetNextBlendTime(0.3f);
  EXPECT_EQ(m_animator.PlayLooping("idle.JOVLIP", 0.0f, nullptr), 1u);
  EXPECT_EQ(m_animator.m_nonLoopingActive, 0u);
  // 5 x 0.5 = 2.5 s, well past the 1 s of the dropped play; had it still been active, its travel
  // would have moved x to 6.
  for (int i = 0; i < 5; ++i) m_animator.Update(0.5f);
  EXPECT_EQ(m_object.GetLocalTransform().pos.x, 5.0f);  // no finish, no travel
  m_animator.PlayLooping("walk.JOVLIP", 0.0f, nullptr);
  // One value per start: the first had no blend time, the second used up the 0.3, and the third
  // found 0 again.
  EXPECT_EQ(m_controller->m_blendTimes, (std::vector<float>{0.0f, 0.3f, 0.0f}));
  m_animator.SetNextBlendTime(0.2f);
  // A pending blend time that no start has used is dropped as well.
  m_animator.Reset();
  EXPECT_EQ(m_animator.GetNextBlendTime(), 0.0f);
  EXPECT_EQ(m_animator.m_lastLoopHandle, 0u);
}

TEST_F(XQObjectAnimatorTest, SavesHundredBytesAndClearsTheNameOnLoad) {
  const XQVector3 travel(1.0f, 2.0f, 3.0f);
  m_animator.PlayNonLooping("walk.JOVLIP", 0.0f, nullptr, &travel, 0);
  // The name has no effect on the result; the index becomes 1 whatever is passed.
  m_animator.SetReferenceBone("Bip01");
  // A value no other field holds, so the check at offset 96 cannot pass by reading a neighbour.
  m_animator.m_lastLoopHandle = 9;
  EXPECT_EQ(m_animator.GetSaveItems().TotalBytes(), 100u);
  EXPECT_STREQ(XQObjectAnimator::GetSaveId(), "ANIMATOR");
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, m_animator.GetSaveItems(), &m_animator, "ANIMATOR");
  XQSaveGameImage image(save);
  const Bytes record = Data(image, number);
  ASSERT_EQ(record.size(), 100u);
  // Offsets add up the sizes before them: three 4-byte values put the travel at 12 and its y at
  // 16, the name index follows at 24, and the 64-byte matrix fills 28 to 91.
  EXPECT_EQ(U32At(record, 0), 1u);            // the reference bone
  EXPECT_EQ(U32At(record, 4), 1u);            // non-looping active
  EXPECT_EQ(FloatAt(record, 16), 2.0f);       // the travel's y
  EXPECT_EQ(U32At(record, 24), 0xFFFFFFFFu);  // "NonLoopingName(Virt)"
  EXPECT_EQ(FloatAt(record, 28), 1.0f);       // the identity's first element
  EXPECT_EQ(U32At(record, 92), 1u);           // auto-correction
  EXPECT_EQ(U32At(record, 96), 9u);

  // A second animator on its own object, with no play started, so the values checked below can
  // only come from the record or the defaults.
  XQObjectForSetsRW other;
  XQObjectAnimator loaded(&other);
  ASSERT_EQ(Load(image, loaded.GetSaveItems(), &loaded, "ANIMATOR", number), XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_nonLoopingActive, 1u);
  EXPECT_EQ(loaded.m_nonLoopingHandle, 1u);
  EXPECT_EQ(loaded.m_lastLoopHandle, 9u);
  EXPECT_EQ(loaded.m_referenceBoneIndex, 1);
  EXPECT_EQ(loaded.m_nonLoopingPostTravel.z, 3.0f);
  // The saved index was -1, and the base setter leaves the name null whatever it is given.
  EXPECT_EQ(loaded.GetNonLoopingName(), nullptr);
  EXPECT_EQ(QyFatalTextOf([] { XQObjectAnimator none(nullptr); }), "Assert failure: (m_object)");
}

}  // namespace
