#include "xq/platform/XQTimerPC.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessEngine.h"

namespace {

TEST(XQTimerPCTest, PausesResumesAndResetsOnTheEngineClock) {
  HeadlessEngine engine;
  engine.AdvanceSeconds(10.0);
  XQTimerPC timer;
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(timer.GetTime(), 0.0f);  // created paused

  timer.Resume();
  engine.AdvanceSeconds(2.0);
  EXPECT_FLOAT_EQ(timer.GetTime(), 2.0f);
  engine.AdvanceSeconds(0.5);
  timer.Pause();  // the paused value is the last sample read: 2.0
  engine.AdvanceSeconds(4.0);
  EXPECT_FLOAT_EQ(timer.GetTime(), 2.0f);

  timer.Resume();  // goes on from the value it stood at
  engine.AdvanceSeconds(1.0);
  EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f);
  timer.Resume();  // resuming a running timer changes nothing
  EXPECT_FLOAT_EQ(timer.GetTime(), 3.0f);

  timer.Reset();
  engine.AdvanceSeconds(1.0);
  EXPECT_EQ(timer.GetTime(), 0.0f);
  timer.Resume();
  engine.AdvanceSeconds(0.25);
  EXPECT_FLOAT_EQ(timer.GetTime(), 0.25f);
}

}  // namespace
