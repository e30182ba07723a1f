#pragma once
// One laid-out segment of GUI text.

#include <cstdint>
#include <string>

#include "gui/GlyphList.h"

namespace Gui {

/// A run of words on one line with one colour and at most one link: its
/// text, its place in the line, and its glyph quads and their shadow.
struct TextObject {
  GlyphList glyphs;
  GlyphList shadow;
  std::u16string text;
  /// Empty when the segment is not a link.
  std::u16string linkTarget;
  std::int32_t x = 0;
  std::int32_t line = 0;
  /// -1 when the segment is not a link.
  std::int32_t linkId = -1;
  /// Whether a colour tag gave the segment its colour.
  bool hasMarkupColour = false;
  GuiColour markupColour;

  /// Empty, at the start of a line, not a link, plain.
  void Reset(std::int32_t lineIndex, std::int32_t xOffset) {
    text.clear();
    linkTarget.clear();
    x = xOffset;
    line = lineIndex;
    linkId = -1;
    hasMarkupColour = false;
    glyphs.UnlockColour();
  }
};

}  // namespace Gui
