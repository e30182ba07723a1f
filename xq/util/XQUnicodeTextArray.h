#pragma once
// A table of numbered UTF-16 texts loaded from a text file.

#include <cstdint>
#include <map>
#include <string>

class XQStreamFile;

/// Texts by signed 32-bit number, read from a little-endian UTF-16 file, and
/// the empty texts handed out for numbers the file lacks. Texts stay at their
/// address until the table is cleared or loaded again. One thread at a time.
///
/// File layout: the byte-order mark 0xFEFF, then one entry per line: the
/// number in decimal (leading blanks and a sign allowed), one space, and the
/// text up to the end of the line. In the text "\\" stands for a backslash,
/// "\n" for a line feed and "\t" for a tab. Lines end at line feeds or
/// carriage returns; empty lines are skipped. A zero unit ends the data.
class XQUnicodeTextArray {
 public:
  XQUnicodeTextArray() = default;
  ~XQUnicodeTextArray() = default;
  XQUnicodeTextArray(const XQUnicodeTextArray&) = delete;
  XQUnicodeTextArray& operator=(const XQUnicodeTextArray&) = delete;

  /// Empties both tables.
  void Clear();

  /// Clears the table, then reads the whole stream. False, with the table
  /// left empty, for an odd size, a short read or a missing byte-order mark.
  /// A malformed entry is a fatal error ("<path>, line <n>: ..." with the
  /// stream's file path and the entry's line, the first line being 1): a
  /// number not followed by a single space, a bad or out-of-range number, a
  /// duplicate number, a backslash before another character or at the end of
  /// a line. Should the fatal reporter return, the entry is skipped (an
  /// unknown escape is dropped, and a duplicate replaces the earlier text).
  bool Load(XQStreamFile& stream);

  /// The text stored under `number`, or null when the file has none.
  const char16_t* Find(std::int32_t number) const;

  /// The text kept for a number the file lacks: created empty on the first
  /// request, the same entry on every later one. Callers ask `Find` first.
  const char16_t* GetMissingText(std::int32_t number);

  /// The number of texts the file held.
  std::size_t GetCount() const { return m_texts.size(); }

 private:
  std::map<std::int32_t, std::u16string> m_texts;
  std::map<std::int32_t, std::u16string> m_missingTexts;
};
