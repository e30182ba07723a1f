#pragma once
// Writes hacking puzzle layouts (".hp") for tests, seeds and the sample game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// Builds a layout record by record: version 1, the record count, the
/// records (x, y, type code, direction) and the time limit, each a 32-bit
/// little-endian integer. The version and the count can be overridden to
/// write malformed files.
class HackingLayoutWriter {
 public:
  /// A cell of entry type `type` (1..13; written as the code type - 1).
  HackingLayoutWriter& Cell(std::int32_t x, std::int32_t y, std::int32_t type, std::int32_t direction);
  /// A record with a raw type code.
  HackingLayoutWriter& Record(std::int32_t x, std::int32_t y, std::int32_t code, std::int32_t direction);
  HackingLayoutWriter& TimeLimit(std::int32_t seconds);
  HackingLayoutWriter& Version(std::int32_t version);
  /// The count written in place of the number of records.
  HackingLayoutWriter& Count(std::int32_t count);
  /// Leaves the time limit out.
  HackingLayoutWriter& NoTimeLimit();

  std::vector<std::uint8_t> Bytes() const;
  std::string Text() const;
  /// Writes the bytes to `path`, making its folders.
  void WriteTo(const std::string& path) const;

  /// A solvable layout: a start at (0, 0) facing right (2) and an end at (4, 0).
  static HackingLayoutWriter StraightShot(std::int32_t timeLimit = -1);
  /// Every kind once, with splitters, on a 10 x 12 grid.
  static HackingLayoutWriter EveryKind();

 private:
  struct Entry {
    std::int32_t x, y, code, direction;
  };
  std::vector<Entry> m_records;
  std::int32_t m_version = 1;
  std::optional<std::int32_t> m_count;
  std::int32_t m_timeLimit = -1;
  bool m_hasTimeLimit = true;
};
