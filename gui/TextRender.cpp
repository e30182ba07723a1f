#include "gui/TextRender.h"

namespace Gui {

GuiArray<char16_t>& TextRender::MarkupToken() {
  static GuiArray<char16_t> buffer;
  return buffer;
}

GuiArray<char16_t>& TextRender::MarkupTag() {
  static GuiArray<char16_t> buffer;
  return buffer;
}

GuiArray<char16_t>& TextRender::MarkupValue() {
  static GuiArray<char16_t> buffer;
  return buffer;
}

}  // namespace Gui
