/*
 * Answers queries on an INI file by reading and parsing it afresh each time, so nothing but the
 * file name is kept between calls. A query loads the whole file into a string, splits it into
 * sections of string views, and copies the wanted parts into the caller's array. The views borrow
 * from that string, which therefore has to outlive the parsed sections.
 */
#include "xq/util/XQIniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/QyTrimBlanks.h"
#include "platform/posix/PathLookup.h"
#include "platform/posix/PlatformFile.h"

namespace {

struct Section {
  std::string_view name;
  std::vector<std::string_view> lines;
};

// The whole file, found with '\' read as '/' and names compared ignoring
// ASCII case; nothing when it cannot be read.
std::optional<std::string> ReadWholeFile(const char* fileName) {
  // A null or empty name counts as an unreadable file.
  if (!fileName || !*fileName) return std::nullopt;
  std::string path(fileName);
  for (char& c : path)
    if (c == '\\') c = '/';
  const std::optional<std::string> found = platform::PathLookup::Resolve(path, false);
  if (!found) return std::nullopt;
  platform::PlatformFile file = platform::PlatformFile::OpenForReading(found->c_str());
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes;
  char block[65536];
  for (;;) {
    // A negative count discards what was read so far, so a partial file is never parsed; zero
    // marks the end.
    const std::int64_t got = file.Read(block, sizeof block);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    bytes.append(block, static_cast<std::size_t>(got));
  }
  return bytes;
}

// Splits the text into sections; the views point into `text`.
std::vector<Section> ParseSections(std::string_view text) {
  std::vector<Section> sections;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = QyTrimBlanks(text.substr(at, end - at));
    at = end;
    // Taking '\r' and then '\n' treats "\r\n" as one line end, while either alone also ends a
    // line.
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;

    if (line.empty()) continue;
    const std::size_t close = line.find(']');
    // Text after the first ']' is ignored. A line with '[' but no ']' is kept as an ordinary line.
    // Since '[' is at index 0, `close` is at least 1 and the subtraction cannot wrap.
    if (line.front() == '[' && close != std::string_view::npos) {
      sections.push_back({QyTrimBlanks(line.substr(1, close - 1)), {}});
    } else if (!sections.empty()) {
      sections.back().lines.push_back(line);
    }
  }
  return sections;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

XQString ToXQString(std::string_view text) {
  // The range is passed by its ends because a view into the file has no terminator of its own.
  return XQString(text.data(), text.data() + text.size());
}

}  // namespace

XQIniFile::XQIniFile(const char* fileName) : m_fileName(fileName) {}

XQIniFile::~XQIniFile() = default;

bool XQIniFile::GetSectionNames(CellArray<XQString>& names) {
  const std::optional<std::string> text = ReadWholeFile(m_fileName.GetText());
  if (!text) return false;
  const std::vector<Section> sections = ParseSections(*text);
  for (const Section& section : sections) names.Append(ToXQString(section.name));
  return !sections.empty();
}

bool XQIniFile::GetSection(const char* sectionName, CellArray<KeyValuePair>& pairs) {
  if (!sectionName) return false;
  const std::optional<std::string> text = ReadWholeFile(m_fileName.GetText());
  if (!text) return false;
  for (const Section& section : ParseSections(*text)) {
    if (!EqualIgnoringAsciiCase(section.name, sectionName)) continue;
    // The first match decides: an empty section ends the search even if a later one of that name
    // has lines. A section holding only comments still returns true, with no pairs.
    if (section.lines.empty()) return false;
    for (const std::string_view line : section.lines) {
      // Stored lines are never empty, so front() is valid.
      if (line.front() == ';') continue;
      const std::size_t equals = line.find('=');
      KeyValuePair pair;
      if (equals == std::string_view::npos) {
        pair.key = ToXQString(line);
      } else {
        // "chapter = intro = a" becomes the key "chapter" and the value "intro = a".
        pair.key = ToXQString(QyTrimBlanks(line.substr(0, equals)));
        pair.value = ToXQString(QyTrimBlanks(line.substr(equals + 1)));
      }
      pairs.Append(pair);
    }
    return true;
  }
  return false;
}
