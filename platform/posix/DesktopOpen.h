#pragma once
// Opening a file with the desktop's chosen program.

#include <sys/types.h>

namespace platform {

/// Hands a file to the desktop's opener (xdg-open), as a double click would.
class DesktopOpen {
 public:
  /// Starts `program` (looked up on PATH; "xdg-open" by default) with the
  /// path as its one argument, directly and never through a shell, so that
  /// no character of the path is interpreted; a path that begins with '-'
  /// is passed as "./" + path so that it cannot read as an option. Returns
  /// at once without waiting; the started process gets default signal
  /// actions and no blocked signals. When `child` is not null it receives
  /// the process id (the caller then reaps it). False when the program
  /// could not be started.
  static bool OpenFile(const char* path, const char* program = nullptr, pid_t* child = nullptr);
};

}  // namespace platform
