#pragma once
// The debugger output channel.

#include <string_view>

namespace platform {

/// Debug text for whoever watches the program (a debugger, a log, a test).
/// Texts are written as given, without an added line end. Any thread.
class DebugOutput {
 public:
  virtual ~DebugOutput() = default;

  /// Writes `text`.
  virtual void Write(std::string_view text) = 0;

  /// True when what is written already reaches the standard error stream, so
  /// a last report before the process ends need not be repeated there.
  virtual bool ReachesStderr() const { return false; }

  /// Copies what follows to the terminal (stderr) as well, or stops doing
  /// so. An output without that choice ignores it.
  virtual void SetToConsole(bool on) { (void)on; }
};

}  // namespace platform
