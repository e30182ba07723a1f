#pragma once
// The layout and drawing of GUI text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/GlyphList.h"
#include "gui/GuiArray.h"
#include "gui/GuiColour.h"
#include "gui/TextObject.h"

namespace Gui {

class Gui;
class GuiFont;

/// A wide text in a box: laid out into segments (runs of words on one
/// line with one colour and at most one link, read from colour and link
/// tags) and drawn as glyph quads, with optional centring, drop shadow,
/// fading at the box's edges, a display size that moves smoothly towards
/// its target, and clipping. Setters mark what changed and do nothing for
/// an unchanged value. Main thread only.
class TextRender {
 public:
  /// Change bits.
  enum : std::uint32_t {
    TEXT = 0x1,
    POSITION = 0x2,
    SIZE = 0x4,
    COLOUR = 0x8,
    FONT = 0x10,
    ALPHA = 0x20,
    SCROLL = 0x40,
    LAYOUT = 0x80,
  };
  /// The library's text colours: plain text opaque black, links opaque red.
  static constexpr GuiColour kTextColour{0, 0, 0, 255};
  static constexpr GuiColour kLinkColour{255, 0, 0, 255};
  /// Display size change per second.
  static constexpr float kSizeSpeed = 150.0f;

  explicit TextRender(Gui* gui);
  virtual ~TextRender();
  TextRender(const TextRender&) = delete;
  TextRender& operator=(const TextRender&) = delete;

  void SetText(std::u16string_view text);
  const std::u16string& GetText() const { return m_text; }
  void SetFont(GuiFont* font);
  GuiFont* GetFont() const { return m_pFont; }
  void SetPosition(float x, float y);
  /// Box height and width; width 0 means no wrapping.
  void SetBounds(float height, float width);
  /// Also sets the target and current display size.
  void SetTextSize(float size);
  /// Target display size = text size + offset.
  void SetSizeOffset(float offset);
  void SetCentering(bool horizontal, bool vertical);
  void SetColour(const GuiColour& colour);
  void SetLinkColour(const GuiColour& colour);
  void SetAlpha(float alpha);
  void SetShadowOffset(float x, float y);
  void SetFadeDistance(float distance);
  void SetHighlight(bool highlight);
  void SetClip(bool clip) { m_bClip = clip; }
  void SetLineSpacing(float spacing);
  void SetTextParameters(const TextParameters& parameters);

  /// Every update: takes the default font when none is set, and lays the
  /// text out again when the text, size, box, font or the coordinate system
  /// changed.
  void Refresh();
  /// Positions, colours and (while the GUI draws) draws the segments.
  void Render(float scroll = 0.0f);
  /// The first segment whose laid-out box holds the point, or null.
  const TextObject* FindSegmentAt(float x, float y) const;
  /// Segments of link `linkId` take `colour`; the others their own colour
  /// (-1: none is hovered).
  void SetLinkHover(std::int32_t linkId, const GuiColour& colour);

  std::uint32_t GetSegmentCount() const { return m_segmentCount; }
  const TextObject& GetSegment(std::uint32_t index) const { return *m_segments[index]; }
  float GetTotalWidth() const { return m_totalWidth; }
  float GetTotalHeight() const { return m_totalHeight; }
  std::int32_t GetLastLineIndex() const { return m_lastLineIndex; }
  bool HasLinks() const { return m_bHasLinks; }
  float GetDisplaySize() const { return m_currentDisplaySize; }
  float GetTextSize() const { return m_textSize; }
  /// The gap added to the text size between lines.
  float GetLineSpacing() const { return m_lineSpacing; }

  /// The edge-fading multiplier of a vertex row at height `v` in a box from
  /// `top` to `bottom` with fade distance `fade` (1 without fading).
  static float FadeAlpha(float v, float top, float bottom, float fade);

  /// The markup reader's buffers: the token read, the tag's text and the
  /// tag's value (kept for the library's interface; unused).
  static GuiArray<char16_t>& MarkupToken();
  static GuiArray<char16_t>& MarkupTag();
  static GuiArray<char16_t>& MarkupValue();

 private:
  void Layout();
  const GuiColour& ColourOf(const TextObject& segment) const;

  TextParameters m_parameters;
  std::uint32_t m_changes = TEXT | POSITION | SIZE | COLOUR | FONT | ALPHA;
  float m_textSize = 30.0f;
  float m_boxHeight = 0.0f;
  float m_boxWidth = 0.0f;
  float m_lineSpacing = 1.0f;
  float m_totalWidth = 0.0f;
  float m_totalHeight = 0.0f;
  std::uint32_t m_segmentCount = 0;
  std::int32_t m_lastLineIndex = 0;
  float m_x = 0.0f;
  float m_y = 0.0f;
  GuiColour m_colour = kTextColour;
  float m_alpha = 1.0f;
  GuiColour m_linkColour = kLinkColour;
  GuiFont* m_pFont = nullptr;
  float m_shadowX = 0.0f;
  float m_shadowY = 0.0f;
  float m_fadeDistance = 0.0f;
  float m_targetDisplaySize = 30.0f;
  float m_currentDisplaySize = 30.0f;
  float m_scroll = 0.0f;
  bool m_bClip = false;
  std::vector<std::unique_ptr<TextObject>> m_segments;
  std::u16string m_text;
  Gui* m_pGui;
  bool m_bHasLinks = false;
  bool m_bCentreHorizontally = false;
  bool m_bCentreVertically = false;
  bool m_bHighlight = false;
  std::int32_t m_hoverLink = -1;
  GuiColour m_hoverColour;
};

}  // namespace Gui
