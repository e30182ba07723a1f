/*
 * Reads a table of numbered texts from a UTF-16 file, low byte first, and finds them by number.
 * `Load` empties the array, checks size and byte order mark, then takes each line as a number, one
 * space and a text with backslash escapes. Faults in a line are reported through `XQFatalError`;
 * if that returns, reading goes on and `Load` still gives true. `Find` looks only at loaded texts,
 * while `GetMissingText` keeps its own entries, and `Clear` drops both.
 */
#include "xq/util/XQUnicodeTextArray.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shared/Utf16.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQFatalError.h"

namespace {

constexpr char16_t kByteOrderMark = 0xFEFF;

bool IsLineEnd(char16_t c) {
  return c == u'\n' || c == u'\r';
}

// The white space the number may have around its digits.
bool IsNumberSpace(char16_t c) {
  return c == u' ' || (c >= 0x09 && c <= 0x0D);
}

// A signed decimal number, white space allowed before the sign and behind the
// digits; at least one digit, and within the 32-bit range.
bool ParseNumber(std::u16string_view text, std::int32_t& number) {
  // `number` is written only on success.
  std::size_t i = 0;
  while (i < text.size() && IsNumberSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const std::size_t firstDigit = i;
  std::int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    // Leaves before the 64-bit value can overflow on a long row of digits. The limit is one above
    // the largest positive value, so that -2147483648 still passes.
    if (magnitude > 2147483648LL) return false;
  }
  if (i == firstDigit) return false;
  while (i < text.size() && IsNumberSpace(text[i])) ++i;
  if (i != text.size()) return false;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Catches 2147483648 without a minus sign, which the check in the loop lets through.
  if (value > INT32_MAX) return false;
  number = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace

void XQUnicodeTextArray::Clear() {
  m_texts.clear();
  m_missingTexts.clear();
}

bool XQUnicodeTextArray::Load(XQStreamFile& stream) {
  Clear();
  const std::uint32_t size = stream.GetSize();
  // An odd size cannot be made of whole 16-bit units. From here on, each return of false leaves
  // the array empty.
  if (size % 2 != 0) return false;

  // Read in pieces and grown as the bytes arrive, so a size the file does not
  // back costs no more memory than the bytes that are really there.
  constexpr std::uint32_t kPiece = 1u << 16;
  std::vector<unsigned char> bytes;
  for (std::uint32_t done = 0; done < size;) {
    // A file of 150000 bytes is read as 65536, 65536 and 18928.
    const std::uint32_t piece = std::min(kPiece, size - done);
    bytes.resize(std::size_t{done} + piece);
    if (stream.Read(bytes.data() + done, piece) != piece) return false;
    done += piece;
  }
  const std::size_t unitCount = size / 2;
  std::u16string units(unitCount, u'\0');
  for (std::size_t i = 0; i < unitCount; ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  // The bytes FF FE give 0xFEFF. In the opposite byte order the unit would be 0xFFFE, and the file
  // is refused.
  if (unitCount == 0 || units[0] != kByteOrderMark) return false;

  const char* path = stream.GetPathAndName();
  if (!path) path = "";
  // A zero unit ends the data, as the terminator behind it would.
  std::size_t end = units.find(u'\0', 1);
  if (end == std::u16string::npos) end = unitCount;

  // Starts behind the byte order mark.
  std::size_t p = 1;
  int line = 1;
  while (p < end) {
    const int entryLine = line;
    std::size_t q = p;
    while (q < end && units[q] != u' ' && !IsLineEnd(units[q])) ++q;
    bool skipLine = false;
    std::int32_t number = 0;
    // A line with a number alone, such as "12", ends up here, as does a last line cut off before
    // its space.
    if (q >= end || units[q] != u' ') {
      XQFatalError(__FILE__, __LINE__, "%s, line %d: missing space.", path, entryLine);
      skipLine = true;
    } else if (!ParseNumber(std::u16string_view(units).substr(p, q - p), number)) {
      const std::string numberText = platform::Utf16::ToUtf8(std::u16string_view(units).substr(p, q - p));
      XQFatalError(__FILE__, __LINE__, "%s, line %d: bad number \"%s\".", path, entryLine,
                   numberText.c_str());
      skipLine = true;
    }

    p = q;
    if (skipLine) {
      while (p < end && !IsLineEnd(units[p])) ++p;
    } else {
      std::u16string text;
      // Steps over the one separating space; further spaces belong to the text, so "5  x" gives "
      // x".
      for (++p; p < end && !IsLineEnd(units[p]);) {
        const char16_t c = units[p++];
        if (c != u'\\') {
          text.push_back(c);
          continue;
        }
        if (p >= end || IsLineEnd(units[p])) {
          XQFatalError(__FILE__, __LINE__, "%s, line %d: invalid '\\' at end of line.\n", path, entryLine);
          // Keeps the text collected so far, and it is still stored under its number.
          break;
        }
        const char16_t escaped = units[p++];
        if (escaped == u'\\') {
          text.push_back(u'\\');
        } else if (escaped == u'n') {
          text.push_back(u'\n');
        } else if (escaped == u't') {
          text.push_back(u'\t');
        } else {
          // If the reporter returns, the backslash and the character behind it are both left out
          // of the text.
          const std::string shown = platform::Utf16::ToUtf8(std::u16string_view(&escaped, 1));
          XQFatalError(__FILE__, __LINE__, "%s, line %d: bad escape \"\\%s\".\n", path, entryLine,
                       shown.c_str());
        }
      }
      if (m_texts.count(number) != 0)
        XQFatalError(__FILE__, __LINE__, "%s, line %d: duplicate number %d.", path, entryLine, number);
      // After a reported duplicate the later text replaces the earlier one.
      m_texts[number] = std::move(text);
    }

    // Line ends: a carriage return and line feed count as one line.
    for (; p < end && IsLineEnd(units[p]); ++p)
      if (units[p] == u'\n' || p + 1 >= end || units[p + 1] != u'\n') ++line;
  }
  return true;
}

// The pointer leads into the stored text, so it must not be used after `Clear` or another `Load`.
// An unknown number gives null.
const char16_t* XQUnicodeTextArray::Find(std::int32_t number) const {
  const auto found = m_texts.find(number);
  return found != m_texts.end() ? found->second.c_str() : nullptr;
}

// The first request for a number creates its entry, so the result is not null. The loaded texts
// are not consulted, so a caller that wants them has to try `Find` first.
const char16_t* XQUnicodeTextArray::GetMissingText(std::int32_t number) {
  return m_missingTexts[number].c_str();
}
