/*
 * Checks the manual clock's time by exact values, and the steady clock only by lower bounds, since
 * a real sleep may run long.
 */
#include "platform/headless/ManualClock.h"

#include <gtest/gtest.h>

#include "platform/posix/SteadyClock.h"

using namespace platform;

TEST(ManualClockTest, MovesOnlyForwardAndOnlyWhenTold) {
  ManualClock clock(5'000'000);
  EXPECT_EQ(clock.NowNanoseconds(), 5'000'000u);
  EXPECT_EQ(clock.TickCountMs(), 5u);
  clock.Sleep(20);
  EXPECT_EQ(clock.TickCountMs(), 25u);
  clock.Advance(999'999);
  // The clock stands at 25,999,999 ns, one short of 26 ms, and tick counts round down.
  EXPECT_EQ(clock.TickCountMs(), 25u);
  clock.Set(1'000'000);  // earlier: ignored
  EXPECT_EQ(clock.NowNanoseconds(), 25'999'999u);
  clock.Set(uint64_t{1} << 32 << 20);  // tick counts wrap at 2^32 ms
  // 2^52 ns is 4,503,599,627 ms; less 2^32, that leaves 208,632,331.
  EXPECT_EQ(clock.TickCountMs(), static_cast<uint32_t>((uint64_t{1} << 52) / 1'000'000u));
}

TEST(SteadyClockTest, SleepingTakesAtLeastTheTimeAsked) {
  SteadyClock clock;
  const uint64_t start = clock.NowNanoseconds();
  clock.Sleep(5);
  const uint64_t end = clock.NowNanoseconds();
  EXPECT_GE(end - start, 5'000'000u);
  EXPECT_GE(clock.NowNanoseconds(), end);
}
