/*
 * Lays text out in one line as textured quads and draws them. Build picks the glyphs and stores
 * sizes and offsets relative to the list's position, the setters store a value and mark geometry
 * or colours dirty, and Draw recomputes what is marked before it draws the quads. The quads are
 * kept from one build to the next, so m_glyphCount, not the size of m_glyphs, tells how many are
 * in use.
 */
#include "gui/GlyphList.h"

#include <algorithm>

#include "gui/CoordSystem.h"
#include "gui/GuiFont.h"
#include "gui/Layer.h"
#include "gui/SingleTexture.h"

namespace Gui {

void GlyphList::Build(const TextParameters& parameters, const GuiFont& font, bool highlight,
                      std::u16string_view text) {
  m_glyphCount = 0;
  m_width = 0.0f;
  m_height = 0.0f;
  m_marginX = font.GetMarginX();
  m_marginY = font.GetMarginY();
  m_scaledMarginX = 0.0f;
  m_scaledMarginY = 0.0f;
  m_spacing = parameters.spacing;
  m_pCoordinates = font.GetCoordSystem();
  m_bGeometryDirty = true;
  m_bColourDirty = true;
  // The line height is the divisor below. The reset comes first, so such a font leaves an empty
  // list rather than the previous text.
  if (font.GetLineHeight() <= 0) return;
  // Size 24 with a line height of 32 gives 0.75, so a glyph 20 wide becomes a quad 15 wide.
  const float scale = parameters.size / static_cast<float>(font.GetLineHeight());
  m_scaledMarginX = m_marginX * scale;
  m_scaledMarginY = m_marginY * scale;
  float kerningBefore = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const GuiFontChar* glyph = font.FindGlyph(text[i]);
    // A character without a glyph or page takes no quad and no width, so i and m_glyphCount can
    // drift apart; kerning is asked for by i, the place in the text.
    if (!glyph) continue;
    const SingleTexture* page = font.GetPage(glyph->page);
    if (!page) continue;
    if (highlight) {
      // A page without a highlighted version keeps its normal texture.
      if (const SingleTexture* lit = font.GetHighlightPage(glyph->page)) page = lit;
    }
    if (m_glyphCount == m_glyphs.size()) m_glyphs.push_back(std::make_unique<GuiCharacter>());
    GuiCharacter& quad = *m_glyphs[m_glyphCount];
    quad.SetTexture(page->GetTexture());
    quad.SetVisible(true);
    // These keep the full glyph's coordinates. Clipping overwrites the ones set by SetUVs and
    // needs the originals to start from each time.
    quad.leftU = glyph->leftU;
    quad.topV = glyph->topV;
    quad.rightU = glyph->rightU;
    quad.bottomV = glyph->bottomV;
    quad.SetUVs(glyph->leftU, glyph->topV, glyph->rightU, glyph->bottomV);
    quad.width = scale * static_cast<float>(glyph->width);
    quad.height = scale * static_cast<float>(glyph->height);
    quad.kerning = parameters.kerning ? font.GetKerning(i, text) : 0.0f;
    // Spacing and the previous glyph's kerning go between two quads, so neither comes before the
    // first or after the last. With widths 10 and 8, scaled margin 1, spacing 2 and kerning -1,
    // the first quad is at 0 and adds 8, the second is at 9 and adds 6, and the line is 15 wide.
    if (m_glyphCount > 0) m_width += static_cast<float>(parameters.spacing) + kerningBefore;
    quad.offsetX = m_width;
    // The margin lies on both sides of the glyph inside its quad and does not count towards the
    // text's width, so neighbouring quads overlap there.
    m_width += quad.width - 2.0f * m_scaledMarginX;
    m_height = std::max(m_height, quad.height - 2.0f * m_scaledMarginY);
    kerningBefore = quad.kerning;
    ++m_glyphCount;
  }
}

// Copies the quads themselves, so the two lists share none, and leaves spare quads of this list in
// place. Colour, alphas and the colour lock stay this list's own; the dirty flag makes the next
// Draw apply them to the copied quads.
void GlyphList::CopyFrom(const GlyphList& other) {
  while (m_glyphs.size() < other.m_glyphCount) m_glyphs.push_back(std::make_unique<GuiCharacter>());
  for (std::uint32_t i = 0; i < other.m_glyphCount; ++i) *m_glyphs[i] = *other.m_glyphs[i];
  m_glyphCount = other.m_glyphCount;
  m_spacing = other.m_spacing;
  m_x = other.m_x;
  m_y = other.m_y;
  m_scale = other.m_scale;
  m_width = other.m_width;
  m_height = other.m_height;
  m_marginX = other.m_marginX;
  m_marginY = other.m_marginY;
  m_scaledMarginX = other.m_scaledMarginX;
  m_scaledMarginY = other.m_scaledMarginY;
  m_pCoordinates = other.m_pCoordinates;
  m_bGeometryDirty = true;
  m_bColourDirty = true;
}

void GlyphList::SetPosition(float x, float y) {
  if (x == m_x && y == m_y) return;
  m_x = x;
  m_y = y;
  m_bGeometryDirty = true;
}

void GlyphList::SetScale(float scale) {
  if (scale == m_scale) return;
  m_scale = scale;
  m_bGeometryDirty = true;
}

void GlyphList::SetColour(const GuiColour& colour) {
  // While the colour is locked a new one is dropped, not kept for later.
  if (m_bColourLocked || colour == m_colour) return;
  m_colour = colour;
  m_bColourDirty = true;
}

void GlyphList::SetAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  m_bColourDirty = true;
}

void GlyphList::SetEdgeAlphas(float top, float bottom) {
  if (top == m_topAlpha && bottom == m_bottomAlpha) return;
  m_topAlpha = top;
  m_bottomAlpha = bottom;
  m_bColourDirty = true;
}

// Points on the edges count as inside.
bool GlyphList::Contains(float x, float y) const {
  return x >= m_x && x <= m_x + m_width && y >= m_y && y <= m_y + m_height;
}

void GlyphList::UpdatePositions(const ClipBox* clip, bool renderTarget) {
  Vector2 factor{1.0f, 1.0f};
  if (m_pCoordinates) {
    // The coordinate system's own scale applies only on a normal draw where the current layer
    // scales both position and size; otherwise the reference-to-screen factor does. Without a
    // coordinate system the factor stays 1.
    factor = !renderTarget && Layer::GetCurrentScalePos() && Layer::GetCurrentScaleSize()
                 ? m_pCoordinates->GetScale()
                 : m_pCoordinates->GetReferenceToScreen();
  }
  // Starting one margin early puts the visible edge of the first glyph, not the edge of its quad,
  // at m_x and m_y.
  const float startX = m_x - m_scaledMarginX;
  const float startY = m_y - m_scaledMarginY;
  const float centreX = startX + m_width / 2.0f;
  const float centreY = startY + m_height / 2.0f;
  for (std::uint32_t k = 0; k < m_glyphCount; ++k) {
    GuiCharacter& quad = *m_glyphs[k];
    float left = startX + quad.offsetX;
    float top = startY;
    float width = quad.width;
    float height = quad.height;
    if (m_scale != 1.0f) {
      // Scales about the centre: with centreX 50 and scale 2, a left edge at 40 moves to 30.
      left = centreX + (left - centreX) * m_scale;
      top = centreY + (top - centreY) * m_scale;
      width *= m_scale;
      height *= m_scale;
    }
    float topV = quad.topV;
    float bottomV = quad.bottomV;
    bool visible = true;
    if (clip) {
      const float bottom = top + height;
      // Only top and bottom are clipped. The box is compared before the screen factor is applied,
      // so it is in the same units as m_y.
      if (bottom < clip->top || top > clip->bottom) {
        visible = false;
        height = 0.0f;
      } else if (height > 0.0f) {
        // The visible part, with v at each cut edge interpolated.
        const float from = std::max(top, clip->top);
        const float to = std::min(bottom, clip->bottom);
        const float range = quad.bottomV - quad.topV;
        // For a quad at 10 with height 20 and v from 0 to 1, clipped to 15 and 25, v runs from
        // 0.25 to 0.75 and the height becomes 10. Both lines divide by the full height, so top and
        // height may change only afterwards.
        topV = quad.topV + range * (from - top) / height;
        bottomV = quad.topV + range * (to - top) / height;
        top = from;
        height = to - from;
      }
    }
    quad.SetVisible(visible);
    const float right = left + width;
    const float lower = top + height;
    quad.SetPosition(RenderBuffer::TOP_LEFT, QyVector3(left * factor.x, top * factor.y, 0.0f));
    quad.SetPosition(RenderBuffer::TOP_RIGHT, QyVector3(right * factor.x, top * factor.y, 0.0f));
    quad.SetPosition(RenderBuffer::BOTTOM_LEFT, QyVector3(left * factor.x, lower * factor.y, 0.0f));
    quad.SetPosition(RenderBuffer::BOTTOM_RIGHT, QyVector3(right * factor.x, lower * factor.y, 0.0f));
    quad.SetUVs(quad.leftU, topV, quad.rightU, bottomV);
  }
}

void GlyphList::UpdateColours() {
  // The alphas multiply: an edge alpha of 0.5 with a list alpha of 0.5 gives 0.25. Every quad gets
  // the same pair, so a fade runs from top to bottom across the whole line.
  const std::uint32_t top = RenderBuffer::PackColour(m_colour, m_topAlpha * m_alpha);
  const std::uint32_t bottom = RenderBuffer::PackColour(m_colour, m_bottomAlpha * m_alpha);
  for (std::uint32_t k = 0; k < m_glyphCount; ++k) m_glyphs[k]->SetColours(top, bottom);
}

void GlyphList::Draw(const ClipBox* clip) {
  const bool renderTarget = Layer::IsDrawingToRenderTarget();
  // The position factor depends on the target, so positions computed for the other one cannot be
  // reused.
  if (renderTarget != m_bRenderTarget) {
    m_bRenderTarget = renderTarget;
    m_bGeometryDirty = true;
    m_bColourDirty = true;
  }
  // The clip box can change between draws without any setter being called, so a clipped draw
  // recomputes positions even when nothing is marked.
  if (m_bGeometryDirty || clip) UpdatePositions(clip, renderTarget);
  if (m_bColourDirty) UpdateColours();
  m_bGeometryDirty = false;
  m_bColourDirty = false;
  for (std::uint32_t k = 0; k < m_glyphCount; ++k) m_glyphs[k]->Draw();
}

}  // namespace Gui
