#include "engine/core/QyClockManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/support/TestPlatform.h"

namespace {

constexpr std::uint64_t kMs = 1000000;  // nanoseconds

// A clock manager on a manual clock that starts far from zero, as a machine
// that has been up for a long while.
class QyClockManagerTest : public ::testing::Test {
 protected:
  // About 58 days of uptime: float seconds of the raw counter would step by 0.5 s.
  static constexpr std::uint64_t kUptime = 5000000ull * 1000000000ull;

  // Steps the clock by `ms` milliseconds and runs one frame.
  void Frame(std::uint64_t ms) {
    time.Advance(ms * kMs);
    clock.Update();
  }

  platform::ManualClock time{kUptime};
  QyClockManager clock{&time};
};

TEST_F(QyClockManagerTest, StepsAreCappedAndSmoothedOverFiveFrames) {
  struct Step {
    std::uint64_t ms;
    float smoothed;
  };
  const Step steps[] = {
      {100, 0.1f},   {100, 0.1f},  {500, (0.1f + 0.1f + 0.2f) / 3.0f},  // a 0.5 s step counts as 0.2 s
      {100, 0.125f}, {100, 0.12f}, {100, 0.12f},  // the ring overwrites the oldest steps
      {100, 0.12f},  {100, 0.1f},                 // the 0.2 s step has left the ring
  };
  for (const Step& step : steps) {
    Frame(step.ms);
    EXPECT_FLOAT_EQ(clock.GetSmoothedDelta(), step.smoothed) << step.ms;
    EXPECT_FLOAT_EQ(clock.GetFrameDelta(), step.smoothed);
    EXPECT_FLOAT_EQ(clock.GetReciprocalStep(), 1.0f / step.smoothed);
  }
  EXPECT_EQ(clock.GetFrameCount(), 8u);
  EXPECT_EQ(clock.GetHistory().GetCount(), 5u);
}

TEST_F(QyClockManagerTest, TimeScaleMultipliesAndPauseFreezesGameTime) {
  clock.SetTimeScale(2.0f);
  Frame(100);
  EXPECT_FLOAT_EQ(clock.GetSmoothedDelta(), 0.1f);
  EXPECT_FLOAT_EQ(clock.GetFrameDelta(), 0.2f);
  EXPECT_FLOAT_EQ(clock.GetReciprocalStep(), 5.0f);
  EXPECT_FLOAT_EQ(clock.GetTotalTime(), 0.2f);

  clock.SetPaused(1);
  Frame(100);
  EXPECT_EQ(clock.GetFrameDelta(), 0.0f);
  EXPECT_FLOAT_EQ(clock.GetReciprocalStep(), 5.0f);  // computed while paused too
  EXPECT_FLOAT_EQ(clock.GetTotalTime(), 0.2f);
  EXPECT_FLOAT_EQ(clock.GetFraction(), 0.2f);
  EXPECT_EQ(clock.GetFrameCount(), 2u);
}

TEST_F(QyClockManagerTest, FractionCarriesIntoWholeSecondsOnlyAboveOne) {
  clock.SetFraction(0.75f);
  clock.SetTimeScale(2.5f);
  Frame(100);  // + 0.25: exactly 1.0 stays a fraction
  EXPECT_EQ(clock.GetWholeSeconds(), 0u);
  EXPECT_EQ(clock.GetFraction(), 1.0f);
  Frame(100);  // + 0.25
  EXPECT_EQ(clock.GetWholeSeconds(), 1u);
  EXPECT_FLOAT_EQ(clock.GetFraction(), 0.25f);

  // Reset clears whole seconds and fraction, not the total or the history.
  const float total = clock.GetTotalTime();
  EXPECT_EQ(clock.Reset(), 1);
  EXPECT_EQ(clock.GetWholeSeconds(), 0u);
  EXPECT_EQ(clock.GetFraction(), 0.0f);
  EXPECT_EQ(clock.GetTotalTime(), total);
  EXPECT_EQ(clock.GetHistory().GetCount(), 2u);
  EXPECT_EQ(clock.GetFrameCount(), 2u);
}

TEST_F(QyClockManagerTest, TimeCountsFromConstructionWithFullResolution) {
  EXPECT_EQ(clock.GetTime(), 0.0f);
  time.Advance(1);  // one nanosecond is not lost to the uptime
  EXPECT_EQ(clock.GetDelta(), 1e-9f);
  time.Advance(1500 * kMs - 1);
  EXPECT_FLOAT_EQ(clock.GetTime(), 1.5f);
  EXPECT_FLOAT_EQ(clock.GetDelta(), 1.5f - 1e-9f);
  EXPECT_EQ(clock.GetTickCount(), static_cast<std::uint32_t>((kUptime + 1500 * kMs) / kMs));
  std::int64_t counter = 0;
  std::int64_t frequency = 0;
  clock.ReadCounter(counter, frequency);
  EXPECT_EQ(counter, 1500 * static_cast<std::int64_t>(kMs));
  EXPECT_EQ(frequency, 1000000000);
}

TEST(QyClockManagerPlatformTest, ReadsThePlatformClockAndShutsDownItsHistory) {
  TestPlatform desktop;
  platform::CurrentPlatformScope current{desktop};
  QyClockManager clock;
  EXPECT_EQ(QyClockManager::Find(), &clock);
  EXPECT_EQ(clock.GetPriority(), -990);
  EXPECT_EQ(clock.GetBaseFlags() & 0x8u, 0u);
  EXPECT_EQ(clock.Init(), 1);
  EXPECT_STREQ(clock.GetName(), "QyClockManager");
  desktop.clock().Sleep(40);
  EXPECT_FLOAT_EQ(clock.GetTime(), 0.04f);
  clock.Update();
  EXPECT_FLOAT_EQ(clock.GetFrameDelta(), 0.04f);
  clock.Shutdown();
  EXPECT_EQ(clock.GetHistory().GetCount(), 0u);
  EXPECT_EQ(clock.GetName(), nullptr);
}

}  // namespace
