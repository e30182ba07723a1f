#include "gui/GlyphList.h"

#include <algorithm>

#include "gui/GuiFont.h"
#include "gui/SingleTexture.h"

namespace Gui {

void GlyphList::Build(const TextParameters& parameters, const GuiFont& font, bool /*highlight*/,
                      std::u16string_view text) {
  m_glyphs.clear();
  m_width = 0.0f;
  m_height = 0.0f;
  m_scaledMarginX = 0.0f;
  m_scaledMarginY = 0.0f;
  if (font.GetLineHeight() <= 0) return;
  const float scale = parameters.size / static_cast<float>(font.GetLineHeight());
  m_scaledMarginX = font.GetMarginX() * scale;
  m_scaledMarginY = font.GetMarginY() * scale;
  float kerningBefore = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const GuiFontChar* glyph = font.FindGlyph(text[i]);
    if (!glyph || glyph->page < 0) continue;
    const SingleTexture* page = font.GetPage(static_cast<std::uint32_t>(glyph->page));
    if (!page) continue;
    GuiCharacter quad;
    quad.texture = page->GetTexture();
    quad.leftU = glyph->leftU;
    quad.topV = glyph->topV;
    quad.rightU = glyph->rightU;
    quad.bottomV = glyph->bottomV;
    quad.width = scale * static_cast<float>(glyph->width);
    quad.height = scale * static_cast<float>(glyph->height);
    quad.kerning = parameters.kerning ? font.GetKerning(i, text) : 0.0f;
    if (!m_glyphs.empty()) m_width += static_cast<float>(parameters.spacing) + kerningBefore;
    quad.offsetX = m_width;
    m_width += quad.width - 2.0f * m_scaledMarginX;
    m_height = std::max(m_height, quad.height - 2.0f * m_scaledMarginY);
    kerningBefore = quad.kerning;
    m_glyphs.push_back(quad);
  }
}

}  // namespace Gui
