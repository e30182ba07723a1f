/*
 * Tests the parts of the platform base that need no real services, using a fake platform. Failed
 * assertions are caught as text and compared word for word, so renaming an asserted member or
 * condition breaks these tests. They cover the rule of one platform at a time, what exists
 * straight after construction, the range of the language index and the sine table.
 */
#include "xq/platform/XQPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/FakeXQPlatform.h"
#include "tests/support/ThrowingFatalReporter.h"
#include "xq/platform/XQSineTable.h"
#include "xq/util/XQRandomMersenneTwister.h"

namespace {

TEST(XQPlatformTest, OnlyOnePlatformAtATimeAndTheAccessorAssertsOne) {
  EXPECT_EQ(QyFatalTextOf([] { XQPlatform::GetPlatform(); }), "Assert failure: (m_platform)");
  {
    FakeXQPlatform platform;
    EXPECT_EQ(XQPlatform::GetPlatform(), &platform);
    // The failed second construction must leave the first platform registered, which the next line
    // checks.
    EXPECT_EQ(QyFatalTextOf([] { FakeXQPlatform second; }), "Assert failure: (!ms_alreadyConstructed)");
    EXPECT_EQ(XQPlatform::GetPlatform(), &platform);
  }
  EXPECT_EQ(QyFatalTextOf([] { XQPlatform::GetPlatform(); }), "Assert failure: (m_platform)");
  FakeXQPlatform again;  // the start-up can run again once the first platform is gone
  EXPECT_EQ(XQPlatform::GetPlatform(), &again);
}

TEST(XQPlatformTest, ConstructionMakesTheAnimationManagerAndAudioSystemOnly) {
  FakeXQPlatform platform;
  EXPECT_NE(platform.GetAnimationManager(), nullptr);
  EXPECT_NE(platform.GetAudioSystem(), nullptr);
  // Each getter names the member it misses; GetTime and GetSpeakerConfig fail through the timer
  // and the command line they depend on.
  struct Case {
    std::function<void()> get;
    const char* message;
  } cases[] = {
      {[&] { platform.GetRenderer(); }, "Assert failure: (m_renderer)"},
      {[&] { platform.GetControllerManager(); }, "Assert failure: (m_controllerManager)"},
      {[&] { platform.GetTimer(); }, "Assert failure: (m_timer)"},
      {[&] { platform.GetCommandLine(); }, "Assert failure: (m_commandLine)"},
      {[&] { platform.GetLoader(); }, "Assert failure: (m_loader)"},
      {[&] { platform.GetTime(); }, "Assert failure: (m_timer)"},
      {[&] { platform.GetSpeakerConfig(); }, "Assert failure: (m_commandLine)"},
  };
  for (const Case& c : cases) EXPECT_EQ(QyFatalTextOf(c.get), c.message);

  EXPECT_EQ(platform.GetLanguage(), 0);
  EXPECT_EQ(platform.GetUserInt(), 0);
  EXPECT_EQ(platform.GetFrameTime(), 0.0f);
  const char** folders = platform.GetLanguageFolders();
  ASSERT_NE(folders, nullptr);
  for (int i = 0; i < XQ_NUM_LANGUAGES; ++i) EXPECT_EQ(folders[i], nullptr);
}

TEST(XQPlatformTest, LanguageIndexMustBeOneOfTheFive) {
  FakeXQPlatform platform;
  platform.SetLanguage(4);
  EXPECT_EQ(platform.GetLanguage(), 4);
  EXPECT_EQ(QyFatalTextOf([&] { platform.SetLanguage(-1); }), "Assert failure: (language >= 0)");
  EXPECT_EQ(QyFatalTextOf([&] { platform.SetLanguage(5); }), "Assert failure: (language < XQ_NUM_LANGUAGES)");
  // The refused values -1 and 5 left the earlier language in place.
  EXPECT_EQ(platform.GetLanguage(), 4);
  platform.SetUserInt(1);
  EXPECT_EQ(platform.GetUserInt(), 1);
  platform.SetFrameTime(1.0f / 29.97f);
  EXPECT_EQ(platform.GetFrameTime(), 1.0f / 29.97f);
}

TEST(XQPlatformTest, ConstructionFillsTheSineTable) {
  FakeXQPlatform platform;
  for (int i = 0; i < XQ_SINE_TABLE_SIZE; ++i) {
    // The table holds floats and the reference is computed in double, hence the small tolerance.
    EXPECT_NEAR(XQSineTable[i], std::sin(2.0 * M_PI * i / 256.0), 1e-6) << i;
  }
  // The cosine is read a quarter turn on.
  const int index = static_cast<int>(std::lround(1.0 * 256.0 / (2.0 * M_PI))) & 255;
  // One radian is 40.74 steps, rounded to 41, so entry 105 is read. It holds about 0.535 against a
  // true 0.540, which is why the tolerance is wide.
  EXPECT_NEAR(XQSineTable[(index + 64) & 255], std::cos(1.0), 0.02);
  EXPECT_EQ(XQSineTable[0], 0.0f);
  EXPECT_EQ(XQSineTable[64], 1.0f);
}

TEST(XQPlatformTest, RandomGeneratorsBelongToTheCaller) {
  FakeXQPlatform platform;
  // The smart pointer deletes the generator, as the platform does not keep it.
  std::unique_ptr<XQRandomMersenneTwister> generator(platform.CreateRandomGenerator(7));
  EXPECT_NE(generator, nullptr);
}

}  // namespace
