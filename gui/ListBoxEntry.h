#pragma once
// One row of a list box.

#include <cstdint>

#include "gui/GString.h"
#include "gui/TextRender.h"

namespace Gui {

/// A list box row: its display text's render, the value its click sends,
/// and where the last update laid it out (lines above it among the shown
/// rows, and its height in pixels). Owned by its list box.
class ListBoxEntry {
 public:
  explicit ListBoxEntry(Gui* gui) : render(gui) {}

  TextRender render;
  GString<char16_t> value;
  std::int32_t lineOffset = 0;
  std::int32_t pixelHeight = 0;
};

}  // namespace Gui
