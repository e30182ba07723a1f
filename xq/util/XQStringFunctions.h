#pragma once
// The framework's small text functions over 8-bit texts (bytes) and 16-bit texts
// (UTF-16 code units, `char16_t`). Case folding is written out here; the C
// library's locale-dependent functions are never used.

#include <array>
#include <cstddef>

namespace xq_detail {
constexpr std::array<unsigned char, 256> MakeCaseFoldTable() {
  std::array<unsigned char, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<unsigned char>(c - 0x20);
  for (int c = 0xE0; c <= 0xFE; ++c) {
    if (c != 0xF7) table[c] = static_cast<unsigned char>(c - 0x20);
  }
  table[0x81] = 0x9A;
  table[0x82] = 0x90;
  table[0x84] = 0x8E;
  table[0x86] = 0x8F;
  table[0x91] = 0x92;
  table[0x94] = 0x99;
  table[0xA4] = 0xA5;
  return table;
}
}  // namespace xq_detail

/// The framework's case-folding table: identity except a..z -> A..Z,
/// 0xE0..0xFE (but 0xF7) -> 0x20 lower, and 0x81 -> 0x9A, 0x82 -> 0x90,
/// 0x84 -> 0x8E, 0x86 -> 0x8F, 0x91 -> 0x92, 0x94 -> 0x99, 0xA4 -> 0xA5.
inline constexpr std::array<unsigned char, 256> XQCaseFoldTable = xq_detail::MakeCaseFoldTable();

/// Upper case of the ASCII letters a..z; every other byte is returned as it is.
inline char XQUpperAscii(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c) - 'a') < 26u ? static_cast<char>(c - 32) : c;
}

/// Lower case of the ASCII letters A..Z; every other byte is returned as it is.
inline char XQLowerAscii(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c) - 'A') < 26u ? static_cast<char>(c + 32) : c;
}

/// A copy of the text in a new array (free with `delete[]` or `XQFreeString`); null gives null.
char* XQStrDup(const char* text);

/// A copy of the 16-bit text in a new array (free with `delete[]`); null gives null.
char16_t* XQWideStrDup(const char16_t* text);

/// Length of a 16-bit text in units; null gives 0.
std::size_t XQWideStrLen(const char16_t* text);

/// Copies the 16-bit text with its terminator into `destination`, cut at
/// `capacity` - 1 units, when both are non-null and `capacity` is not 0.
/// Returns `destination`.
char16_t* XQWideStrCopy(char16_t* destination, std::size_t capacity, const char16_t* text);

/// Widens each byte of the text to one unit, cut at `capacity` - 1 units and
/// terminated. Bytes are widened without sign (0xE9 gives 0x00E9, its Latin-1
/// character). With a null `output` a new array of length + 2 units is made
/// (the caller frees it with `delete[]`) and `capacity` is not used. A null text
/// gives null and writes nothing. Returns the output.
char16_t* XQNarrowToWide(const char* text, char16_t* output, std::size_t capacity);

/// True when both texts are non-null and equal byte for byte.
bool XQStringsEqual(const char* a, const char* b);

/// True when both texts are non-null and equal after folding through `XQCaseFoldTable`.
bool XQStringsEqualNoCase(const char* a, const char* b);

/// Three-way comparison after folding through `XQCaseFoldTable`: the difference
/// of the first differing folded bytes; when one text ends, 0 if both end, else
/// the next byte (0..255) of the first text, or minus that of the second.
/// Asserts "str1" and "str2".
int XQStrCmpNoCase(const char* str1, const char* str2);

/// The same three-way comparison on 16-bit units, without folding. Asserts "str1" and "str2".
int XQWideStrCmp(const char16_t* str1, const char16_t* str2);

/// First position of `part` in `text` ignoring the case of ASCII letters; an
/// empty part gives the text itself; null when absent or either is null.
const char* XQStrStrNoCase(const char* text, const char* part);

/// Frees a text made by `XQStrDup` and sets the pointer to null.
void XQFreeString(char*& text);
