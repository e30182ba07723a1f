#pragma once
// The layout and drawing of GUI text.

#include "gui/GuiArray.h"

namespace Gui {

/// Lays a wide text out into segments and draws them. The markup reader
/// works in three character buffers shared by every text render (empty at
/// start, freed at exit). Main thread only.
class TextRender {
 public:
  /// The markup reader's buffers: the token read, the tag's text and the
  /// tag's value.
  static GuiArray<char16_t>& MarkupToken();
  static GuiArray<char16_t>& MarkupTag();
  static GuiArray<char16_t>& MarkupValue();
};

}  // namespace Gui
