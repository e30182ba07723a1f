/*
 * Copies, widens, compares and searches zero-terminated char and char16_t strings. The duplicating
 * functions, and the widening one when given no buffer, return new[] arrays that the caller owns;
 * XQFreeString releases the narrow ones.
 */
#include "xq/util/XQStringFunctions.h"

#include <cstring>

#include "xq/util/XQFatalError.h"

char* XQStrDup(const char* text) {
  if (!text) return nullptr;
  const std::size_t size = std::strlen(text) + 1;
  char* copy = new char[size];
  std::memcpy(copy, text, size);
  return copy;
}

char16_t* XQWideStrDup(const char16_t* text) {
  if (!text) return nullptr;
  const std::size_t size = XQWideStrLen(text) + 1;
  char16_t* copy = new char16_t[size];
  std::memcpy(copy, text, size * sizeof(char16_t));
  return copy;
}

std::size_t XQWideStrLen(const char16_t* text) {
  if (!text) return 0;
  std::size_t length = 0;
  while (text[length]) ++length;
  return length;
}

char16_t* XQWideStrCopy(char16_t* destination, std::size_t capacity, const char16_t* text) {
  if (!destination || !text || capacity == 0) return destination;
  std::size_t i = 0;
  // `i + 1 < capacity` reserves the terminator's slot: capacity 4 with "abcd" copies "abc".
  for (; i + 1 < capacity && text[i]; ++i) destination[i] = text[i];
  destination[i] = 0;
  return destination;
}

char16_t* XQNarrowToWide(const char* text, char16_t* output, std::size_t capacity) {
  if (!text) return nullptr;
  const std::size_t length = std::strlen(text);
  if (!output) {
    // The caller's capacity is ignored on this path; length + 2 fits the whole text and its
    // terminator, so the loop below cannot truncate.
    capacity = length + 2;
    output = new char16_t[capacity];
  }
  XQ_ASSERT(output);
  if (capacity == 0) return output;
  std::size_t i = 0;
  // Each byte becomes one unit of equal value, with no decoding. Without the unsigned cast, byte
  // 0xE9 would sign-extend to 0xFFE9 where char is signed.
  for (; i + 1 < capacity && i < length; ++i) output[i] = static_cast<unsigned char>(text[i]);
  output[i] = 0;
  return output;
}

bool XQStringsEqual(const char* a, const char* b) {
  // Null equals nothing here, not even another null.
  return a && b && std::strcmp(a, b) == 0;
}

bool XQStringsEqualNoCase(const char* a, const char* b) {
  if (!a || !b) return false;
  // Unsigned bytes keep the table index within 0 to 255; a signed char of 0x80 or above would
  // index negatively.
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    if (XQCaseFoldTable[*x] != XQCaseFoldTable[*y]) return false;
    if (!*x) return true;
  }
}

int XQStrCmpNoCase(const char* str1, const char* str2) {
  XQ_ASSERT(str1);
  XQ_ASSERT(str2);
  if (!str1 || !str2) return str1 ? 1 : (str2 ? -1 : 0);
  const auto* x = reinterpret_cast<const unsigned char*>(str1);
  const auto* y = reinterpret_cast<const unsigned char*>(str2);
  for (;; ++x, ++y) {
    // The end is tested before folding, so a prefix yields the other string's raw next byte: "ab"
    // against "abC" gives -67. Two strings ending together give 0.
    if (!*x || !*y) return *x ? *x : -static_cast<int>(*y);
    const int difference = XQCaseFoldTable[*x] - XQCaseFoldTable[*y];
    if (difference) return difference;
  }
}

int XQWideStrCmp(const char16_t* str1, const char16_t* str2) {
  XQ_ASSERT(str1);
  XQ_ASSERT(str2);
  if (!str1 || !str2) return str1 ? 1 : (str2 ? -1 : 0);
  for (;; ++str1, ++str2) {
    if (!*str1 || !*str2) return *str1 ? *str1 : -static_cast<int>(*str2);
    // Units compare by raw value without case folding: "a" against "B" gives 97 - 66 = 31.
    const int difference = static_cast<int>(*str1) - static_cast<int>(*str2);
    if (difference) return difference;
  }
}

const char* XQStrStrNoCase(const char* text, const char* part) {
  if (!text || !part) return nullptr;
  if (!*part) return text;
  for (; *text; ++text) {
    std::size_t i = 0;
    while (part[i] && text[i] && XQLowerAscii(text[i]) == XQLowerAscii(part[i])) ++i;
    if (!part[i]) return text;
    // The text ran out during a match, so later starts have even fewer characters left than `part`
    // needs.
    if (!text[i]) return nullptr;
  }
  return nullptr;
}

void XQFreeString(char*& text) {
  // The text must come from new[], as XQStrDup's does. Clearing the caller's pointer makes a
  // repeated call do nothing.
  delete[] text;
  text = nullptr;
}
