/*
 * Checks that an instance and its engine stream stay together from creation to destruction. A rig
 * supplies a model with an animator and builds animations with a chosen duration and start time,
 * so the stream's local time should be that start plus the instance's time. Other cases take away
 * the definition, the animator or the model. The last one carries the state through a save into a
 * second instance.
 */
#include "xq/animation/XQAnimationInstanceQy.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/QySgAnimStreamNode.h"
#include "tests/support/FakeAnimation.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/logic/XQLogic.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

class XQAnimationInstanceQyTest : public ::testing::Test {
 protected:
  // Start copies this global into both zero times, so it must not carry over from an earlier test.
  XQAnimationInstanceQyTest() { g_logicClock = 0.0f; }
  std::unique_ptr<XQAnimationInstanceQy> Play(XQAnimationQy& animation, XQModel* model) {
    return std::unique_ptr<XQAnimationInstanceQy>(
        static_cast<XQAnimationInstanceQy*>(animation.CreateInstance(model)));
  }

  ScopedThrowingFatalReporter m_reporter;
  AnimationTestPlatform m_platform;
  AnimatedModelRig m_rig;
};

TEST_F(XQAnimationInstanceQyTest, DrivesItsOwnStreamAsTheAnimatorsFirstChild) {
  auto walk = m_rig.Animation("walk.QPC", 2.0f, 10.0f);
  EXPECT_TRUE(walk->IsValid());
  EXPECT_FLOAT_EQ(walk->GetDuration(), 2.0f);
  auto first = Play(*walk, &m_rig.model);
  auto second = Play(*walk, &m_rig.model);
  QySgAnimStreamNode* stream = second->GetStreamNode();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(m_rig.Animator()->GetFirstChild(), stream);  // the newest goes first
  EXPECT_EQ(stream->GetNextSibling(), first->GetStreamNode());
  EXPECT_TRUE(stream->HasFlag(QY_ANIMSTREAM_MANUAL));
  EXPECT_EQ(second->GetEntity(), m_rig.model.m_entity.Get());
  EXPECT_EQ(second->m_lockedCurrentFrame, 0xFFFFFFFFu);

  second->Start(0.0f);
  // The definition starts at 10, so 0.5 s of play puts the stream at 10.5.
  second->Update(0.5f);
  EXPECT_FLOAT_EQ(stream->GetLocalTime(), 10.5f);
  second->SetPosition(1.5f);
  EXPECT_FLOAT_EQ(stream->GetLocalTime(), 11.5f);
  // A quarter of 2 s is 0.5 s, which moves the stream back from 11.5 to 10.5.
  second->SetPositionNormalised(0.25f);
  EXPECT_FLOAT_EQ(stream->GetLocalTime(), 10.5f);
  EXPECT_FLOAT_EQ(second->m_zeroTime, 0.5f);
  // A looping step of more than twice the duration stops the stream at its end.
  second->SetLooping(true);
  // The clock goes from 0.5 to 5.5 and wraps once to 3.5, still beyond 2, so the stream is held at
  // 10 + 2.
  second->Update(5.0f);
  EXPECT_FLOAT_EQ(stream->GetLocalTime(), 12.0f);

  second.reset();  // its stream leaves the animator
  EXPECT_EQ(m_rig.Animator()->GetFirstChild(), first->GetStreamNode());
  EXPECT_EQ(walk->m_referencedByInstances, 1);
}

TEST_F(XQAnimationInstanceQyTest, WithoutAStreamItFinishesAtItsFirstPlayingUpdate) {
  // The last argument leaves out the stream definition, so no model is needed to play it.
  auto none = m_rig.Animation("none.QPC", 2.0f, 0.0f, false);
  EXPECT_FALSE(none->IsValid());
  auto instance = Play(*none, nullptr);
  EXPECT_EQ(instance->GetStreamNode(), nullptr);
  instance->Start(0.0f);
  // The duration counts as 0 without a stream, so a play time of 0.01 is already at the end.
  instance->Update(0.01f);
  EXPECT_EQ(instance->m_status, XQ_ANIMATION_INSTANCE_FINISHED);
  instance->SetPositionNormalised(0.5f);
  EXPECT_EQ(instance->m_zeroTime, 0.5f);
}

TEST_F(XQAnimationInstanceQyTest, AModelWithoutAnimatorIsFatal) {
  auto walk = m_rig.Animation("walk.QPC", 2.0f);
  FakeModel bare(false);
  bare.SetName("crate");
  // The error leaves the constructor after the base part was built, so the base destructor still
  // runs and the count checked below returns to 0.
  EXPECT_EQ(QyFatalTextOf([&] { Play(*walk, &bare); }),
            " XQAnimationInstanceQy::XQAnimationInstanceQy: \"crate\": missing model and/or animator.");
  EXPECT_EQ(QyFatalTextOf([&] { Play(*walk, nullptr); }), "Assert failure: (model)");
  EXPECT_EQ(walk->m_referencedByInstances, 0);
}

TEST_F(XQAnimationInstanceQyTest, SavesFortyBytesAndResyncsTheStream) {
  auto walk = m_rig.Animation("walk.QPC", 2.0f, 3.0f);
  auto instance = Play(*walk, &m_rig.model);
  instance->Start(0.0f);
  instance->Update(0.75f);
  EXPECT_EQ(instance->GetSaveItems().TotalBytes(), 40u);
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, instance->GetSaveItems(), instance.get(), "ANIMINST");
  XQSaveGameImage image(save);
  // The derived field follows the 36 bytes of the base list and still holds its initial value.
  EXPECT_EQ(U32At(Data(image, number), 36), 0xFFFFFFFFu);

  auto restored = Play(*walk, &m_rig.model);
  ASSERT_EQ(Load(image, restored->GetSaveItems(), restored.get(), "ANIMINST", number), XQSaveItems::kLoadOk);
  // Loading fills the instance's fields but does not touch its new stream; this call moves it to 3
  // + 0.75.
  restored->ResyncAfterLoad();
  EXPECT_FLOAT_EQ(restored->m_currentTime, 0.75f);
  EXPECT_FLOAT_EQ(restored->GetStreamNode()->GetLocalTime(), 3.75f);
}

}  // namespace
