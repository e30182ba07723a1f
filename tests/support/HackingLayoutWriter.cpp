/*
 * Collects records and header overrides in memory and turns them into bytes only when asked, so
 * the setters can be called in any order and the last call for a field wins. `Bytes` is the one
 * place that knows the layout; `Text` and `WriteTo` pass its result on. Nothing is checked, which
 * lets a test write values out of range.
 */
#include "tests/support/HackingLayoutWriter.h"

#include <filesystem>
#include <fstream>

#include "tests/support/LittleEndianBytes.h"

namespace {

// Appends the bits of `value`, as `AppendU32` does.
void AppendI32(std::vector<std::uint8_t>& out, std::int32_t value) {
  AppendU32(out, static_cast<std::uint32_t>(value));
}

}  // namespace

HackingLayoutWriter& HackingLayoutWriter::Cell(std::int32_t x, std::int32_t y, std::int32_t type,
                                               std::int32_t direction) {
  return Record(x, y, type - 1, direction);
}

HackingLayoutWriter& HackingLayoutWriter::Record(std::int32_t x, std::int32_t y, std::int32_t code,
                                                 std::int32_t direction) {
  m_records.push_back({x, y, code, direction});
  return *this;
}

// Also brings the field back after `NoTimeLimit`, which clears only the flag.
HackingLayoutWriter& HackingLayoutWriter::TimeLimit(std::int32_t seconds) {
  m_timeLimit = seconds;
  m_hasTimeLimit = true;
  return *this;
}

HackingLayoutWriter& HackingLayoutWriter::Version(std::int32_t version) {
  m_version = version;
  return *this;
}

HackingLayoutWriter& HackingLayoutWriter::Count(std::int32_t count) {
  m_count = count;
  return *this;
}

HackingLayoutWriter& HackingLayoutWriter::NoTimeLimit() {
  m_hasTimeLimit = false;
  return *this;
}

std::vector<std::uint8_t> HackingLayoutWriter::Bytes() const {
  std::vector<std::uint8_t> out;
  AppendI32(out, m_version);
  // An overriding count changes this number alone: Count(5) with two records writes 5, then just
  // those two.
  AppendI32(out, m_count.value_or(static_cast<std::int32_t>(m_records.size())));
  for (const Entry& entry : m_records) {
    AppendI32(out, entry.x);
    AppendI32(out, entry.y);
    AppendI32(out, entry.code);
    AppendI32(out, entry.direction);
  }
  // Left out, the file is four bytes shorter: two records take 8 + 2 * 16 + 4 = 44 bytes with the
  // limit and 40 without.
  if (m_hasTimeLimit) AppendI32(out, m_timeLimit);
  return out;
}

std::string HackingLayoutWriter::Text() const {
  const std::vector<std::uint8_t> bytes = Bytes();
  return std::string(bytes.begin(), bytes.end());
}

void HackingLayoutWriter::WriteTo(const std::string& path) const {
  const std::filesystem::path file(path);
  // A bare file name has no parent, so there is no folder to make.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  // Binary mode matters on Windows, where text mode would write a 0x0A byte, such as a coordinate
  // of 10, as two bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string text = Text();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

HackingLayoutWriter HackingLayoutWriter::StraightShot(std::int32_t timeLimit) {
  HackingLayoutWriter writer;
  writer.Cell(0, 0, 1, 2).Cell(4, 0, 3, 0).TimeLimit(timeLimit);
  return writer;
}

HackingLayoutWriter HackingLayoutWriter::EveryKind() {
  HackingLayoutWriter writer;
  // Types 1 to 10 fill columns 0 to 9 of row 0 and types 11 to 13 go to columns 0 to 2 of row 3.
  // Type 13 lands at (2, 3) with direction 13 % 8 = 5.
  for (std::int32_t type = 1; type <= 13; ++type)
    writer.Cell((type - 1) % 10, (type - 1) / 10 * 3, type, type % 8);
  writer.TimeLimit(90);
  return writer;
}
