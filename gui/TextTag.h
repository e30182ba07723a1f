#pragma once
// The markup of GUI text: tokens, and the colour and link tags.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "gui/GuiColour.h"

namespace Gui {

/// One tag of marked-up text: "<C r=255 g=0 b=0>" a colour, "<L target=x>"
/// a link, "</...>" the end of the innermost open tag.
struct TextTag {
  enum Type : std::uint32_t { NONE = 0, LINK = 1, COLOUR = 2, END = 4 };

  Type type = NONE;
  /// The values of the name=value pairs, in order (names are ignored).
  std::vector<std::u16string_view> values;

  /// The colour of a colour tag: each value a decimal integer (saturated to
  /// 32 bits, 0 when it does not scan) modulo 256; alpha 255.
  GuiColour GetColour() const;
};

/// What a token of marked-up text is.
enum class TextToken { END, WORD, LINE_BREAK, TAG };

/// Reads the token at `position` of `text` into `token` and moves past it:
/// a word runs up to and including the next blank, or up to (not
/// including) a '<', a line break or the end; each carriage return and each
/// line feed is a line break of its own; a tag runs from a '<' up to and
/// including the next '>' (the rest of the text when there is none).
TextToken ReadTextToken(std::u16string_view text, std::size_t& position, std::u16string_view& token);

/// The tag a tag token is: the first character after '<' makes it a colour
/// (C, c), a link (L, l) or an end tag ('/'). Valid: a closed tag; a link
/// with exactly one value; a colour with exactly three; an end tag. Values
/// are written as name=value pairs separated by single blanks.
bool ParseTextTag(std::u16string_view token, TextTag& tag);

}  // namespace Gui
