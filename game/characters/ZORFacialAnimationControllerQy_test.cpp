/*
 * Drives the facial controller with chosen time steps and checks the mood, the animation weights
 * and their combination after each. The mood tests need no animation: they set weights, call
 * Update and follow the blend and the revert timer by hand-worked numbers. The animation test
 * plays lip-sync files with a known pattern, so every weight can be traced to its channel. The
 * last test saves a controller in the middle of a blend and compares the restored one.
 */
#include "game/characters/ZORFacialAnimationControllerQy.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/FakeBoneModel.h"
#include "tests/support/FakeLogic.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

// The same value in every channel lets a test look at any one of them; `count` allows the short
// form and wrong lengths.
std::vector<float> Mood(float value, int count = ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS) {
  return std::vector<float>(static_cast<std::size_t>(count), value);
}

// The order of the members matters: `m_face` takes the address of `m_model`, so it is declared
// after it and destroyed before it.
class ZORFacialAnimationControllerTest : public ::testing::Test {
 protected:
  ScopedThrowingFatalReporter m_fatal;
  AnimationFilePlatform m_platform;
  FakeBoneModel m_model;
  ZORFacialAnimationControllerQy m_face{&m_model};
};

TEST_F(ZORFacialAnimationControllerTest, BlendZeroShowsAtOnceAndBlendsTakeTheirTime) {
  const std::vector<float> half = Mood(0.5f);
  // With a blend time of 0 the next Update shows the whole mood, however small its step.
  m_face.SetMood(half.data(), 23, 1.0f, 0.0f, 0.0f);
  m_face.Update(0.01f);
  EXPECT_EQ(m_face.GetMood()[0], 0.5f);
  EXPECT_EQ(m_face.GetChannelWeights()[0], 0.5f);
  // Lip-sync channels never take the mood.
  for (const int lip : {4, 5, 6, 7, 8, 21, 22}) EXPECT_EQ(m_face.GetChannelWeights()[lip], 0.0f) << lip;
  EXPECT_EQ(m_face.ApplyToModel(&m_model), 1);
  EXPECT_EQ(m_model.facialChannels[3], 0.5f);

  const std::vector<float> full = Mood(1.0f);
  // The amount 0.8 scales the weights of 1 to a target of 0.8, and the blend sets out from the 0.5
  // already shown.
  m_face.SetMood(full.data(), 23, 0.8f, 1.0f, 0.0f);
  m_face.Update(0.25f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[2], 0.5f + 0.25f * (0.8f - 0.5f));
  // The blend stands at 0.25 of 1 and is capped at 1, so this long step ends on the target and not
  // beyond it.
  m_face.Update(1.0f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[2], 0.8f);
}

TEST_F(ZORFacialAnimationControllerTest, ATimedMoodRevertsOnceAndAnUntimedOneCancelsIt) {
  const std::vector<float> calm = Mood(0.2f);
  const std::vector<float> angry = Mood(0.9f);
  m_face.SetMood(calm.data(), 23, 1.0f, 0.0f, 0.0f);
  m_face.Update(0.1f);
  // The Update before has made calm the mood shown, and that is what this call stores to come back
  // to.
  m_face.SetMood(angry.data(), 23, 1.0f, 0.0f, 1.0f);
  m_face.Update(0.5f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[0], 0.9f);
  // The timer goes from 0.5 to -0.1, which starts the revert. The same Update then runs the new
  // blend, and its step of 0.6 already covers the 0.5 the blend takes.
  m_face.Update(0.6f);  // the timer runs out: back to calm over 0.5 s
  EXPECT_EQ(m_face.GetMoodTimer(), 0.0f);
  m_face.Update(0.5f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[0], 0.2f);

  m_face.SetMood(angry.data(), 23, 1.0f, 0.0f, 1.0f);
  m_face.Update(0.1f);
  const std::vector<float> sad = Mood(0.4f);
  // Setting sad while 0.9 is left on the timer replaces that timer by 0.
  m_face.SetMood(sad.data(), 23, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(m_face.GetMoodTimer(), 0.0f);
  // A step longer than the cancelled time: a revert still pending would bring calm back here.
  m_face.Update(2.0f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[0], 0.4f);
}

TEST_F(ZORFacialAnimationControllerTest, TheShortMoodSwapsItsFirstTwoValues) {
  std::vector<float> values = Mood(0.0f, 21);
  // Distinct values 0.01 to 0.21 show where each one lands. With the amount 2, value 1 (0.02)
  // arrives in channel 0 as 0.04 and value 16 (0.17) in channel 16 as 0.34.
  for (int i = 0; i < 21; ++i) values[static_cast<std::size_t>(i)] = 0.01f * static_cast<float>(i + 1);
  m_face.SetMood(values.data(), 21, 2.0f, 0.0f, 0.0f);
  m_face.Update(0.0f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[1], 0.02f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[0], 0.04f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[16], 0.34f);
  // Values 17 to 20 are not 0 in the input, so zeros here prove that the short form drops them.
  for (int i = 17; i < 23; ++i) EXPECT_EQ(m_face.GetMood()[i], 0.0f) << i;

  // Another count is fatal and sets nothing.
  const std::vector<float> odd = Mood(1.0f, 22);
  EXPECT_EQ(QyFatalTextOf([&] { m_face.SetMood(odd.data(), 22, 1.0f, 0.0f, 0.0f); }),
            "Assert failure: (numMoodChannels==ZOR_NUMBER_OF_FACIAL_DMORPH_CHANNELS)");
  // The refused call returned before touching the target, so the mood set earlier is still there.
  m_face.Update(0.0f);
  EXPECT_FLOAT_EQ(m_face.GetMood()[0], 0.04f);
}

TEST_F(ZORFacialAnimationControllerTest, AnimationChannelsGoInTheirOrderAndLipSyncIgnoresMoods) {
  m_platform.AddFile("talk.JOVLIP", LipSyncWriter(23).PatternKeys(25).Bytes());
  m_platform.AddFile("short.JOVLIP", LipSyncWriter(5).PatternKeys(25).Bytes());
  const std::vector<float> strong = Mood(1.0f);
  // A mood at full strength makes the difference plain: any lip-sync channel that took it would
  // read 1.
  m_face.SetMood(strong.data(), 23, 1.0f, 0.0f, 0.0f);
  ASSERT_NE(m_face.AddAnimation("talk.JOVLIP", 0.0f, false), 0u);
  m_face.Update(0.0f);
  const float* chans = m_face.GetChannelWeights();
  // The expected weight of an animation channel: its pattern byte over 255, so that 255 stands for
  // 1.
  const auto byte = [](int channel) {
    return static_cast<float>(LipSyncWriter::PatternByte(0, static_cast<std::uint32_t>(channel))) / 255.0f;
  };
  EXPECT_FLOAT_EQ(chans[4], byte(0));   // aaa
  EXPECT_FLOAT_EQ(chans[22], byte(6));  // shh
  // The animation's own weights are checked for these channels, since the mood of 1 hides them in
  // the combined ones.
  EXPECT_FLOAT_EQ(m_face.m_anim[1], byte(7));
  EXPECT_FLOAT_EQ(m_face.m_anim[0], byte(8));
  EXPECT_FLOAT_EQ(m_face.m_anim[20], byte(22));
  EXPECT_EQ(chans[0], 1.0f);  // the mood is stronger
  // The same animation again replaces its entry.
  m_face.AddAnimation("talk.JOVLIP", 0.0f, false);
  EXPECT_EQ(m_face.m_numberOfEntries, 1u);

  // An animation without 23 channels is refused and passed over.
  const float kept = m_face.m_anim[4];
  // Added last, this is the newest entry, so Update reads it although the 23-channel animation is
  // still in the list.
  m_face.AddAnimation("short.JOVLIP", 0.0f, false);
  EXPECT_EQ(QyFatalTextOf([&] { m_face.Update(0.04f); }),
            "Assert failure: (inst->GetNumberOfChannels()==ZOR_NUMBER_OF_FACIAL_ANIMATION_CHANNELS)");
  // The weights of the refused animation were not copied, so the last good ones remain.
  EXPECT_EQ(m_face.m_anim[4], kept);
}

class ZORFacialAnimationControllerSaveTest : public ::testing::Test {
 protected:
  AnimationTestPlatform m_platform;
  FakeLogic m_logic;
};

TEST_F(ZORFacialAnimationControllerSaveTest, RoundTrip) {
  ZORFacialAnimationControllerQy saved(nullptr);
  const std::uint32_t base = saved.XQAnimationController::GetSaveItems().TotalBytes();
  // Six arrays of 23 floats take 92 bytes each and three single floats 12, together 564 bytes on
  // top of the base list.
  EXPECT_EQ(saved.GetSaveItems().TotalBytes(), base + 6u * 92u + 12u);
  const std::vector<float> mood = Mood(0.3f);
  saved.SetMood(mood.data(), 23, 1.0f, 2.0f, 4.0f);
  // A quarter of the blend time 2 has passed, so the mood stands at 0.25 * 0.3 = 0.075, and the
  // timer at 4 - 0.5 = 3.5.
  saved.Update(0.5f);
  XQSaveGame save(20);
  const std::uint32_t number = savedrecords::Save(save, saved.GetSaveItems(), &saved, "ANIMCTRL");
  XQSaveGameImage image(save);
  ZORFacialAnimationControllerQy loaded(nullptr);
  ASSERT_EQ(savedrecords::Load(image, loaded.GetSaveItems(), &loaded, "ANIMCTRL", number),
            XQSaveItems::kLoadOk);
  EXPECT_EQ(loaded.m_mdt, 0.5f);
  EXPECT_EQ(loaded.m_mdtmax, 2.0f);
  EXPECT_EQ(loaded.m_moodTimer, 3.5f);
  EXPECT_EQ(loaded.m_mdTo[5], 0.3f);
  EXPECT_FLOAT_EQ(loaded.m_md[5], 0.075f);
  // Channel 5 is a lip-sync channel and shows no mood, while channel 3 does.
  EXPECT_FLOAT_EQ(loaded.m_chans[5], 0.0f);
  EXPECT_FLOAT_EQ(loaded.m_chans[3], 0.075f);
}

}  // namespace
