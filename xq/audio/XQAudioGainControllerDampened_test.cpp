/*
 * Drives the controller with a table of single steps, then with changed limits and rates on one
 * instance whose gain carries over from check to check.
 */
#include "xq/audio/XQAudioGainControllerDampened.h"

#include <gtest/gtest.h>

namespace {

TEST(XQAudioGainControllerDampenedTest, FollowsAtItsRatesWithinItsLimits) {
  struct Case {
    const char* what;
    float start;  // reached first with a long step
    float target;
    float dt;
    float expected;
  };
  for (const Case& c :
       {Case{"rises 0.8/s", 0.0f, 1.0f, 0.5f, 0.4f}, Case{"falls 0.4/s", 1.0f, 0.0f, 0.5f, 0.8f},
        Case{"stops at the target", 0.0f, 0.3f, 1.0f, 0.3f},
        Case{"stops at the target falling", 1.0f, 0.9f, 1.0f, 0.9f},
        Case{"no time, no move", 0.5f, 1.0f, 0.0f, 0.5f}}) {
    XQAudioGainControllerDampened controller;
    // Ten seconds at 0.8 per second covers the whole 0..1 range, so the start gain is reached
    // exactly.
    controller.Update(c.start, 10.0f);
    controller.Update(c.target, c.dt);
    EXPECT_FLOAT_EQ(controller.GetGain(), c.expected) << c.what;
  }
  XQAudioGainControllerDampened limited;
  limited.SetMaximumGain(0.5f);
  limited.SetMinimumGain(0.2f);
  limited.Update(1.0f, 10.0f);
  EXPECT_FLOAT_EQ(limited.GetGain(), 0.5f);
  limited.Update(0.0f, 10.0f);
  EXPECT_FLOAT_EQ(limited.GetGain(), 0.2f);
  limited.SetRiseRate(2.0f);
  // From 0.2, a tenth of a second at 2.0 per second adds 0.2.
  limited.Update(1.0f, 0.1f);
  EXPECT_FLOAT_EQ(limited.GetGain(), 0.4f);
  limited.SetFallRate(1.0f);
  // The fall starts from that 0.4 and takes off 0.1 * 1.0.
  limited.Update(0.0f, 0.1f);
  EXPECT_FLOAT_EQ(limited.GetGain(), 0.3f);
}

}  // namespace
