/*
 * Draws a text with an optional background and caret, passing position, size, colour and text to
 * the text render only when they change. Init creates the size value that Update reads unchecked,
 * so it has to come first. Update ends its text changes with Refresh, and Render then draws
 * background, caret and text, back to front.
 */
#include "gui/EditBox.h"

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"

namespace Gui {

EditBox::EditBox(const ControlDef& definition) : Control(definition), m_textRender(definition.GetGui()) {
  m_textRender.SetCentering(false, true);
}

EditBox::~EditBox() = default;

void EditBox::Init(const ControlDef& definition) {
  m_pSize = CreateValueIn<std::int32_t>("Size", 30);
  // A repeated Init starts without images, so a definition with fewer Data entries leaves no old
  // background or caret behind.
  m_pBackground.reset();
  m_pCaret.reset();
  const GuiArray<GString<char>>& data = definition.GetData();
  if (data.GetCount() > 0) {
    m_pBackground = std::make_unique<RenderRect>(GetGui());
    m_pBackground->AddTextureByName(data[0].c_str());
    SizeToTexture(*m_pBackground, false);
  }
  if (data.GetCount() > 1) {
    m_pCaret = std::make_unique<RenderRect>(GetGui());
    m_pCaret->AddTextureByName(data[1].c_str());
    UpdateRenderRect(*m_pCaret);
  }
}

bool EditBox::HandleKey(std::int32_t /*keyCode*/) {
  return m_bTextToSet;
}

void EditBox::Update(float seconds) {
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  if (SizeChanged() || PositionChanged()) m_textRender.SetPosition(at.x, at.y);
  // The height is passed first, then the width.
  if (SizeChanged()) m_textRender.SetBounds(size.y, size.x);
  if (m_pSize->IsChanged()) m_textRender.SetTextSize(static_cast<float>(m_pSize->Get()));
  if (ColourChanged()) m_textRender.SetColour(GetColourInput()->Get());
  if (AlphaChanged()) m_textRender.SetAlpha(DrawnAlpha(*this));
  if (m_bTextToSet) {
    m_textRender.SetText(std::u16string_view(m_text.c_str(), m_text.Length()));
    m_bTextToSet = false;
  }
  if (m_pCaret) {
    if (m_bFocused) {
      m_blinkTimer += seconds;
      // The timer restarts from zero and drops any excess: with frames of 0.2 s it reaches 0.6 on
      // the third frame and toggles there.
      if (m_blinkTimer > kBlink) {
        m_bCaretShown = !m_bCaretShown;
        m_blinkTimer = 0.0f;
      }
      m_pCaret->SetPosition(QyFloatToInt(at.x), QyFloatToInt(at.y));
    } else {
      // Only the caret is hidden; the timer keeps its value for the next focus.
      m_bCaretShown = false;
    }
  }
  m_textRender.Refresh();
  if (m_pBackground) UpdateRenderRect(*m_pBackground);
}

void EditBox::Render() {
  if (m_pBackground) m_pBackground->Render();
  if (m_pCaret && m_bCaretShown) m_pCaret->Render();
  m_textRender.Render(0.0f);
}

}  // namespace Gui
