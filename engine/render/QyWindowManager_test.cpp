/*
 * Tests the window manager against a recording device that logs its calls and can be told to fail.
 * Most tests follow one path: settings and modes are set, Init creates the device, the first
 * Update resets it, and only then does Present reach the device. The checks read the recorded
 * calls, the settings the manager writes back and its own state words. Others cover the
 * nearest-mode search, gamma, screenshots and the editor's attributes and menu. Since Init reads
 * the modes and settings, tests prepare these before calling it.
 */
#include "engine/render/QyWindowManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClassDesc.h"
#include "engine/core/QyEditorMenu.h"
#include "engine/draw/QyDeviceState.h"
#include "engine/draw/QyShaderManager.h"
#include "tests/support/HeadlessEngine.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TestPlatform.h"

namespace {

// Counts the two outcomes apart, so a test can tell a failed reset from one that was never tried.
class CountingResetCallback : public ResetDeviceCallback {
 public:
  void OnDeviceReset() override { ++resets; }
  void OnDeviceResetFailed() override { ++failures; }
  int resets = 0;
  int failures = 0;
};

// Each test gets its own headless engine, reached through the short accessors below.
class QyWindowManagerTest : public ::testing::Test {
 protected:
  TestGpuDevice& Gpu() { return engine.Platform().recordingGpu(); }
  QyWindowManager& Windows() { return QyWindowManager::Get(); }
  QyDisplaySettings& Settings() { return *engine.App().GetDisplaySettings(); }

  // Brings the device to the ready state and uses up the first reset, so tests that call this
  // start with one recorded Reset. A failed ASSERT returns only from this helper, and the calling
  // test goes on.
  void InitAndReset() {
    // Presenting needs an active application: its window has the focus.
    ASSERT_TRUE(engine.OpenFocusedMainWindow());
    ASSERT_EQ(Windows().Init(), 1);
    Windows().SetActive(1);
    Windows().Update();
    ASSERT_TRUE(Windows().IsDeviceReady());
  }

  ~QyWindowManagerTest() override {
    // The body of the destructor runs before the engine member is destroyed, so the manager shuts
    // down while the device and platform still exist.
    if (QyWindowManager* windows = QyWindowManager::Find()) windows->Shutdown();
  }

  HeadlessEngine engine;
};

// Five entries give three sizes in order of first appearance. The second 800x600 at 60 adds no
// rate, so that record holds 60, 75 and then the empty slot 0.
TEST_F(QyWindowManagerTest, ListsModesOncePerSizeWithTheirRatesAndTheAntiAliasModes) {
  Gpu().SetModes({{800, 600, 60}, {800, 600, 75}, {800, 600, 60}, {1024, 768, 60}, {640, 400, 70}});
  Gpu().SetMultisampleTypes({2, 4});
  ASSERT_EQ(Windows().Init(), 1);
  const auto& modes = Windows().GetDisplayModes();
  ASSERT_EQ(modes.GetCount(), 3u);
  EXPECT_EQ(modes[0].m_uiWidth, 800u);
  EXPECT_EQ(modes[0].m_auiRefreshRates[0], 60u);
  EXPECT_EQ(modes[0].m_auiRefreshRates[1], 75u);
  EXPECT_EQ(modes[0].m_auiRefreshRates[2], 0u);
  EXPECT_EQ(modes[0].m_uiBitsPerPixel, 32u);
  const auto& antiAlias = Windows().GetAntiAliasModes();
  // Pairs of multisample type and windowed flag: first no antialiasing for both presentations,
  // then the device's types for full screen, then the same types for windowed. The order counts,
  // since the setting is an index into this list.
  const std::uint32_t expected[][2] = {{0, 0}, {0, 1}, {2, 0}, {4, 0}, {2, 1}, {4, 1}};
  ASSERT_EQ(antiAlias.GetCount(), std::size(expected));
  for (std::uint32_t i = 0; i < antiAlias.GetCount(); ++i) {
    EXPECT_EQ(antiAlias[i].m_uiMultisampleType, expected[i][0]) << i;
    EXPECT_EQ(antiAlias[i].m_uiWindowed, expected[i][1]) << i;
  }
}

// 320x240 is too narrow and 800x400 too low, so neither is ever the answer. Among the rest the
// nearest width is chosen first, then the nearest height: 820x640 takes width 800 (20 away,
// against 204 for 1024), then height 600 (40 away, against 80 for 720). For 800x700, 720 is nearer
// than 600.
TEST_F(QyWindowManagerTest, NearestModeIsAtLeast640WideThen480High) {
  Gpu().SetModes(
      {{320, 240, 60}, {800, 400, 60}, {800, 600, 60}, {800, 720, 60}, {1024, 768, 60}, {1280, 1024, 60}});
  ASSERT_EQ(Windows().Init(), 1);
  struct Case {
    std::uint32_t width, height;
    bool found;
    std::uint32_t foundWidth, foundHeight;
  } cases[] = {
      {1024, 768, true, 1024, 768}, {820, 640, true, 800, 600},     {800, 700, true, 800, 720},
      {100, 100, true, 800, 600},   {5000, 5000, true, 1280, 1024}, {900, 300, true, 800, 600},
  };
  for (const Case& c : cases) {
    // Zeroed for each case, so a size left over from the case before cannot satisfy the checks.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    EXPECT_EQ(Windows().FindNearestMode(c.width, c.height, width, height), c.found)
        << c.width << "x" << c.height;
    EXPECT_EQ(width, c.foundWidth) << c.width << "x" << c.height;
    EXPECT_EQ(height, c.foundHeight) << c.width << "x" << c.height;
  }
  // Full screen in a size no mode offers takes the nearest.
  Settings().m_uiWidth = 820;
  Settings().m_uiHeight = 640;
  Windows().PrepareFullScreen();
  EXPECT_EQ(Windows().GetRequestedWindowed(), 0u);
  // The mode found is written back to the settings, replacing the 820x640 asked for.
  EXPECT_EQ(Settings().m_uiWidth, 800u);
  EXPECT_EQ(Settings().m_uiHeight, 600u);
}

// 640x400 is wide enough but 80 lines too low, so the list holds no usable mode. Init then turns
// the setting itself back to windowed, besides its own request.
TEST_F(QyWindowManagerTest, WithoutAModeOf640By480FullScreenFallsBackToWindowed) {
  Gpu().SetModes({{320, 240, 60}, {640, 400, 60}});
  Settings().m_uiWindowed = 0;
  ASSERT_EQ(Windows().Init(), 1);
  EXPECT_EQ(Settings().m_uiWindowed, 1u);
  EXPECT_EQ(Windows().GetRequestedWindowed(), 1u);
  // And a later full-screen request changes nothing.
  Windows().PrepareFullScreen();
  EXPECT_EQ(Windows().GetRequestedWindowed(), 1u);
}

TEST_F(QyWindowManagerTest, CreationFallsBackFromHardwareToMixedToSoftware) {
  Gpu().FailNext(platform::GpuFault::CreateHardware);
  Gpu().FailNext(platform::GpuFault::CreateMixed);
  ASSERT_EQ(Windows().Init(), 1);
  // The comma ends the first argument, so each pattern matches one kind of creation. One call of
  // each shows that a kind is tried once and the next only after it failed.
  EXPECT_EQ(Gpu().CountCalls("Create(0,"), 1u);
  EXPECT_EQ(Gpu().CountCalls("Create(1,"), 1u);
  EXPECT_EQ(Gpu().CountCalls("Create(2,"), 1u);
  EXPECT_TRUE(Gpu().IsCreated());
}

// Either failure makes Init return 0, and Init can be called again after a failed call.
TEST_F(QyWindowManagerTest, InitFailsWhenEveryCreationOrTheCapsFail) {
  Gpu().FailNext(platform::GpuFault::CreateHardware);
  Gpu().FailNext(platform::GpuFault::CreateMixed);
  Gpu().FailNext(platform::GpuFault::CreateSoftware);
  EXPECT_EQ(Windows().Init(), 0);
  Gpu().FailNext(platform::GpuFault::Caps);
  EXPECT_EQ(Windows().Init(), 0);
}

// Init leaves a reset pending, and Present does nothing until it is done. The first Update
// performs it though the application is inactive; the second finds nothing changed and leaves the
// count at one.
TEST_F(QyWindowManagerTest, FirstUpdateResetsEvenWhenNothingChangedAndOpensPresenting) {
  CountingResetCallback callback;
  Windows().SetResetCallback(&callback);
  ASSERT_EQ(Windows().Init(), 1);
  EXPECT_EQ(Windows().GetResetPending(), 1u);
  Windows().Present();
  EXPECT_EQ(Gpu().presentCount(), 0u) << "blocked until the first reset";
  Windows().Update();  // inactive, but the first reset happens anyway
  EXPECT_EQ(Gpu().CountCalls("Reset("), 1u);
  EXPECT_EQ(callback.resets, 1);
  EXPECT_EQ(Windows().GetResetPending(), 0u);
  EXPECT_EQ(Windows().GetDeviceUsable(), 1u);
  Windows().Update();
  EXPECT_EQ(Gpu().CountCalls("Reset("), 1u) << "nothing changed since";
  // The callback lives on this test's stack, while the fixture shuts the manager down only after
  // the body has ended, so the pointer must be taken back here.
  Windows().SetResetCallback(nullptr);
}

// The window, the back buffer the device presents and the settings agree
// from the first frame, whatever modes the display offers: a full-screen
// size no mode has takes the nearest mode and the window covers it from
// the screen's corner; a windowed size larger than the screen is clamped to
// it, the window placed on it.
TEST(QyWindowManagerPlacementTest, TheWindowTakesTheSizeOfTheBackBufferBeforeTheFirstFrame) {
  struct Case {
    const char* name;
    platform::Size screen;
    std::vector<platform::GpuDisplayMode> modes;
    std::uint32_t windowed, width, height;
    // Edges, not a size: {240, 203, 1040, 803} is an 800x600 client area, with 240 pixels left
    // free on each side of the 1280-wide screen.
    platform::Rect client;  // on the screen
  } cases[] = {
      {"full screen, no mode of the size",
       {1280, 1024},
       {{1280, 1024, 60}},
       0,
       1024,
       768,
       {0, 0, 1280, 1024}},
      {"full screen, a mode of the size",
       {1920, 1080},
       {{1024, 768, 60}, {1920, 1080, 60}},
       0,
       1024,
       768,
       {0, 0, 1024, 768}},
      {"windowed, larger than the screen",
       {1280, 1024},
       {{1280, 1024, 60}},
       1,
       1600,
       1200,
       {0, 0, 1280, 1024}},
      {"windowed, fits", {1280, 1024}, {{1280, 1024, 60}}, 1, 800, 600, {240, 203, 1040, 803}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::HeadlessOptions options;
    options.screen = c.screen;
    // The screen size is fixed when the engine is built, so each case needs an engine of its own.
    HeadlessEngine engine(options);
    engine.Platform().recordingGpu().SetModes(c.modes);
    QyDisplaySettings& settings = *engine.App().GetDisplaySettings();
    settings.m_uiWindowed = c.windowed;
    settings.m_uiWidth = c.width;
    settings.m_uiHeight = c.height;
    ASSERT_TRUE(engine.OpenFocusedMainWindow());
    QyWindowManager& windows = QyWindowManager::Get();
    ASSERT_EQ(windows.Init(), 1);
    windows.SetActive(1);
    windows.Update();
    ASSERT_TRUE(windows.IsDeviceReady());

    const platform::Window& window = *engine.App().GetWindow();
    // The expected client area is grown by the frame of the window's actual style, so the check
    // does not depend on border or caption sizes.
    const platform::Rect expectedFrame =
        engine.Platform().windows().AdjustWindowRect(c.client, window.Style(), false);
    EXPECT_EQ(window.WindowRect(), expectedFrame);
    EXPECT_EQ(window.ClientRect(), (platform::Rect{0, 0, c.client.Width(), c.client.Height()}));
    const auto width = static_cast<std::uint32_t>(c.client.Width());
    const auto height = static_cast<std::uint32_t>(c.client.Height());
    EXPECT_EQ(windows.GetBackBufferWidth(), width);
    EXPECT_EQ(windows.GetBackBufferHeight(), height);
    EXPECT_EQ(windows.GetPresentParameters().backBufferWidth, width);
    EXPECT_EQ(windows.GetPresentParameters().backBufferHeight, height);
    // The settings must follow too: the first case asks for 1024x768 and ends with 1280x1024
    // stored.
    EXPECT_EQ(settings.m_uiWidth, width);
    EXPECT_EQ(settings.m_uiHeight, height);
    EXPECT_EQ(windows.IsWindowed(), c.windowed);
    // No fixture does this here, and it has to come before the engine leaves scope at the end of
    // the pass.
    windows.Shutdown();
  }
}

// The one Reset counted at first is that of InitAndReset. While inactive, Update adds none and
// Present does not reach the device; the first Update after activation brings the count to two.
TEST_F(QyWindowManagerTest, LossWhileInactiveWaitsForActivation) {
  InitAndReset();
  Windows().SetActive(0);
  Gpu().LoseDevice();
  const std::uint32_t presents = Gpu().presentCount();
  Windows().Update();
  EXPECT_EQ(Gpu().CountCalls("Reset("), 1u);
  Windows().Present();
  EXPECT_EQ(Gpu().presentCount(), presents);
  Windows().SetActive(1);
  Windows().Update();
  EXPECT_EQ(Gpu().CountCalls("Reset("), 2u);
  EXPECT_TRUE(Windows().IsDeviceReady());
}

TEST_F(QyWindowManagerTest, FailedResetTellsTheCallbackAndIsRetriedNextFrame) {
  CountingResetCallback callback;
  Windows().SetResetCallback(&callback);
  ASSERT_EQ(Windows().Init(), 1);
  Windows().SetActive(1);
  // Two failures are armed for three Updates: the first two each report a failure and leave the
  // device unusable, and the third succeeds without any new request.
  Gpu().FailNext(platform::GpuFault::Reset, 2);
  Windows().Update();
  EXPECT_EQ(callback.failures, 1);
  EXPECT_EQ(Windows().GetDeviceUsable(), 0u);
  Windows().Update();
  EXPECT_EQ(callback.failures, 2);
  Windows().Update();
  EXPECT_EQ(callback.resets, 1);
  EXPECT_TRUE(Windows().IsDeviceReady());
  Windows().SetResetCallback(nullptr);
}

TEST_F(QyWindowManagerTest, MinimisedWindowSkipsTheResetUntilItHasASize) {
  ASSERT_TRUE(engine.OpenMainWindow());
  ASSERT_EQ(Windows().Init(), 1);
  platform::Window& window = *engine.App().GetWindow();
  engine.Platform().MinimiseByUser(window);
  platform::Message message;
  while (engine.Platform().queue().Peek(message, true)) engine.Platform().queue().Dispatch(message);
  ASSERT_TRUE(window.IsMinimised());
  Windows().SetActive(1);
  // Two passes show that the reset stays off for as long as the window is minimised, and not just
  // for one frame.
  for (int frame = 0; frame < 2; ++frame) {
    Windows().Update();
    EXPECT_EQ(Gpu().CountCalls("Reset("), 0u);
    EXPECT_EQ(Windows().GetDeviceUsable(), 0u);
    EXPECT_FALSE(Windows().IsDeviceReady());
  }
  // Restored, the window has its size again: the reset follows.
  window.Show(platform::ShowCommand::Restore);
  while (engine.Platform().queue().Peek(message, true)) engine.Platform().queue().Dispatch(message);
  Windows().SetActive(1);
  Windows().Update();
  EXPECT_EQ(Gpu().CountCalls("Reset("), 1u);
  EXPECT_EQ(Windows().GetDeviceUsable(), 1u);
}

// Gamma is held between 0.3 and 2, and entry i is i * 255 * gamma, cut to a whole number and
// capped at 65535. For 5.0, stored as 2.0, entry 100 is 51000 and entry 255 would be 130050, so it
// is capped. For 0.1, stored as 0.3, entry 255 is 19507.5, giving 19507.
TEST_F(QyWindowManagerTest, GammaIsLimitedAndStoredBack) {
  ASSERT_EQ(Windows().Init(), 1);
  struct Case {
    float gamma, stored;
    std::uint16_t entry100, entry255;
  } cases[] = {{5.0f, 2.0f, 51000, 65535}, {0.1f, 0.3f, 7650, 19507}, {1.2f, 1.2f, 30600, 65535}};
  for (const Case& c : cases) {
    Windows().SetGammaCorrection(c.gamma);
    ASSERT_TRUE(Windows().ResetDevice());
    EXPECT_FLOAT_EQ(Windows().GetGammaCorrection(), c.stored);
    EXPECT_EQ(Gpu().gammaRamp().red[100], c.entry100) << c.gamma;
    EXPECT_EQ(Gpu().gammaRamp().blue[255], c.entry255) << c.gamma;
  }
}

// Index 0 is the list's first entry, which has multisample type 0, so the reset goes on without
// antialiasing.
TEST_F(QyWindowManagerTest, AntiAliasIndexBeyondTheListIsStoredBackAsZero) {
  Settings().m_uiAntiAlias = 99;
  ASSERT_EQ(Windows().Init(), 1);
  ASSERT_TRUE(Windows().ResetDevice());
  EXPECT_EQ(Settings().m_uiAntiAlias, 0u);
  EXPECT_EQ(Windows().GetPresentParameters().multisampleType, 0u);
}

TEST_F(QyWindowManagerTest, PresentSkipsWhileTheCounterIsSet) {
  InitAndReset();
  // A value of 1 swallows one Present, which brings the counter back to 0, so the next one reaches
  // the device.
  QyWindowManager::ExchangePresentSkip(1);
  const std::uint32_t before = Gpu().presentCount();
  Windows().Present();
  EXPECT_EQ(Gpu().presentCount(), before);
  EXPECT_EQ(QyWindowManager::GetPresentSkip(), 0u);
  Windows().Present();
  EXPECT_EQ(Gpu().presentCount(), before + 1);
}

TEST_F(QyWindowManagerTest, ThePresentJobPresentsThenWarmsUpOneShader) {
  InitAndReset();
  QyShaderManager* shaders = QyShaderManager::Find();
  ASSERT_NE(shaders, nullptr);
  const std::uint32_t position = shaders->GetWarmUpPosition();
  const std::uint32_t before = Gpu().presentCount();
  // Called directly instead of through a processor's queue. Both checks compare with values taken
  // just before, because InitAndReset may already have moved them.
  Windows().ProcessJob(0);
  EXPECT_EQ(Gpu().presentCount(), before + 1);
  EXPECT_EQ(shaders->GetWarmUpPosition(), position + 1);
}

// The failed Present does not reset anything itself; it only leaves the request that the next
// Update carries out and clears.
TEST_F(QyWindowManagerTest, LostPresentRequestsAReset) {
  InitAndReset();
  Gpu().FailNext(platform::GpuFault::Present);
  Windows().Present();
  EXPECT_EQ(Windows().GetResetRequested(), 1u);
  Windows().Update();
  EXPECT_EQ(Windows().GetResetRequested(), 0u);
}

TEST_F(QyWindowManagerTest, DefaultStatesZeroTheConstantsAndSetTheSamplerWords) {
  InitAndReset();
  const float value[4] = {1, 2, 3, 4};
  // Constant 10 and sampler word 2 get other values first, so the results below can only come from
  // RestoreDefaultStates.
  QyDeviceState::Get().SetVertexConstants(10, value, 1);
  QyDeviceState::Get().GetSamplerWords()[2] = 5;
  Windows().RestoreDefaultStates();
  EXPECT_EQ(Gpu().vertexConstant(10)[0], 0.0f);
  EXPECT_EQ(QyDeviceState::Get().GetSamplerWords()[2], 0x1C528u);
  EXPECT_EQ(Gpu().renderState(platform::GPU_RS_COLORWRITEENABLE), 7u);
  EXPECT_EQ(Gpu().samplerState(3, platform::GPU_SAMP_MINFILTER), 2u);
}

// Months count from 1, so 2 gives Feb. Day and minute are padded to two digits (03, 05), but the
// second is not (7).
TEST(QyWindowManagerScreenshotTest, NameAndHeader) {
  EXPECT_EQ(QyWindowManager::ScreenshotName(2009, 2, 3, 10, 5, 7, "player"),
            "2009_Feb_03/player [10_05_7].tga");
  std::uint8_t header[18];
  QyWindowManager::WriteTgaHeader(header, 640, 480);
  // Sizes are stored low byte first from offset 12: 640 is 0x0280, giving 0x80, 0x02, and 480 is
  // 0x01E0, giving 0xE0, 0x01. The last two bytes are 32 bits per pixel and 0x20, the TGA bit for
  // rows stored from the top.
  const std::uint8_t expected[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x02, 0xE0, 0x01, 32, 0x20};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(header[i], expected[i]) << i;
}

TEST_F(QyWindowManagerTest, ScreenshotWritesTheBackBufferTopToBottom) {
  TempDirectory folder;
  // The size must be set before InitAndReset, because the reset makes the back buffer from it.
  Settings().m_uiWidth = 4;
  Settings().m_uiHeight = 2;
  InitAndReset();
  Gpu().FillBackBuffer(0xFF102030u);
  Windows().SetScreenshotFolder(folder.Path());
  Windows().SaveScreenshot();
  const std::string path = Windows().GetLastScreenshot();
  ASSERT_FALSE(path.empty());
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The 18 header bytes plus 4 x 2 pixels of 4 bytes make 50.
  ASSERT_EQ(bytes.size(), 18u + 4 * 2 * 4);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[12]), 4);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[14]), 2);
  // The fill 0xFF102030 has alpha in its top byte and blue in its lowest, so the first pixel is
  // stored as 0x30, 0x20, 0x10, 0xFF from offset 18, with alpha at 21.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[18]), 0x30);  // blue first
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[21]), 0xFF);
}

}  // namespace

namespace {

TEST(QyWindowManagerEditorTest, RegistersItsAttributesIconAndAddWindow) {
  HeadlessEngine engine;
  QyWindowManager& windows = QyWindowManager::Get();
  QyAttributeList attributes;
  QyEditorMenu menu;
  windows.RegisterAttributes(&attributes, &menu);
  std::vector<std::string> names;
  for (const QyAttribute* child : attributes.GetChildren()) names.emplace_back(child->GetName().GetText());
  // The vector comparison fixes the order of registration as well as the names.
  EXPECT_EQ(names,
            (std::vector<std::string>{"DefaultTargetWidth", "DefaultTargetHeight", "m_bDisableFrameBuffering",
                                      "m_bForceVSyncOn", "m_fGammaCorrection"}));
  // The names vector holds its own copies of the texts, so the attributes can go once they have
  // been compared.
  attributes.DeleteChildren();
  EXPECT_STREQ(QyWindowManagerBase::StaticClassDesc()->GetIcon(0).GetText(), "Icons/QyWindowNode.bmp");
  const QyArray<QyEditorMenuItem*>& items = menu.GetRoot().GetChildren();
  ASSERT_EQ(items.GetCount(), 1u);
  EXPECT_STREQ(items[0]->GetLabel().GetText(), "Add Window");
  // The menu item carries the tag QWIN as its parameter, distinct from the QWIM tag under which
  // the manager's own class is defined.
  EXPECT_EQ(items[0]->GetParameter(), QyMakeTag("QWIN"));
}

}  // namespace
