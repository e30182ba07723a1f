// The game program. Start-up runs through the engine's application shell:
// the platform, then the game's application object, then the engine's
// bootstrap, the framework's and the game's; everything is taken down again in reverse order.
//
// The game's files are found in the working folder; CALVORN_DATA names
// another folder, which becomes the working folder before anything is
// opened.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/shell/QyAppMain.h"
#include "engine/shell/QyEngineBootstrap.h"
#include "game/app/QyJovApp.h"
#include "game/app/ZORGameBootstrap.h"
#include "platform/Platform.h"
#include "xq/application/XQFrameworkBootstrap.h"

namespace {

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
  if (const char* data = std::getenv("CALVORN_DATA"); data && data[0] != '\0') {
    std::error_code error;
    std::filesystem::current_path(data, error);
    if (error) {
      std::fprintf(stderr, "calvorn: CALVORN_DATA names the folder %s, which cannot be entered: %s\n", data,
                   error.message().c_str());
      return QY_EXIT_START_FAILED;
    }
  }

  std::unique_ptr<platform::Platform> desktop = platform::CreatePlatform();
  platform::CurrentPlatformScope current(*desktop);

  int status = QY_EXIT_START_FAILED;
  {
    QyJovApp app;
    QyEngineBootstrap::Startup();
    XQFrameworkBootstrap::Startup();
    ZORGameBootstrap::Startup();
    const std::string commandLine = JoinArguments(argc, argv);
    status = QyAppMain(*desktop, commandLine.c_str());
    ZORGameBootstrap::Teardown();
    XQFrameworkBootstrap::Teardown();
    QyEngineBootstrap::Teardown();
  }
  return status;
}
