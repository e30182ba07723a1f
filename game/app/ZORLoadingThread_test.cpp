#include "game/app/ZORLoadingThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/QyMaterialManagerBase.h"
#include "platform/GpuDevice.h"
#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/support/HeadlessEngine.h"

namespace {

class ZORLoadingThreadTest : public ::testing::Test {
 protected:
  ZORLoadingThreadTest() : current(platform) {}

  platform::HeadlessPlatform platform;
  platform::CurrentPlatformScope current;
  ZORLoadingThread loading;
};

TEST_F(ZORLoadingThreadTest, ItFadesInWhenActivatedAndOutAfterwards) {
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_HIDDEN);
  loading.Render(false, 0.1f);  // hidden: nothing moves
  EXPECT_EQ(loading.GetFade(), 1.0f);
  loading.SetActive(true);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_SHOWN);
  EXPECT_EQ(loading.GetFade(), 0.0f);
  EXPECT_EQ(loading.GetLayoutCount(), 1u);
  loading.Render(false, 0.25f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  loading.Render(false, 1.0f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 1.0f);
  loading.SetActive(false);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_FADING_OUT);
  loading.Render(false, 0.25f);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  // Activated again while fading out: shown, the fade kept.
  loading.SetActive(true);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_SHOWN);
  EXPECT_FLOAT_EQ(loading.GetFade(), 0.5f);
  loading.SetActive(false);
  loading.Render(true, 0.3f);
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_HIDDEN);
  EXPECT_EQ(loading.GetFade(), 0.0f);
  EXPECT_TRUE(loading.WasDrawnShown());
  // The same screen size: no new layout.
  EXPECT_EQ(loading.GetLayoutCount(), 1u);
}

TEST_F(ZORLoadingThreadTest, StartAndStopOnlyActWhenTheyCan) {
  loading.Start();  // never activated
  EXPECT_FALSE(loading.IsThreadRunning());
  loading.Stop();  // no thread
  EXPECT_FALSE(loading.IsThreadRunning());
  loading.SetActive(true);
  loading.Start();
  ASSERT_TRUE(loading.IsThreadRunning());
  loading.Start();  // a second start does nothing
  EXPECT_TRUE(loading.IsThreadRunning());
  loading.Render(false, 1.0f);  // the thread draws: the main thread does not
  loading.Stop();
  EXPECT_FALSE(loading.IsThreadRunning());
  EXPECT_EQ(loading.GetStopWord(), 2);
  loading.Stop();
  // Deactivating stops a running thread first.
  loading.Start();
  loading.SetActive(false);
  EXPECT_FALSE(loading.IsThreadRunning());
  EXPECT_EQ(loading.GetState(), ZORLoadingThread::STATE_FADING_OUT);
}

TEST_F(ZORLoadingThreadTest, TheThreadDrawsEveryTwentyMillisecondsAndStartsAndStopsCleanly) {
  loading.SetActive(true);
  for (int cycle = 0; cycle < 200; ++cycle) {
    loading.Start();
    ASSERT_TRUE(loading.IsThreadRunning()) << cycle;
    loading.Stop();
    ASSERT_EQ(loading.GetStopWord(), 2) << cycle;
  }
  loading.Start();
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  loading.Stop();
  EXPECT_GE(loading.GetThreadFrames(), 2u);
  EXPECT_LE(loading.GetThreadFrames(), 7u);
  // The thread faded the screen in.
  EXPECT_GT(loading.GetFade(), 0.0f);
}

TEST(ZORLoadingThreadAlphaTest, CharactersAppearOneByOneThenAllFadeOut) {
  const struct {
    std::uint32_t index, shown;
    float phase;
    std::int32_t m, alpha;
  } cases[] = {
      {0, 0, 0.2f, 150, 0},    // nothing shown yet
      {0, 1, 0.25f, 150, 75},  // the newest fades in
      {0, 1, 0.5f, 150, 150},  //
      {0, 2, 0.1f, 128, 128},  // shown before
      {1, 2, 0.1f, 128, 25},   // the newest, a fifth of the way
      {2, 2, 0.1f, 128, 0},    // not yet
      {0, 3, 0.0f, 150, 128},  // all shown: all fade out together, from 128
      {2, 3, 0.25f, 150, 64},  //
      {1, 3, 0.5f, 128, 0},    //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZORLoadingThread::CharacterAlpha(c.index, 3, c.shown, c.phase, c.m), c.alpha)
        << c.index << " " << c.shown << " " << c.phase;
  }
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(1.0f), 128);
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(0.5f), 64);
  EXPECT_EQ(ZORLoadingThread::VeilAlpha(0.0f), 0);
}

}  // namespace

TEST(ZORLoadingThreadDeviceTest, StopPutsBackTheBlendingTheRendererHad) {
  HeadlessEngine engine;
  auto& device = static_cast<platform::HeadlessGpuDevice&>(engine.Platform().gpu());
  const auto state = [](std::uint32_t which, std::uint32_t value) {
    return "SetRenderState(" + std::to_string(which) + "," + std::to_string(value) + ")";
  };
  for (const std::uint32_t word : {0x8u, 0x10u}) {
    QyMaterialManagerBase::Find()->SetCachedStateWord(word);
    ZORLoadingThread loading;
    loading.SetActive(true);
    loading.Start();
    ASSERT_TRUE(loading.IsThreadRunning());
    device.ClearCalls();
    loading.Stop();
    const std::vector<std::string>& calls = device.calls();
    const std::string blend = state(platform::GPU_RS_ALPHABLENDENABLE, word == 0x8u ? 1 : 0);
    const std::string test = state(platform::GPU_RS_ALPHATESTENABLE, word == 0x10u ? 1 : 0);
    // The two states go back together (the thread may have drawn a last
    // frame, and the window manager's defaults follow).
    bool putBack = false;
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      putBack = putBack || (calls[i] == blend && calls[i + 1] == test);
    EXPECT_TRUE(putBack) << word;
  }
}
