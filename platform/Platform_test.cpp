#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseBackend(c.environment), c.expected)
        << (c.environment.headless ? c.environment.headless : "-") << " "
        << (c.environment.x11Display ? c.environment.x11Display : "-");
  }
}

TEST(PlatformTest, CreatePlatformFollowsTheEnvironment) {
  const char* before = std::getenv("CALVORN_HEADLESS");
  const std::string saved = before ? before : "";
  ::setenv("CALVORN_HEADLESS", "1", 1);
  ASSERT_EQ(ChooseBackend(ReadBackendEnvironment()), Backend::Headless);
  std::unique_ptr<Platform> platform = CreatePlatform();
  before ? ::setenv("CALVORN_HEADLESS", saved.c_str(), 1) : ::unsetenv("CALVORN_HEADLESS");
  ASSERT_NE(platform, nullptr);
  auto* headless = dynamic_cast<HeadlessPlatform*>(platform.get());
  ASSERT_NE(headless, nullptr);
  // The program draws for as long as it runs: its device keeps no log.
  EXPECT_FALSE(headless->recordingGpu().keepRecords());
}

TEST(PlatformTest, CurrentPlatformScopeSetsAndRestores) {
  HeadlessPlatform outer;
  HeadlessPlatform inner;
  EXPECT_EQ(CurrentPlatformOrNull(), nullptr);
  {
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
