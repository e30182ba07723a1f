/*
 * Sends debug text to a log file, to stderr or to both. A path is worked out from the environment
 * values, OpenLog switches the output from stderr to that file, and Write copies each text to the
 * targets that are on. One mutex guards the file handle and the console flag.
 */
#include "platform/shared/LogDebugOutput.h"

#include <cstdlib>
#include <optional>

#include "platform/posix/UserFolders.h"

namespace platform {

LogDebugOutput::~LogDebugOutput() {
  if (log_) std::fclose(log_);
}

std::string LogDebugOutput::LogPath(const char* stateHome, const char* home) {
  if (stateHome && stateHome[0] == '/') return std::string(stateHome) + "/calvorn/calvorn.log";
  const std::optional<std::string> folder = HomeFolder(home);
  if (!folder) return {};
  return *folder + "/.local/state/calvorn/calvorn.log";
}

std::string LogDebugOutput::LogPathFromEnvironment() {
  return LogPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

bool LogDebugOutput::OpenLog(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (path.empty() || path[0] != '/' || slash == std::string::npos) return false;
  // A slash at index 0 puts the file directly in the root, which leaves no folder to make.
  if (slash > 0 && !MakeDirectories(path.substr(0, slash))) return false;
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) return false;
  // The new file is already open here, so a failure above leaves the current log in use.
  std::lock_guard<std::mutex> lock(mutex_);
  if (log_) std::fclose(log_);
  log_ = file;
  console_ = false;
  return true;
}

void LogDebugOutput::Write(std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (log_) {
    std::fwrite(text.data(), 1, text.size(), log_);
    // Flushed after each text, so the last lines are not left in the buffer if the program
    // crashes.
    std::fflush(log_);
  }
  if (console_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

void LogDebugOutput::SetToConsole(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  console_ = on;
}

bool LogDebugOutput::ReachesStderr() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return console_;
}

}  // namespace platform
