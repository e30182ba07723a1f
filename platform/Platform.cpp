/*
 * Chooses and builds the backend from the process environment, and holds the process-wide pointer
 * to the platform in use. Creating a platform does not make it current: the caller passes it to
 * SetCurrentPlatform before anything calls CurrentPlatform, and keeps it alive while it is set.
 */
#include "platform/Platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/posix/UserFolders.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/shared/LogDebugOutput.h"

namespace platform {

namespace {

// Not owned; atomic, so threads can read it while another sets it.
std::atomic<Platform*> g_current{nullptr};

// An empty variable counts as unset, so DISPLAY="" does not select the desktop.
bool IsSet(const char* value) {
  return value && value[0] != '\0';
}

}  // namespace

BackendEnvironment ReadBackendEnvironment() {
  // The pointers refer to the process environment, so use them before it is changed.
  return BackendEnvironment{std::getenv("CALVORN_HEADLESS"), std::getenv("DISPLAY"),
                            std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER")};
}

Backend ChooseBackend(const BackendEnvironment& environment) {
  // Tested first, so "1" wins even with DISPLAY=":0"; any other value, such as "0" or "true",
  // leaves the choice to the display variables.
  if (environment.headless && std::strcmp(environment.headless, "1") == 0) return Backend::Headless;
  if (IsSet(environment.x11Display) || IsSet(environment.waylandDisplay) ||
      IsSet(environment.sdlVideoDriver)) {
    return Backend::Sdl;
  }
  return Backend::Headless;
}

std::unique_ptr<Platform> CreatePlatform(Backend backend) {
  if (backend == Backend::Headless) {
    HeadlessOptions options;
    options.logFile = LogDebugOutput::LogPathFromEnvironment();
    options.printMessageBoxes = true;
    options.keepRecords = false;
    // Nobody waits on a display that does not exist: its frames follow one
    // another at once, each moving the clock on by one refresh.
    options.refreshRate = 60;
    // Its sounds play on as its time passes, and end.
    options.soundFollowsClock = true;
    return std::make_unique<HeadlessPlatform>(options);
  }
  return SdlPlatform::Create(LogDebugOutput::LogPathFromEnvironment());
}

std::unique_ptr<Platform> CreatePlatform() {
  const Backend backend = ChooseBackend(ReadBackendEnvironment());
  if (std::unique_ptr<Platform> platform = CreatePlatform(backend)) return platform;
  std::fprintf(stderr, "The desktop could not be used; running without a display.\n");
  return CreatePlatform(Backend::Headless);
}

void SetCurrentPlatform(Platform* platform) {
  g_current = platform;
}

Platform* CurrentPlatformOrNull() {
  return g_current;
}

Platform& CurrentPlatform() {
  // Loaded once, so the pointer tested is the one returned even if another thread changes it
  // meanwhile.
  Platform* platform = g_current;
  if (!platform) {
    std::fputs("No platform has been set up (SetCurrentPlatform).\n", stderr);
    std::fflush(stderr);
    std::abort();
  }
  return *platform;
}

std::optional<std::string> Platform::documentsFolder() {
  return DocumentsFolder();
}

}  // namespace platform
