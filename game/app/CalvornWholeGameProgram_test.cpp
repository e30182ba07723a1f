// The real program on the sample installation, run as a user runs it: a
// child process in the sample's folder (named by CALVORN_DATA), on the
// OpenGL device under SDL's offscreen driver (the headless backend's clock
// moves only when the program sleeps, so its logos would never end), sound
// off by its switch.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/GlTestDevice.h"
#include "tests/support/SampleInstallBuilder.h"
#include "tests/support/TempDirectory.h"

extern char** environ;

namespace {

// How long the program may take: the legal notice shows for ten seconds of
// real time before the logo movie and the menu.
constexpr auto kLongestRun = std::chrono::seconds(180);

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Outcome {
  bool ended = false;
  int status = -1;
  std::string terminal;
};

// Runs the program in `folder` with `arguments`; its terminal output (both
// streams) and how it ended. A program still running after `kLongestRun` is
// killed and counts as not ended.
Outcome RunProgram(const TempDirectory& folder, const std::vector<std::string>& arguments) {
  Outcome outcome;
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (text.rfind("CALVORN_", 0) == 0 || text.rfind("XDG_STATE_HOME=", 0) == 0 ||
        text.rfind("SDL_", 0) == 0 || text.rfind("ASAN_OPTIONS=", 0) == 0)
      continue;
    variables.push_back(text);
  }
  variables.push_back("SDL_VIDEODRIVER=offscreen");
  variables.push_back("SDL_AUDIODRIVER=dummy");
  // The graphics driver keeps allocations of its own at exit.
  variables.push_back("ASAN_OPTIONS=intercept_tls_get_addr=0:detect_leaks=0");
  variables.push_back("CALVORN_DATA=" + folder.Path());
  variables.push_back("XDG_STATE_HOME=" + folder.File("state"));
  std::vector<char*> environment;
  environment.reserve(variables.size() + 1);
  for (std::string& text : variables) environment.push_back(text.data());
  environment.push_back(nullptr);
  std::string program = CALVORN_PROGRAM;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = {program.data()};
  argv.reserve(words.size() + 2);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const std::string output = folder.File("terminal.txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = 0;
  const int spawned =
      posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
  pid_t waited = 0;
  while ((waited = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (waited == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else if (waited == child && WIFEXITED(status)) {
    outcome.ended = true;
    outcome.status = WEXITSTATUS(status);
  }
  outcome.terminal = ReadWhole(output);
  return outcome;
}

TEST(CalvornWholeGameProgramTest, TheProgramEndsWithStatusZeroWhenTheMainMenuAsksToQuit) {
  {
    GlTestDevice gl;
    if (!gl.Open(64, 64)) SKIP_OR_FAIL_WITHOUT_GL() << GlTestDevice::kSkipReason;
  }
  TempDirectory folder;
  ASSERT_GT(SampleInstallBuilder().QuitWhenTheMainMenuOpens().WriteTo(folder.Path()), 0);
  const Outcome outcome = RunProgram(folder, {"-audio=off", "-window"});
  const std::string log = ReadWhole(folder.File("state/calvorn/calvorn.log"));
  ASSERT_TRUE(outcome.ended) << outcome.terminal << "\n--- log\n" << log;
  EXPECT_EQ(outcome.status, 0) << outcome.terminal << "\n--- log\n" << log;
  // A plain run shows the user nothing; its debug output is in the log.
  EXPECT_EQ(outcome.terminal, "");
  EXPECT_FALSE(log.empty());
}

}  // namespace
