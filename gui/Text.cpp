/*
 * Feeds a text render from the control's values. Init creates the render and the values, Update
 * passes on what changed and then refreshes the layout, and Render draws the result. Init must run
 * before Update or Render, which use the render without a null check.
 */
#include "gui/Text.h"

#include "gui/ControlHelpers.h"
#include "gui/DataManager.h"

namespace Gui {

Text::Text(const ControlDef& definition) : Control(definition) {}

Text::~Text() = default;

void Text::Init(const ControlDef& definition) {
  m_pTextRender = std::make_unique<TextRender>(GetGui());
  m_pShadowDist = CreateValueIn<std::int32_t>("ShadowDist", 0);
  m_pText = CreateValueIn<GString<char16_t>>("Text", GString<char16_t>());
  m_pSize = CreateValueIn<std::int32_t>("Size", 30);
  m_pHCenterText = CreateValueIn<bool>("HCenterText", true);
  // Without a Fonts entry the font stays unset here, and Refresh takes the GUI's default font.
  if (definition.GetFonts().GetCount() > 0 && GetGui())
    m_pTextRender->SetFont(LoadFontDef(GetGui()->GetDataManager(), definition.GetFonts()[0].c_str()));
}

GuiColour Text::ControlColour() const {
  ValueIn<GuiColour>* colour = GetColourInput();
  return colour ? colour->Get() : GuiColour{};
}

void Text::SetRenderText(TextRender& render, const GString<char16_t>& text) {
  render.SetText(std::u16string_view(text.c_str(), text.Length()));
}

void Text::Update(float /*seconds*/) {
  TextRender& render = *m_pTextRender;
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  if (PositionChanged()) render.SetPosition(at.x, at.y);
  // SetBounds takes the height first, hence y before x.
  if (SizeChanged()) render.SetBounds(size.y, size.x);
  if (ColourChanged()) render.SetColour(ControlColour());
  if (m_pShadowDist->IsChanged()) {
    const auto distance = static_cast<float>(m_pShadowDist->Get());
    render.SetShadowOffset(distance, distance);
  }
  if (m_pHCenterText->IsChanged()) render.SetCentering(m_pHCenterText->Get(), size.y != 0.0f);
  if (m_pSize->IsChanged()) render.SetTextSize(static_cast<float>(m_pSize->Get()));
  if (m_pText->IsChanged()) SetRenderText(render, m_pText->Get());
  if (AlphaChanged()) render.SetAlpha(DrawnAlpha(*this));
  // Comes after the setters, so that several changes in one update cost a single layout.
  render.Refresh();
}

void Text::Render() {
  m_pTextRender->Render(0.0f);
}

}  // namespace Gui
