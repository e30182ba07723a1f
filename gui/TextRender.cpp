/*
 * Lays a tagged text out into segments and draws them as glyph quads. Setters store a value and
 * raise change bits; Refresh answers the text, size and font bits with a new layout, and Render
 * answers the others by placing, colouring and fading the existing segments. Layout raises the
 * LAYOUT bit, which makes Render redo all of that for the rebuilt glyphs. So the order is setters,
 * Refresh, then Render: a Render without Refresh still draws the old layout.
 */
#include "gui/TextRender.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/CoordSystem.h"
#include "gui/DataManager.h"
#include "gui/Gui.h"
#include "gui/GuiFont.h"
#include "gui/LayoutTaggedText.h"

namespace Gui {

namespace {

constexpr GuiColour kShadowColour{0, 0, 0, 255};

}  // namespace

TextRender::TextRender(Gui* gui) : m_pGui(gui) {}

TextRender::~TextRender() = default;

void TextRender::SetText(std::u16string_view text) {
  if (text == m_text) return;
  m_text.assign(text);
  m_changes |= TEXT;
}

void TextRender::SetFont(GuiFont* font) {
  if (font == m_pFont) return;
  m_pFont = font;
  m_changes |= FONT;
}

void TextRender::SetPosition(float x, float y) {
  if (x == m_x && y == m_y) return;
  m_x = x;
  m_y = y;
  m_changes |= POSITION;
}

void TextRender::SetBounds(float height, float width) {
  if (height == m_boxHeight && width == m_boxWidth) return;
  m_boxHeight = height;
  m_boxWidth = width;
  m_changes |= SIZE;
}

void TextRender::SetTextSize(float size) {
  if (size == m_textSize) return;
  m_textSize = size;
  m_parameters.size = size;
  // Both display sizes jump along, so a new text size shows at once instead of gliding. An
  // unchanged size returns earlier and leaves a running size offset alone.
  m_targetDisplaySize = size;
  m_currentDisplaySize = size;
  m_changes |= SIZE;
}

// Raises no change bit: Render compares the two display sizes itself and scales the glyphs, with
// no new layout.
void TextRender::SetSizeOffset(float offset) {
  m_targetDisplaySize = m_textSize + offset;
}

void TextRender::SetCentering(bool horizontal, bool vertical) {
  if (horizontal == m_bCentreHorizontally && vertical == m_bCentreVertically) return;
  m_bCentreHorizontally = horizontal;
  m_bCentreVertically = vertical;
  m_changes |= POSITION;
}

void TextRender::SetColour(const GuiColour& colour) {
  if (colour == m_colour) return;
  m_colour = colour;
  m_changes |= COLOUR;
}

void TextRender::SetLinkColour(const GuiColour& colour) {
  if (colour == m_linkColour) return;
  m_linkColour = colour;
  m_changes |= COLOUR;
}

void TextRender::SetAlpha(float alpha) {
  if (alpha == m_alpha) return;
  m_alpha = alpha;
  m_changes |= ALPHA;
}

void TextRender::SetShadowOffset(float x, float y) {
  if (x == m_shadowX && y == m_shadowY) return;
  m_shadowX = x;
  m_shadowY = y;
  // The shadow glyphs are copied during layout, so a shadow that is switched on needs a new
  // layout, not just a new position.
  m_changes |= TEXT;
}

void TextRender::SetFadeDistance(float distance) {
  if (distance == m_fadeDistance) return;
  m_fadeDistance = distance;
  m_changes |= COLOUR;
}

void TextRender::SetHighlight(bool highlight) {
  if (highlight == m_bHighlight) return;
  m_bHighlight = highlight;
  m_changes |= TEXT;
}

void TextRender::SetLineSpacing(float spacing) {
  if (spacing == m_lineSpacing) return;
  m_lineSpacing = spacing;
  m_changes |= SIZE;
}

// Takes over only kerning and spacing; the size stays under the control of SetTextSize.
void TextRender::SetTextParameters(const TextParameters& parameters) {
  m_parameters.kerning = parameters.kerning;
  m_parameters.spacing = parameters.spacing;
  m_changes |= SIZE;
}

void TextRender::Refresh() {
  if (!m_pFont && m_pGui) {
    if (GuiFont* font = m_pGui->GetDataManager().GetDefaultFont()) SetFont(font);
  }
  const bool coordinates = m_pGui && m_pGui->GetCoordSystem().HasChanged();
  if ((m_changes & (TEXT | SIZE | FONT)) != 0 || coordinates) Layout();
}

void TextRender::Layout() {
  // The bits are cleared before the early return, so a text without a usable font is not laid out
  // again on each Refresh. A later SetFont raises FONT and starts it anew.
  m_changes = (m_changes & ~(TEXT | SIZE | FONT)) | LAYOUT;
  m_totalWidth = 0.0f;
  m_totalHeight = 0.0f;
  m_segmentCount = 0;
  m_lastLineIndex = 0;
  m_bHasLinks = false;
  // No font, or one without line height, lays nothing out.
  if (!m_pFont || m_pFont->GetLineHeight() <= 0) return;
  m_parameters.size = m_textSize;
  const TaggedTextLayout layout =
      LayoutTaggedText(m_segments, m_text, *m_pFont, m_parameters, QyFloatToInt(m_boxWidth));
  m_segmentCount = layout.count;
  m_bHasLinks = layout.hasLinks;
  const bool shadow = m_shadowX != 0.0f || m_shadowY != 0.0f;
  for (std::uint32_t i = 0; i < m_segmentCount; ++i) {
    TextObject& segment = *m_segments[i];
    segment.glyphs.Build(m_parameters, *m_pFont, m_bHighlight, segment.text);
    // Adds up the segments of all lines, so for a wrapped text this is not the width of the widest
    // line.
    m_totalWidth += static_cast<float>(QyFloatToInt(segment.glyphs.GetWidth()));
    if (shadow) segment.shadow.CopyFrom(segment.glyphs);
    if (segment.line > m_lastLineIndex) m_lastLineIndex = segment.line;
  }
  if (m_segmentCount > 0) {
    // Lines count from 0: a last index of 1 at size 20 and spacing 1 gives 2 * (20 + 1) = 42.
    m_totalHeight = static_cast<float>(m_lastLineIndex + 1) * (m_textSize + m_lineSpacing);
  }
}

// With top 100, bottom 200 and fade 10, v = 105 gives 5 / 10 = 0.5 and v = 195 gives 1 - (195 -
// 190) / 10 = 0.5. In a box too low for both ramps, the upper one wins where they overlap.
float TextRender::FadeAlpha(float v, float top, float bottom, float fade) {
  if (!(fade > 0.0f)) return 1.0f;
  if (v < top || v > bottom) return 0.0f;
  if (v < top + fade) return (v - top) / fade;
  if (v > bottom - fade) return 1.0f - (v - (bottom - fade)) / fade;
  return 1.0f;
}

const GuiColour& TextRender::ColourOf(const TextObject& segment) const {
  // The test for linkId >= 0 matters: with nothing hovered m_hoverLink is -1, which would
  // otherwise match every plain segment.
  if (segment.linkId >= 0 && segment.linkId == m_hoverLink) return m_hoverColour;
  return segment.linkId >= 0 ? m_linkColour : m_colour;
}

void TextRender::Render(float scroll) {
  // Returns before the bits are cleared, so changes made while the text is empty wait for the next
  // text.
  if (m_text.empty()) return;
  const float frameTime = m_pGui ? m_pGui->GetLastFrameTime() : 0.0f;
  if (m_currentDisplaySize != m_targetDisplaySize) {
    const float step = kSizeSpeed * frameTime;
    if (m_currentDisplaySize < m_targetDisplaySize) {
      // The clamp lands exactly on the target, so the inequality above ends the movement instead
      // of swinging around it.
      m_currentDisplaySize = std::min(m_currentDisplaySize + step, m_targetDisplaySize);
    } else {
      m_currentDisplaySize = std::max(m_currentDisplaySize - step, m_targetDisplaySize);
    }
  }
  const float displayScale = m_textSize != 0.0f ? m_currentDisplaySize / m_textSize : 1.0f;
  if (scroll != m_scroll) {
    m_scroll = scroll;
    m_changes |= SCROLL;
  }
  // A text taller than its box gives a negative offset and sticks out equally above and below.
  const float verticalOffset = m_bCentreVertically ? (m_boxHeight - m_totalHeight) / 2.0f : 0.0f;
  const bool shadow = m_shadowX != 0.0f || m_shadowY != 0.0f;
  const bool place = (m_changes & (POSITION | LAYOUT | SCROLL)) != 0;
  // Fading depends on a segment's height in the box, so a moved or scrolled text needs its edge
  // alphas worked out again.
  const bool colour = (m_changes & (COLOUR | LAYOUT)) != 0 || (place && m_fadeDistance > 0.0f);
  const bool alpha = (m_changes & (ALPHA | LAYOUT)) != 0;
  const bool drawing = m_pGui && m_pGui->IsDrawing();
  const ClipBox box{m_x, m_y, m_x + m_boxWidth, m_y + m_boxHeight};
  for (std::uint32_t i = 0; i < m_segmentCount; ++i) {
    TextObject& segment = *m_segments[i];
    if (place) {
      float x = m_x + static_cast<float>(segment.x);
      if (m_bCentreHorizontally) x += (m_boxWidth - segment.glyphs.GetWidth()) / 2.0f;
      const float y =
          m_y + (m_textSize + m_lineSpacing) * static_cast<float>(segment.line) + verticalOffset - m_scroll;
      segment.glyphs.SetPosition(x, y);
      segment.shadow.SetPosition(x + m_shadowX, y + m_shadowY);
      segment.shadow.SetColour(kShadowColour);
    }
    if (colour) {
      // A markup colour wins over the text, link and hover colours.
      if (segment.hasMarkupColour) {
        segment.glyphs.LockColour(segment.markupColour);
      } else {
        segment.glyphs.SetColour(ColourOf(segment));
      }
      const float y = segment.glyphs.GetY();
      const float top = FadeAlpha(y, m_y, m_y + m_boxHeight, m_fadeDistance);
      // The upper and lower vertex rows get their own alpha, so a line crossing the box's edge
      // fades along its height.
      const float bottom = FadeAlpha(y + segment.glyphs.GetHeight(), m_y, m_y + m_boxHeight, m_fadeDistance);
      segment.glyphs.SetEdgeAlphas(top, bottom);
      segment.shadow.SetEdgeAlphas(top, bottom);
    }
    if (alpha) {
      segment.glyphs.SetAlpha(m_alpha);
      segment.shadow.SetAlpha(m_alpha);
    }
    if (shadow) segment.shadow.SetScale(displayScale);
    segment.glyphs.SetScale(displayScale);
    // Only the draw calls are skipped while the GUI is not drawing; position, colour and alpha are
    // still brought up to date, since the bits are cleared below.
    if (drawing) {
      if (shadow) segment.shadow.Draw(m_bClip ? &box : nullptr);
      segment.glyphs.Draw(m_bClip ? &box : nullptr);
    }
  }
  // TEXT, SIZE and FONT stay set, as only a layout may answer them.
  m_changes &= ~(POSITION | COLOUR | ALPHA | SCROLL | LAYOUT);
}

// Uses the positions set by the last Render, so a fresh layout must be rendered once before it can
// be hit.
const TextObject* TextRender::FindSegmentAt(float x, float y) const {
  for (std::uint32_t i = 0; i < m_segmentCount; ++i) {
    if (m_segments[i]->glyphs.Contains(x, y)) return m_segments[i].get();
  }
  return nullptr;
}

void TextRender::SetLinkHover(std::int32_t linkId, const GuiColour& colour) {
  m_hoverLink = linkId;
  m_hoverColour = colour;
  m_changes |= COLOUR;
}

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
