/*
 * Acts as a file over a byte buffer, with one position shared by reads and writes. Counters and
 * flags let a test observe calls and make them fail at a chosen point. `VPrintf` and `GetChar` go
 * through the exact-size helpers and turn failure into -1.
 */
#include "tests/support/MemoryFile.h"

#include <cstdio>
#include <cstring>

MemoryFile::~MemoryFile() {
  if (deleted) *deleted = true;
}

// A target past the end is accepted; what follows from it is decided by the next read or write.
bool MemoryFile::Seek(uint32_t target) {
  ++seekCount;
  if (failSeeks) return false;
  position = target;
  return true;
}

bool MemoryFile::Read(uint32_t count, void* buffer, uint32_t* countRead) {
  ++readCount;
  if (countRead) *countRead = 0;
  // A value of 2 lets two reads through and fails the third; a negative value never runs out.
  // Writes count the same way.
  if (readsBeforeFailure == 0) return false;
  if (readsBeforeFailure > 0) --readsBeforeFailure;
  uint32_t n = 0;
  // Reading at or past the end succeeds with 0 bytes, and a read across it is shortened: 10 bytes,
  // position 8 and count 4 give 2.
  if (position < bytes.size()) {
    const std::size_t left = bytes.size() - position;
    n = count < left ? count : static_cast<uint32_t>(left);
    std::memcpy(buffer, bytes.data() + position, n);
  }
  position += n;
  if (countRead) *countRead = n;
  return true;
}

bool MemoryFile::Write(uint32_t count, const void* buffer, uint32_t* countWritten) {
  if (countWritten) *countWritten = 0;
  if (writesBeforeFailure == 0) return false;
  if (writesBeforeFailure > 0) --writesBeforeFailure;
  // Grows only when the write passes the end; a gap left by an earlier seek is filled with zeros.
  if (position + count > bytes.size()) bytes.resize(position + count);
  std::memcpy(bytes.data() + position, buffer, count);
  position += count;
  if (countWritten) *countWritten = count;
  return true;
}

int MemoryFile::VPrintf(const char* format, va_list args) {
  char text[4096];
  const int n = std::vsnprintf(text, sizeof text, format, args);
  // Text of 4096 characters or more would be truncated, so nothing is written and -1 is returned.
  if (n < 0 || n >= static_cast<int>(sizeof text)) return -1;
  return WriteExact(static_cast<uint32_t>(n), text) ? n : -1;
}

int MemoryFile::GetChar() {
  unsigned char c = 0;
  // The unsigned type keeps a byte of 0xFF as 255, distinct from the -1 for failure.
  return ReadExact(1, &c) ? c : -1;
}

// Only steps the position back, leaving the bytes as they are; at the start it does nothing.
void MemoryFile::UngetChar() {
  if (position > 0) --position;
}
