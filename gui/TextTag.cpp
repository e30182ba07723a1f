/*
 * Splits marked-up GUI text into words, line breaks and tags, and turns a tag token into a type
 * with values. ReadTextToken moves the caller's position on by at least one character until the
 * text ends; its TAG tokens are what ParseTextTag takes, and GetColour then reads the numbers of a
 * colour tag. Tokens and tag values are views into the caller's text, so that text must outlive
 * them.
 */
#include "gui/TextTag.h"

#include <limits>

namespace Gui {

namespace {

bool IsLineBreak(char16_t c) {
  return c == u'\r' || c == u'\n';
}

// A decimal integer, saturated to 32 bits; 0 when it does not scan.
std::int32_t ScanDecimal(std::u16string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i] - u'0');
    // Clamping to 2147483648 after each digit keeps the 64-bit value from overflowing however long
    // the number is, and still lets -2147483648 through; a positive value loses the extra one
    // below.
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
      value = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    }
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

// Keeps the low byte: 256 gives 0, 300 gives 44 and -1 gives 255.
std::uint8_t Modulo256(std::int32_t value) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFu);
}

}  // namespace

GuiColour TextTag::GetColour() const {
  GuiColour colour;
  if (values.size() > 0) colour.red = Modulo256(ScanDecimal(values[0]));
  if (values.size() > 1) colour.green = Modulo256(ScanDecimal(values[1]));
  if (values.size() > 2) colour.blue = Modulo256(ScanDecimal(values[2]));
  colour.alpha = 255;
  return colour;
}

TextToken ReadTextToken(std::u16string_view text, std::size_t& position, std::u16string_view& token) {
  if (position >= text.size()) {
    token = {};
    return TextToken::END;
  }
  const std::size_t start = position;
  const char16_t first = text[start];
  if (IsLineBreak(first)) {
    token = text.substr(start, 1);
    position = start + 1;
    return TextToken::LINE_BREAK;
  }
  if (first == u'<') {
    // Without a '>' the tag takes the remaining text, line breaks included; ParseTextTag then
    // refuses it because it does not end in '>'.
    const std::size_t close = text.find(u'>', start);
    position = close == std::u16string_view::npos ? text.size() : close + 1;
    token = text.substr(start, position - start);
    return TextToken::TAG;
  }
  std::size_t end = start;
  while (end < text.size()) {
    const char16_t c = text[end];
    // The blank stays with the word before it: "Go now" gives "Go " and "now". A blank on its own
    // is a word too.
    if (c == u' ') {
      ++end;
      break;
    }
    if (c == u'<' || IsLineBreak(c)) break;
    ++end;
  }
  position = end;
  token = text.substr(start, end - start);
  return TextToken::WORD;
}

bool ParseTextTag(std::u16string_view token, TextTag& tag) {
  tag.type = TextTag::NONE;
  tag.values.clear();
  if (token.size() < 2 || token.front() != u'<' || token.back() != u'>') return false;
  const std::u16string_view inside = token.substr(1, token.size() - 2);
  if (inside.empty()) return false;
  switch (inside.front()) {
    case u'C':
    case u'c':
      tag.type = TextTag::COLOUR;
      break;
    case u'L':
    case u'l':
      tag.type = TextTag::LINK;
      break;
    case u'/':
      // An end tag is valid whatever follows the slash, and carries no values.
      tag.type = TextTag::END;
      return true;
    default:
      return false;
  }
  // The pairs follow the tag's word, each after a single blank.
  std::size_t at = inside.find(u' ');
  while (at != std::u16string_view::npos) {
    const std::size_t start = at + 1;
    const std::size_t next = inside.find(u' ', start);
    const std::u16string_view pair =
        inside.substr(start, next == std::u16string_view::npos ? std::u16string_view::npos : next - start);
    const std::size_t equals = pair.find(u'=');
    // A pair without '=' is dropped, as is the empty one between two blanks, so a value cannot
    // hold a blank. Only the first '=' splits: "a=b=c" gives "b=c".
    if (equals != std::u16string_view::npos) tag.values.push_back(pair.substr(equals + 1));
    at = next;
  }
  const std::size_t wanted = tag.type == TextTag::LINK ? 1u : 3u;
  if (tag.values.size() != wanted) {
    tag.type = TextTag::NONE;
    tag.values.clear();
    return false;
  }
  return true;
}

}  // namespace Gui
