/*
 * Checks how a backend follows from environment values, what a platform made by CreatePlatform
 * writes to the terminal and to its log, and how nested scopes set the current platform. The
 * choice is tested as a function over a table of values. The creation test instead changes the
 * real process environment, restores it once the platform exists, and reads the log back after the
 * platform is destroyed.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/HeadlessGpuDevice.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace platform;

TEST(PlatformTest, BackendIsHeadlessWhenAskedOrWithoutAnyDisplay) {
  const struct {
    BackendEnvironment environment;
    Backend expected;
  } cases[] = {
      {{nullptr, ":0", nullptr, nullptr}, Backend::Sdl},
      {{nullptr, nullptr, "wayland-0", nullptr}, Backend::Sdl},
      {{nullptr, nullptr, nullptr, "offscreen"}, Backend::Sdl},  // SDL's own display-less driver
      {{"0", ":0", nullptr, nullptr}, Backend::Sdl},
      {{"", ":0", nullptr, nullptr}, Backend::Sdl},
      {{"1", ":0", nullptr, nullptr}, Backend::Headless},
      {{"1", nullptr, nullptr, "offscreen"}, Backend::Headless},
      {{nullptr, nullptr, nullptr, nullptr}, Backend::Headless},
      {{nullptr, "", "", ""}, Backend::Headless},
  };
  // An empty string counts as unset and "0" as not asked, so {"", ":0"} gives Sdl and {nullptr,
  // "", "", ""} gives Headless. A "1" wins even over a display.
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseBackend(c.environment), c.expected)
        << (c.environment.headless ? c.environment.headless : "-") << " "
        << (c.environment.x11Display ? c.environment.x11Display : "-");
  }
}

TEST(PlatformTest, CreatePlatformFollowsTheEnvironment) {
  const char* before = std::getenv("CALVORN_HEADLESS");
  // Copied because setenv may invalidate the pointer getenv returned; `before` then serves only to
  // tell whether the variable was set.
  const std::string saved = before ? before : "";
  const char* stateBefore = std::getenv("XDG_STATE_HOME");
  const std::string savedState = stateBefore ? stateBefore : "";
  // The process id keeps test processes running at the same time out of each other's logs.
  const std::filesystem::path state =
      std::filesystem::temp_directory_path() / ("platform_state_" + std::to_string(::getpid()));
  ::setenv("CALVORN_HEADLESS", "1", 1);
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  ASSERT_EQ(ChooseBackend(ReadBackendEnvironment()), Backend::Headless);
  std::unique_ptr<Platform> platform = CreatePlatform();
  // A variable that was absent is unset again rather than left empty.
  before ? ::setenv("CALVORN_HEADLESS", saved.c_str(), 1) : ::unsetenv("CALVORN_HEADLESS");
  stateBefore ? ::setenv("XDG_STATE_HOME", savedState.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
  ASSERT_NE(platform, nullptr);
  auto* headless = dynamic_cast<HeadlessPlatform*>(platform.get());
  ASSERT_NE(headless, nullptr);
  // The program draws for as long as it runs: its device keeps no log.
  EXPECT_FALSE(headless->recordingGpu().keepRecords());
  // The debug output goes to the log, the terminal gets it only when asked;
  // a message box is written there, on a line of its own.
  ::testing::internal::CaptureStderr();
  platform->debugOutput().Write("quiet\n");
  platform->messageBoxes().Show(nullptr, "Text", "Caption", MessageBoxIcon::Warning);
  platform->debugOutput().SetToConsole(true);
  platform->debugOutput().Write("loud\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Caption: Text\nloud\n");
  // Destroyed before the log is read, so the check does not depend on when written text reaches
  // the file.
  platform.reset();
  std::ifstream log(state / "calvorn" / "calvorn.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), "quiet\nloud\n");
  std::filesystem::remove_all(state);
}

TEST(PlatformTest, CurrentPlatformScopeSetsAndRestores) {
  HeadlessPlatform outer;
  HeadlessPlatform inner;
  EXPECT_EQ(CurrentPlatformOrNull(), nullptr);
  {
    // Each scope gives back what was current before it: null, outer, inner, outer, null.
    CurrentPlatformScope outerScope(outer);
    EXPECT_EQ(&CurrentPlatform(), &outer);
    {
      CurrentPlatformScope innerScope(inner);
      EXPECT_EQ(&CurrentPlatform(), &inner);
    }
    EXPECT_EQ(&CurrentPlatform(), &outer);
  }
  EXPECT_EQ(CurrentPlatformOrNull(), nullptr);
}
