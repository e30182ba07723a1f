#pragma once
// Debug output for the program's log file and, when asked, the terminal.

#include <cstdio>
#include <mutex>
#include <string>

#include "platform/DebugOutput.h"

namespace platform {

/// Writes debug text as given to a log file, started afresh when it is
/// opened, and to stderr while the console copy is on. Without a log file
/// the console copy starts on, so the text is never lost. Any thread (each
/// text is one write).
class LogDebugOutput final : public DebugOutput {
 public:
  LogDebugOutput() = default;
  ~LogDebugOutput() override;
  LogDebugOutput(const LogDebugOutput&) = delete;
  LogDebugOutput& operator=(const LogDebugOutput&) = delete;

  /// The program's log file: "calvorn/calvorn.log" under `stateHome`
  /// ($XDG_STATE_HOME) when that is an absolute path, else under
  /// ~/.local/state of `home` ($HOME, or the password database's entry);
  /// empty when neither is known.
  static std::string LogPath(const char* stateHome, const char* home);
  /// The same from the process environment.
  static std::string LogPathFromEnvironment();

  /// Starts the log file at `path` afresh (making its folder) and turns the
  /// console copy off. False, with the console copy left as it was, when the
  /// file cannot be made.
  bool OpenLog(const std::string& path);

  void Write(std::string_view text) override;
  void SetToConsole(bool on) override;
  bool ReachesStderr() const override;

 private:
  mutable std::mutex mutex_;
  std::FILE* log_ = nullptr;
  bool console_ = true;
};

}  // namespace platform
