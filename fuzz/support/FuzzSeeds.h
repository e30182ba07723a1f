#pragma once
// What a fuzz target gives beside its entry function: the seed inputs its
// program writes (built with the test builders) and the helpers the targets
// share.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

/// One seed input: a file name (plain, unique within the target) and its bytes.
struct FuzzSeed {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

/// The target's seeds. A target that defines no seeds replays its
/// regressions alone.
std::vector<FuzzSeed> FuzzSeeds();

/// The bytes of a text.
inline std::vector<std::uint8_t> FuzzBytes(std::string_view text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

/// Splits an input into at most `maxParts` parts at each byte `separator`
/// (the last part keeps the rest, separators included).
inline std::vector<std::string> FuzzSplit(const std::uint8_t* data, std::size_t size, char separator,
                                          std::size_t maxParts) {
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == separator && parts.size() < maxParts) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

/// The separator of the targets whose input holds several texts or files
/// (split with `FuzzSplit`, joined with `FuzzJoin` in the seeds).
inline constexpr char kFuzzPartSeparator = '\x01';

/// Joins parts with the separator (the inverse of `FuzzSplit`).
inline std::vector<std::uint8_t> FuzzJoin(const std::vector<std::string>& parts, char separator) {
  std::string all;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) all += separator;
    all += parts[i];
  }
  return FuzzBytes(all);
}

/// A file of the run's own in /tmp whose name starts with `stem`, made on the
/// first call, for targets whose reader takes a path (the input is written
/// into it each time). The same path on every call with the same stem.
inline std::string FuzzScratchPath(const std::string& stem) {
  std::string name = "/tmp/" + stem + "-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd >= 0) ::close(fd);
  return name;
}
