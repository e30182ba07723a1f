/*
 * Appends a line per call to the shared log; opening and writing report success.
 */
#include "tests/support/RecordingConsole.h"

bool RecordingConsole::Open() {
  m_log->push_back("open");
  return true;
}

void RecordingConsole::SetColours(uint8_t foreground, uint8_t background) {
  // `std::to_string` prints numbers, not characters: 7 and 0 give "colours 7 0".
  m_log->push_back("colours " + std::to_string(foreground) + " " + std::to_string(background));
}

bool RecordingConsole::Write(std::string_view text) {
  m_log->push_back("write " + std::string(text));
  return true;
}
