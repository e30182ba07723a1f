#pragma once
// Fonts built in code for text layout tests.

#include <cstdint>
#include <memory>
#include <string_view>

#include "gui/GuiFont.h"

namespace Gui {
class SingleTexture;
}  // namespace Gui

/// A one-page font with a glyph for each character of `codes`, in the order
/// given: glyph i is `width` x `height` pixels (margin included) and its
/// texture rectangle is column i of ten on the page, the row of `height`
/// sixty-fourths from the top. `margin` is the glyph margin in pixels, both
/// ways. The page is not owned.
std::unique_ptr<Gui::GuiFont> BuildGuiFont(std::u16string_view codes, Gui::SingleTexture* page,
                                           std::int32_t width = 10, std::int32_t height = 20,
                                           float margin = 0.0f);
