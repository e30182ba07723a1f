#pragma once
// Lays marked-up text out into segments.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "gui/GlyphList.h"
#include "gui/TextObject.h"

namespace Gui {

class GuiFont;

/// What a layout found.
struct TaggedTextLayout {
  /// Segments used, from the front of the store.
  std::uint32_t count = 0;
  bool hasLinks = false;
};

/// Lays `text` out for a box `boxWidth` wide (0: no wrapping) into the
/// segments of `segments` (reused; the store only grows). Valid tags end
/// the segment and start one on the same line: a link tag gives the next
/// link id (1, 2, ...), a colour tag its colour, an end tag a plain one.
/// Words are measured with the font in whole pixels; a line break, or a
/// word that would pass the box's width, starts a new line (continuing an
/// open link); a lone blank that would start a line is dropped. A store of
/// exactly two segments whose first is empty keeps only the second, moved
/// up a line.
TaggedTextLayout LayoutTaggedText(std::vector<std::unique_ptr<TextObject>>& segments,
                                  std::u16string_view text, const GuiFont& font,
                                  const TextParameters& parameters, std::int32_t boxWidth);

}  // namespace Gui
