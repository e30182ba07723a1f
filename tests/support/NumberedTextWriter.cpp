/*
 * Serialises UTF-16 text to bytes, low byte first, so the mark 0xFEFF lands as FF FE and u"1" as
 * 31 00.
 */
#include "tests/support/NumberedTextWriter.h"

std::vector<unsigned char> NumberedTextFile(std::u16string_view body, bool withMark) {
  std::vector<unsigned char> bytes;
  bytes.reserve(2 * (body.size() + 1));
  auto put = [&bytes](char16_t unit) {
    bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
    bytes.push_back(static_cast<unsigned char>(unit >> 8));
  };
  if (withMark) put(0xFEFF);
  for (char16_t unit : body) put(unit);
  return bytes;
}
