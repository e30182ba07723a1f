#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

ChildProgramOutcome RunChildProgramOnOffscreenDesktop(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& variables,
                                                      const std::string& terminalFile,
                                                      std::chrono::seconds longest) {
  ChildProgramOutcome outcome;
  std::vector<std::string> texts;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (text.rfind("CALVORN_", 0) == 0 || text.rfind("XDG_STATE_HOME=", 0) == 0 ||
        text.rfind("SDL_", 0) == 0 || text.rfind("ASAN_OPTIONS=", 0) == 0)
      continue;
    texts.push_back(text);
  }
  texts.push_back("SDL_VIDEODRIVER=offscreen");
  texts.push_back("SDL_AUDIODRIVER=dummy");
  texts.push_back("ASAN_OPTIONS=intercept_tls_get_addr=0");
  texts.insert(texts.end(), variables.begin(), variables.end());
  std::vector<char*> environment;
  environment.reserve(texts.size() + 1);
  for (std::string& text : texts) environment.push_back(text.data());
  environment.push_back(nullptr);
  std::string path = program;
  std::vector<std::string> words = arguments;
  std::vector<char*> argv = {path.data()};
  argv.reserve(words.size() + 2);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, terminalFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return outcome;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + longest;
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
  outcome.terminal = ReadWholeFile(terminalFile);
  return outcome;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
