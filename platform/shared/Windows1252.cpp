/*
 * Converts between Windows-1252 and UTF-8 with one table for 0x80 to 0x9F, read by index in one
 * direction and searched in the other. Decoding checks a whole UTF-8 sequence before its character
 * is looked up. Malformed input and characters without a byte both end as '?', so the result does
 * not tell them apart.
 */
#include "platform/shared/Windows1252.h"

#include <cstdint>

namespace platform {

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest are the Latin-1 characters
// of the same number.
constexpr char32_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

char32_t CharacterOf(uint8_t byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

// Three bytes are enough here: the largest character CharacterOf returns is 0x2122.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// U+0081 is found in the table and gives 0x81, while U+0085 is not in it and gives '?'.
char ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

}  // namespace

std::string Windows1252::ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The cast keeps 0xE9 as 233 where char is signed; a negative value would miss the table's
  // range.
  for (char byte : bytes) AppendUtf8(out, CharacterOf(static_cast<uint8_t>(byte)));
  return out;
}

std::string Windows1252::FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const uint8_t lead = static_cast<uint8_t>(utf8[i]);
    size_t length = 0;
    char32_t c = 0;
    // The smallest character that needs this length: C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    char32_t minimum = 0;
    if (lead < 0x80) {
      length = 1, c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    // A length of 0 means the byte cannot start a sequence. The bounds test keeps the loop below
    // from reading past the end.
    bool valid = length != 0 && i + length <= utf8.size();
    for (size_t k = 1; valid && k < length; ++k) {
      const uint8_t next = static_cast<uint8_t>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    valid = valid && c >= minimum && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!valid) {
      out.push_back('?');
      // Skipping one byte rather than the claimed length keeps a good character after a broken
      // lead: C3 41 gives "?A".
      ++i;  // resynchronise on the next byte
      continue;
    }
    out.push_back(ByteOf(c));
    i += length;
  }
  return out;
}

}  // namespace platform
