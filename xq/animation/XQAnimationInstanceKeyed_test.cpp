/*
 * Plays generated lip-sync data and checks which key the weights come from as the clock waits,
 * runs, wraps, jumps and is restored from a save. The tests recognise a key by comparing the
 * weights with the generator's own byte pattern, so they need no stored expected values. Fatal
 * errors are captured as text, which lets a failed assertion be compared word for word. The last
 * test leaves playing aside and checks which byte layouts are accepted as a file at all.
 */
#include "xq/animation/XQAnimationInstanceKeyed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeAnimation.h"
#include "tests/support/LipSyncWriter.h"
#include "tests/support/SavedRecords.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/animation/XQAnimationKeyed.h"
#include "xq/logic/XQLogic.h"
#include "xq/util/XQSaveGame.h"
#include "xq/util/XQSaveGameImage.h"
#include "xq/util/XQSaveItems.h"

namespace {

using namespace savedrecords;

// 50 keys of 3 channels (2 s), the bytes of `LipSyncWriter::PatternKeys`.
class XQAnimationInstanceKeyedTest : public ::testing::Test {
 protected:
  // The logic clock is a global that Start copies into both zero times, so each test begins with
  // it at 0.
  XQAnimationInstanceKeyedTest() { g_logicClock = 0.0f; }
  std::unique_ptr<XQAnimationKeyed> Lips(std::int32_t startOffsetMs, std::uint32_t keys = 50) {
    return std::unique_ptr<XQAnimationKeyed>(
        XQAnimationKeyed::Create("lips.JOVLIP", LipSyncWriter(3, startOffsetMs).PatternKeys(keys).Bytes()));
  }
  static std::unique_ptr<XQAnimationInstanceKeyed> Play(XQAnimationKeyed& animation) {
    // The cast down holds because a keyed animation creates no other kind of instance; it ignores
    // the model, so null will do.
    return std::unique_ptr<XQAnimationInstanceKeyed>(
        static_cast<XQAnimationInstanceKeyed*>(animation.CreateInstance(nullptr)));
  }
  // -1 for all-zero weights, else the key whose bytes the weights are.
  static int KeyOf(const XQAnimationInstanceKeyed& instance) {
    const float* w = instance.GetWeights();
    if (w[0] == 0.0f && w[1] == 0.0f && w[2] == 0.0f) return -1;
    // Channels 0 and 2 are enough to tell the keys apart here. A result of -2 means the weights
    // are neither all zero nor those of a pattern key.
    for (int k = 0; k < 50; ++k)
      if (w[0] == static_cast<float>(LipSyncWriter::PatternByte(k, 0)) / 255.0f &&
          w[2] == static_cast<float>(LipSyncWriter::PatternByte(k, 2)) / 255.0f)
        return k;
    return -2;
  }

  ScopedThrowingFatalReporter m_reporter;
  AnimationTestPlatform m_platform;
};

TEST_F(XQAnimationInstanceKeyedTest, SamplesFortyMillisecondsPerKeyFromTheStartOffset) {
  struct Case {
    std::int32_t offset;
    float seconds;
    int key;
  };
  // The pairs sit on both sides of a key boundary. With offset 0, 1.999 s is still key 49, while
  // 2.0 s gives 2000 / 40 = 50, one past the last key. With offset 100, 61 ms truncates to key 0
  // and 60 ms to -1. A negative offset skips keys: (0 + 80) / 40 = 2.
  const Case cases[] = {
      {0, 0.0f, 0},      {0, 0.039f, 0},   {0, 0.040f, 1},   {0, 1.999f, 49},  {0, 2.0f, -1},
      {100, 0.060f, -1}, {100, 0.061f, 0}, {100, 0.139f, 0}, {100, 0.140f, 1}, {-80, 0.0f, 2},
  };
  for (const Case& c : cases) {
    // The animation is declared before its instance so that it is destroyed after it: the
    // instance's destructor still counts itself off there.
    auto lips = Lips(c.offset);
    EXPECT_FLOAT_EQ(lips->GetDuration(), 2.0f);
    auto instance = Play(*lips);
    EXPECT_EQ(instance->GetChannelCount(), 3u);
    instance->SetPosition(c.seconds);
    EXPECT_EQ(KeyOf(*instance), c.key) << "offset " << c.offset << " at " << c.seconds;
  }
}

TEST_F(XQAnimationInstanceKeyedTest, UpdatesWaitPlayAndFinish) {
  auto lips = Lips(0);
  auto instance = Play(*lips);
  EXPECT_EQ(lips->m_referencedByInstances, 1);
  // The play time is now -0.5 s. The queries below do not move the clock: 0.4 leads to -0.1
  // (waiting), 0.6 to 0.1 (playing), and 2.75 to 2.25, which is 0.25 past the 2 s duration.
  instance->Start(0.5f);
  EXPECT_EQ(instance->GetStatusAfter(0.4f), XQ_ANIMATION_INSTANCE_WAITING);
  EXPECT_EQ(instance->GetStatusAfter(0.6f), XQ_ANIMATION_INSTANCE_PLAYING);
  float overrun = 0.0f;
  EXPECT_EQ(instance->GetStatusAfter(2.75f, &overrun), XQ_ANIMATION_INSTANCE_FINISHED);
  EXPECT_FLOAT_EQ(overrun, 0.25f);
  EXPECT_EQ(instance->GetStatusAfter(0.0f), XQ_ANIMATION_INSTANCE_WAITING);  // the stored status

  instance->Update(0.4f);  // still waiting: nothing sampled, status kept
  EXPECT_EQ(instance->m_status, XQ_ANIMATION_INSTANCE_WAITING);
  EXPECT_EQ(instance->m_currentTime, 0.0f);
  instance->Update(0.2f);  // 0.1 s into the animation
  EXPECT_EQ(instance->m_status, XQ_ANIMATION_INSTANCE_PLAYING);
  EXPECT_NEAR(instance->m_currentTime, 0.1f, 1e-6f);
  // 100 ms / 40 is 2.5, truncated to key 2.
  EXPECT_EQ(KeyOf(*instance), 2);
  instance->Update(-1.0f);  // a negative step does nothing
  EXPECT_NEAR(instance->m_currentTime, 0.1f, 1e-6f);
  instance->Update(5.0f);  // past the end: finished at the duration, every weight 0
  EXPECT_EQ(instance->m_status, XQ_ANIMATION_INSTANCE_FINISHED);
  EXPECT_EQ(instance->m_currentTime, 2.0f);
  EXPECT_EQ(KeyOf(*instance), -1);
  EXPECT_FLOAT_EQ(instance->GetProgress(), 1.0f);
  instance->SetScalar(2.0f);
  EXPECT_FLOAT_EQ(instance->GetScaledDuration(), 4.0f);

  // Destroying the last instance leaves the count at 0.
  instance.reset();
  EXPECT_EQ(lips->m_referencedByInstances, 0);
}

TEST_F(XQAnimationInstanceKeyedTest, LoopingWrapsOncePerUpdate) {
  auto lips = Lips(0);
  auto instance = Play(*lips);
  instance->SetLooping(true);
  instance->Start(0.0f);
  // Only one duration is taken off per update, so 5.0 becomes 3.0, still past the end; the next
  // step gives 3.1 - 2.0 = 1.1.
  instance->Update(5.0f);
  EXPECT_FLOAT_EQ(instance->m_currentTime, 3.0f);
  EXPECT_FLOAT_EQ(instance->m_zeroTime, 3.0f);
  EXPECT_EQ(instance->m_status, XQ_ANIMATION_INSTANCE_PLAYING);
  instance->Update(0.1f);
  EXPECT_NEAR(instance->m_currentTime, 1.1f, 1e-6f);
  EXPECT_EQ(instance->GetStatusAfter(100.0f), XQ_ANIMATION_INSTANCE_PLAYING);
  // Paused, the clock stands.
  instance->Pause();
  instance->Update(0.5f);
  EXPECT_NEAR(instance->m_currentTime, 1.1f, 1e-6f);
}

TEST_F(XQAnimationInstanceKeyedTest, PositionsOutOfRangeAreAssertions) {
  auto lips = Lips(0);
  auto instance = Play(*lips);
  instance->SetPositionNormalised(0.5f);
  EXPECT_EQ(instance->m_currentTime, 1.0f);
  // Half of 2 s is 1000 ms, and 1000 / 40 = 25.
  EXPECT_EQ(KeyOf(*instance), 25);
  EXPECT_EQ(QyFatalTextOf([&] { instance->SetPosition(2.5f); }),
            "Assert failure: (position >= 0.0f && position <= m_animation->GetDuration())");
  EXPECT_EQ(QyFatalTextOf([&] { instance->SetPositionNormalised(-0.1f); }),
            "Assert failure: (position >= 0.0f && position <= 1.0f)");
}

TEST_F(XQAnimationInstanceKeyedTest, SavesThirtySixBytesAndRestoredTimesStayInsideTheKeys) {
  auto lips = Lips(0);
  auto instance = Play(*lips);
  instance->Start(0.25f);
  instance->SetLooping(true);
  // Set by hand to differ from the delay, so that swapped fields would show in the record.
  instance->m_currentTime = 0.5f;
  EXPECT_EQ(instance->GetSaveItems().TotalBytes(), 36u);
  XQSaveGame save(20);
  const std::uint32_t number = Save(save, instance->GetSaveItems(), instance.get(), "ANIMINST");
  XQSaveGameImage image(save);
  // Eight fields of four bytes fill offsets 0 to 31 in saved order, and the chunk reference takes
  // the last four.
  const Bytes record = Data(image, number);
  ASSERT_EQ(record.size(), 36u);
  EXPECT_EQ(FloatAt(record, 0), 0.5f);
  EXPECT_EQ(FloatAt(record, 4), 0.25f);
  EXPECT_EQ(U32At(record, 8), 1u);   // waiting
  EXPECT_EQ(U32At(record, 16), 1u);  // looping
  EXPECT_EQ(U32At(record, 32), 0u);  // no further chunk

  auto restored = Play(*lips);
  ASSERT_EQ(Load(image, restored->GetSaveItems(), restored.get(), "ANIMINST", number), XQSaveItems::kLoadOk);
  // Loading restores the time but not the weights, which still show time 0 until this call; 500 /
  // 40 truncates to key 12.
  restored->ResyncAfterLoad();
  EXPECT_EQ(restored->m_currentTime, 0.5f);
  EXPECT_EQ(KeyOf(*restored), 12);

  // A damaged save's time samples outside the keys.
  for (const float time :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 3.0e9f, -3.0e9f}) {
    restored->m_currentTime = time;
    restored->Sample();
    EXPECT_EQ(KeyOf(*restored), -1) << time;
  }
}

TEST(XQAnimationKeyedTest, RefusesMalformedFiles) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool valid;
  };
  // The sizes to compare are 28 + keys x channels. Extra bytes are accepted because the stored
  // counts need 30 of the 32 present. One byte short leaves 96 where 28 + 3 x 23 = 97 are needed.
  // The 4,097 channels have no keys and would fit, so the channel limit alone refuses them. 16 x
  // 0x10000000 is 2^32, which would be 0 in 32 bits and pass.
  const Case cases[] = {
      {"whole", LipSyncWriter(23).PatternKeys(3).Bytes(), true},
      {"no keys", LipSyncWriter(23).Bytes(), true},
      {"extra bytes after the keys", LipSyncWriter(2).PatternKeys(1).Key({1, 2}).StoredCounts(2, 1).Bytes(),
       true},
      {"27 bytes", LipSyncWriter(1).CutShort(1).Bytes(), false},
      {"one key byte short", LipSyncWriter(23).PatternKeys(3).CutShort(1).Bytes(), false},
      {"4,097 channels", LipSyncWriter(4097).Bytes(), false},
      {"product wraps in 32 bits", LipSyncWriter(16).StoredCounts(16, 0x10000000u).Bytes(), false},
      {"empty", {}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(XQAnimationKeyed::IsValidData(c.bytes), c.valid) << c.what;
    AnimationTestPlatform platform;
    std::unique_ptr<XQAnimationKeyed> animation(XQAnimationKeyed::Create("x.JOVLIP", c.bytes));
    EXPECT_EQ(animation != nullptr, c.valid) << c.what;
  }
}

}  // namespace
