#pragma once
// The console on a file descriptor: the process's standard output.

#include <memory>

#include "platform/Console.h"
#include "platform/posix/PlatformFile.h"

namespace platform {

/// A console on an open file descriptor (not owned). On a terminal the
/// colours become ANSI SGR sequences ("ESC[<30..37 or 90..97>;<40..47 or
/// 100..107>m": the colour number is red + 2 green + 4 blue, bright takes
/// the high range), and the terminal's own colours come back when the console
/// is destroyed; elsewhere (a file, a pipe) the text is written plain.
class TerminalConsole final : public Console {
 public:
  /// `ansiColours`: whether to send colour sequences.
  TerminalConsole(FileHandle descriptor, bool ansiColours);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  /// The console of the process: standard output, in colour when it is a terminal.
  static std::unique_ptr<Console> CreateForStandardOutput();
  /// Whether the process's standard output is a terminal.
  static bool StandardOutputIsTerminal();

  bool Open() override;
  void SetColours(uint8_t foreground, uint8_t background) override;
  bool Write(std::string_view text) override;

 private:
  bool WriteAll(std::string_view bytes);

  FileHandle descriptor_;
  bool ansiColours_;
  bool coloured_ = false;  // a colour sequence went out: reset at the end
};

}  // namespace platform
