/*
 * Sends text and colour sequences to a descriptor through one loop, WriteAll. Open starts with
 * colour 7 on 0; once SetColours has got a sequence out, coloured_ makes the destructor send the
 * reset, so the descriptor must stay open until then.
 */
#include "platform/posix/TerminalConsole.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

TerminalConsole::TerminalConsole(FileHandle descriptor, bool ansiColours)
    : descriptor_(descriptor), ansiColours_(ansiColours) {}

TerminalConsole::~TerminalConsole() {
  if (coloured_) WriteAll("\x1b[0m");
}

std::unique_ptr<Console> TerminalConsole::CreateForStandardOutput() {
  return std::make_unique<TerminalConsole>(STDOUT_FILENO, StandardOutputIsTerminal());
}

bool TerminalConsole::StandardOutputIsTerminal() {
  return ::isatty(STDOUT_FILENO) == 1;
}

bool TerminalConsole::Open() {
  if (descriptor_ < 0) return false;
  SetColours(7, 0);
  return true;
}

void TerminalConsole::SetColours(uint8_t foreground, uint8_t background) {
  if (!ansiColours_) return;
  // Bit 3 picks the bright range and the low three bits the colour: 12 gives 90 + 4 = 94.
  const int fg = ((foreground & 8) ? 90 : 30) + (foreground & 7);
  const int bg = ((background & 8) ? 100 : 40) + (background & 7);
  char sequence[16];
  const int length = std::snprintf(sequence, sizeof sequence, "\x1b[%d;%dm", fg, bg);
  if (length > 0 && WriteAll(std::string_view(sequence, static_cast<std::size_t>(length)))) coloured_ = true;
}

bool TerminalConsole::Write(std::string_view text) {
  return WriteAll(text);
}

bool TerminalConsole::WriteAll(std::string_view bytes) {
  if (descriptor_ < 0) return false;
  std::size_t done = 0;
  // write may take just part of the bytes, so the loop goes on from done; a call interrupted by a
  // signal is repeated.
  while (done < bytes.size()) {
    const ssize_t n = ::write(descriptor_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
