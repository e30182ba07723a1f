#include "xq/audio/XQAudioEffectManager.h"

#include <gtest/gtest.h>

namespace {

TEST(XQAudioEffectManagerCorrectAttenuationTest, LowersEachBandByItsAmountAndNeverBelowZero) {
  struct Case {
    float dB;
    float corrected;
  };
  for (const Case& c : {Case{5.0f, 3.5f}, Case{6.0f, 3.5f}, Case{9.9f, 7.4f}, Case{10.0f, 6.7f},
                        Case{1.0f, 0.0f}, Case{1.5f, 0.0f}, Case{0.0f, 0.0f}, Case{40.0f, 36.7f}}) {
    EXPECT_FLOAT_EQ(XQAudioEffectManager::CorrectAttenuation(c.dB), c.corrected) << c.dB;
  }
}

}  // namespace
