/*
 * Shows a tick box as one image and an optional text label. A left release or a "SetState" message
 * changes only the ticked flag; the next Update carries that flag and the hover state to the
 * image's texture index, and Render draws the result. Init has to run first, since it creates the
 * inputs that Update reads and the signal that a release sends.
 */
#include "gui/Checkbox.h"

#include "gui/ControlHelpers.h"

namespace Gui {

Checkbox::Checkbox(const ControlDef& definition) : Control(definition), m_image(definition.GetGui()) {}

Checkbox::~Checkbox() = default;

void Checkbox::Init(const ControlDef& definition) {
  AddDataTextures(m_image, definition);
  // Only a dimension of zero is taken from the texture; one set in the definition stays.
  SizeToTexture(m_image, false);
  UpdateRenderRect(m_image);
  m_pText = CreateValueIn<GString<char16_t>>("Text", GString<char16_t>());
  m_pTextColour = CreateValueIn<GuiColour>("TextColour", GuiColour{});
  m_pTextSize = CreateValueIn<std::int32_t>("TextSize", 30);
  m_pLeftAlign = CreateValueIn<bool>("LeftAlign", false);
  AddMessageSlot("SetState", this, &Checkbox::OnSetState);
  m_pLeftMouseBtn = AddControlSignal<MessageBool>(*this, "LeftMouseBtn");
}

void Checkbox::OnLeftReleased() {
  m_bTicked = !m_bTicked;
  MessageBool message(m_bTicked);
  m_pLeftMouseBtn->Send(message);
}

void Checkbox::Update(float /*seconds*/) {
  if (m_bTicked != m_bShownTicked || m_bHovered != m_bShownHovered) {
    const std::uint32_t count = m_image.GetTextureCount();
    if (m_bTicked) {
      // The hovered look needs a third picture: with two, a ticked box shows index 1 either way,
      // and with one the index is left as it is.
      if (count >= 3) {
        m_image.SetTextureIndex(m_bHovered ? 2 : 1);
      } else if (count == 2) {
        m_image.SetTextureIndex(1);
      }
    } else if (count > 0) {
      m_image.SetTextureIndex(0);
    }
    m_bShownTicked = m_bTicked;
    m_bShownHovered = m_bHovered;
  }

  bool isNew = false;
  if (!m_pLabel && !m_pText->Get().IsEmpty()) {
    m_pLabel = std::make_unique<TextRender>(GetGui());
    m_pLabel->SetCentering(false, true);
    // A new label has missed earlier input changes, so its colour, bounds, size, text and place
    // are all pushed in this frame.
    isNew = true;
  }
  if (m_pLabel) {
    TextRender& label = *m_pLabel;
    const Vector2 size = GetSize();
    if (m_pTextColour->IsChanged() || isNew) label.SetColour(m_pTextColour->Get());
    if (SizeChanged() || isNew) label.SetBounds(size.y, 0.0f);
    if (m_pTextSize->IsChanged() || isNew) label.SetTextSize(static_cast<float>(m_pTextSize->Get()));
    if (m_pText->IsChanged() || isNew) {
      const GString<char16_t>& text = m_pText->Get();
      label.SetText(std::u16string_view(text.c_str(), text.Length()));
    }
    if (AlphaChanged()) label.SetAlpha(DrawnAlpha(*this));
    label.Refresh();
    const bool alignChanged = m_pLeftAlign->IsChanged();
    if (SizeChanged() || alignChanged || PositionChanged() || isNew) {
      const Vector2 at = GetAbsolutePosition();
      if (m_pLeftAlign->Get()) {
        label.SetPosition(at.x - label.GetTotalWidth() - kLabelGap, at.y);
      } else {
        // A box at x 100 that is 20 wide puts its label at 128.
        label.SetPosition(at.x + size.x + kLabelGap, at.y);
      }
    }
  }
  UpdateRenderRect(m_image);
}

void Checkbox::Render() {
  m_image.Render();
  if (m_pLabel) m_pLabel->Render();
}

}  // namespace Gui
