/*
 * Starts a program with posix_spawn under an environment built from the test's own, sends its
 * output to a file, and polls for its end. IsRunning is where a child that ends by itself is
 * reaped, and Wait builds on it, killing the child once the time is up. The destructor uses Wait
 * too, so no child outlives its object.
 */
#include "tests/support/ChildProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

// The name of an environment entry ("NAME=value").
std::string NameOf(const std::string& entry) {
  // An entry without '=' counts as all name, because find then returns npos.
  return entry.substr(0, entry.find('='));
}

}  // namespace

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& variables, const std::string& terminalFile)
    : m_terminalFile(terminalFile) {
  std::vector<std::string> texts;
  std::vector<std::string> given;
  given.reserve(variables.size());
  for (const std::string& variable : variables) given.push_back(NameOf(variable));
  const auto isGiven = [&](const std::string& entry) {
    return std::find(given.begin(), given.end(), NameOf(entry)) != given.end();
  };
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (text.rfind("CALVORN_", 0) == 0 || text.rfind("XDG_STATE_HOME=", 0) == 0 ||
        text.rfind("SDL_", 0) == 0 || text.rfind("ASAN_OPTIONS=", 0) == 0 || isGiven(text))
      continue;
    texts.push_back(text);
  }
  // Defaults apply only where `variables` does not name the entry: a given SDL_VIDEODRIVER=x11
  // keeps the offscreen one out.
  for (const char* text :
       {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=intercept_tls_get_addr=0"})
    if (!isGiven(text)) texts.emplace_back(text);
  texts.insert(texts.end(), variables.begin(), variables.end());
  std::vector<char*> environment;
  environment.reserve(texts.size() + 1);
  // These pointers lead into the strings of `texts`, which must not change from here until the
  // spawn.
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
  // Both streams share one open file and so one write position; opening the file twice would let
  // them overwrite each other.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  // On failure m_pid stays 0, which IsRunning and Wait take as no child.
  if (spawned == 0) m_pid = child;
}

ChildProgram::~ChildProgram() {
  if (m_pid > 0 && !m_ended) Wait(std::chrono::milliseconds(0));
}

bool ChildProgram::IsRunning() {
  if (m_pid <= 0 || m_ended) return false;
  // With WNOHANG waitpid returns 0 while the child runs. Once it is reaped, m_ended prevents
  // another wait or kill on an id the system may have reused.
  if (::waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_ended = true;
  return !m_ended;
}

ChildProgramOutcome ChildProgram::Wait(std::chrono::milliseconds longest) {
  ChildProgramOutcome outcome;
  if (m_pid <= 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + longest;
  // IsRunning is asked before the clock, so even a zero wait notices a child that has already
  // ended.
  while (IsRunning() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!m_ended) {
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &m_status, 0);
    m_ended = true;
  } else if (WIFEXITED(m_status)) {
    // Reached on a normal exit only; a child ended by a signal keeps `ended` false and status -1.
    outcome.ended = true;
    outcome.status = WEXITSTATUS(m_status);
  }
  // Read after the child is reaped, when it can write nothing more.
  outcome.terminal = ReadWholeFile(m_terminalFile);
  return outcome;
}

ChildProgramOutcome RunChildProgramOnOffscreenDesktop(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& variables,
                                                      const std::string& terminalFile,
                                                      std::chrono::seconds longest) {
  ChildProgram child(program, arguments, variables, terminalFile);
  return child.Wait(longest);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}
