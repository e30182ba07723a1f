#pragma once
// Helpers shared by the ambient-device tests.

#include <cstddef>
#include <string>

/// How many times `piece` occurs in `text`, overlapping occurrences included.
inline std::size_t CountOccurrences(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}
