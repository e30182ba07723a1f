#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

/// How a program run as a child process ended.
struct ChildProgramOutcome {
  /// False when it was killed for running too long.
  bool ended = false;
  /// Its exit status (-1 when it did not exit normally).
  int status = -1;
  /// What it wrote to its terminal, both streams.
  std::string terminal;
};

/// A program started as a child process on the desktop, as
/// `RunChildProgramOnOffscreenDesktop` starts it: an entry of `variables`
/// replaces the inherited one of its name (SDL_VIDEODRIVER=x11 and DISPLAY
/// put it on an X server). The destruction kills it when it still runs.
class ChildProgram {
 public:
  ChildProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& variables, const std::string& terminalFile);
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  /// Its process id; 0 when it could not be started.
  pid_t Pid() const { return m_pid; }
  /// True while it runs.
  bool IsRunning();
  /// Waits for its end at most `longest`, then kills it; how it ended.
  ChildProgramOutcome Wait(std::chrono::milliseconds longest);

 private:
  pid_t m_pid = 0;
  bool m_ended = false;
  int m_status = 0;
  std::string m_terminalFile;
};

/// Runs `program` with `arguments` as a child process on the OpenGL desktop
/// under SDL's offscreen driver, sound to the dummy driver, with the leak
/// checker of a sanitizer build on (its report fails the program).
/// The test's own CALVORN_*, XDG_STATE_HOME, SDL_* and ASAN_OPTIONS entries
/// are left out of its environment and `variables` ("NAME=value") added.
/// Its terminal output goes to `terminalFile`. A program still running
/// after `longest` is killed and counts as not ended.
ChildProgramOutcome RunChildProgramOnOffscreenDesktop(const std::string& program,
                                                      const std::vector<std::string>& arguments,
                                                      const std::vector<std::string>& variables,
                                                      const std::string& terminalFile,
                                                      std::chrono::seconds longest);

/// The whole content of the file at `path` ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);
