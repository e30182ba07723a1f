// The game program. Start-up runs through the engine's application shell:
// the platform, then the application object, then the engine's bootstrap;
// everything is taken down again in reverse order.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/QyApp.h"
#include "engine/core/QyAppMessageCallback.h"
#include "engine/shell/QyAppMain.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "platform/HidUsages.h"
#include "platform/Platform.h"

namespace {

// The application's name: the window title, the window class and the
// single-instance lock follow from it.
constexpr const char* kApplicationName = "Calvorn";

// Lets the close button end the program.
class CloseAllowed final : public QyAppMessageCallback {
 public:
  std::uint8_t OnCloseRequest() override { return 1; }
};

// The arguments as one command line; an argument with a blank in it, or an
// empty one, is quoted so that it stays one token.
std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!line.empty()) line += ' ';
    if (argument.empty() || argument.find_first_of(" \t\n\v\f\r") != std::string::npos) {
      line += '"' + argument + '"';
    } else {
      line += argument;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<platform::Platform> desktop = platform::CreatePlatform();
  platform::CurrentPlatformScope current(*desktop);

  // Without a display there is no user to close the window: the platform
  // plays one ESC press, so the program starts, runs its first frame and shuts
  // down.
  if (platform::ScriptedKeys* keys = desktop->scriptedKeys()) keys->TapKey(platform::hid::kEscape);

  int status = QY_EXIT_START_FAILED;
  {
    QyApp app;
    app.SetName(kApplicationName);
    CloseAllowed closeAllowed;
    app.SetMessageCallback(&closeAllowed);

    QyEngineBootstrap::Startup();
    const std::string commandLine = JoinArguments(argc, argv);
    status = QyAppMain(*desktop, commandLine.c_str());
    QyEngineBootstrap::Teardown();
  }
  return status;
}
