/*
 * Runs pseudo-random operations on a file and on a plain string with a position, and stops at the
 * first disagreement. The same seed and contents give the same sequence, so a reported step can be
 * reached again. The draw favours single characters: 70 in 100 are GetChar and 12 UngetChar, with
 * 6 each for Seek, Read and Tell.
 */
#include "tests/support/FileModelCheck.h"

#include <algorithm>
#include <vector>

#include "engine/core/QyFile.h"

std::string CheckFileAgainstModel(QyFile& file, const std::string& contents, bool seekPastEnd,
                                  std::uint32_t seed, int steps) {
  const auto size = static_cast<std::uint32_t>(contents.size());
  std::uint32_t position = 0;
  std::uint32_t state = seed;
  auto next = [&state](std::uint32_t range) {
    state = state * 1103515245u + 12345u;
    // The low bits of such a generator repeat with short periods, so they are dropped.
    return (state >> 8) % range;
  };
  std::vector<char> buffer;
  for (int step = 0; step < steps; ++step) {
    const std::string at = " at step " + std::to_string(step) + ", position " + std::to_string(position);
    const std::uint32_t kind = next(100);
    if (kind < 70) {
      const int expected = position < size ? static_cast<unsigned char>(contents[position]) : -1;
      if (position < size) ++position;
      const int got = file.GetChar();
      if (got != expected) return "GetChar " + std::to_string(got) + " != " + std::to_string(expected) + at;
    } else if (kind < 82) {
      if (position > 0) --position;
      file.UngetChar();
    } else if (kind < 88) {
      const std::uint32_t target = next(size + 20);
      // Targets run up to size + 19. A refused seek must leave the position alone, so the model
      // moves only when success is expected.
      const bool expected = seekPastEnd || target < size;
      if (expected) position = target;
      if (file.Seek(target) != expected) return "Seek to " + std::to_string(target) + at;
    } else if (kind < 94) {
      const std::uint32_t count = next(6000);
      buffer.assign(count, '\0');
      std::uint32_t got = 0;
      if (!file.Read(count, buffer.data(), &got)) return "Read failed" + at;
      // After a seek past the end, size - position would wrap, so the expected count is 0 there.
      const std::uint32_t expected = position < size ? std::min(count, size - position) : 0;
      if (got != expected) return "Read " + std::to_string(got) + " != " + std::to_string(expected) + at;
      // The start is capped because substr throws when it lies beyond the size.
      if (std::string(buffer.data(), got) != contents.substr(std::min(position, size), expected))
        return "Read bytes differ" + at;
      position += got;
    } else {
      if (file.Tell() != position) return "Tell " + std::to_string(file.Tell()) + at;
    }
  }
  return std::string();
}
