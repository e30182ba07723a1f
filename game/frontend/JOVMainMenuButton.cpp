/*
 * Fades a menu button's text and image by moving two alphas towards two targets. The mouse
 * handlers only set the targets, and Update takes a step towards them each frame, so a change of
 * mind halfway carries on from the current alpha. The fading alpha is written into the colours,
 * while the control's own opacity goes through SetAlpha, which keeps the two apart. CentreImage
 * supplies the offsets that Update adds to the control's position.
 */
#include "game/frontend/JOVMainMenuButton.h"

#include <algorithm>
#include <cstdint>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"

namespace {

// `current` moved towards `target` by `step`, not beyond it.
float Approach(float current, float target, float step) {
  // The min and max stop a long frame from overshooting: 200 + 102.4 towards 255 gives 255.
  if (current < target) return std::min(current + step, target);
  if (current > target) return std::max(current - step, target);
  return current;
}

std::uint8_t AlphaByte(float alpha) {
  // Clamped before the cast, since a value outside 0 to 255 would wrap round in a byte. The
  // fraction is dropped, so 102.4 becomes 102.
  return static_cast<std::uint8_t>(std::clamp(QyFloatToInt(alpha), 0, 255));
}

}  // namespace

JOVMainMenuButton::JOVMainMenuButton(const Gui::ControlDef& definition) : Gui::Button(definition) {}

JOVMainMenuButton::~JOVMainMenuButton() = default;

void JOVMainMenuButton::Init(const Gui::ControlDef& definition) {
  Gui::Button::Init(definition);
  // Comes after the base Init because it works on the button's background and size.
  CentreImage();
}

void JOVMainMenuButton::CentreImage() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!m_pBackground || !m_pBackground->GetTextureSize(width, height)) return;
  const Gui::Vector2 size = GetSize();
  // A 64 x 32 image in a 200 x 60 control gets offsets 68 and 14. An image larger than the control
  // gets negative ones and sticks out evenly on both sides. Only offsets are kept here; Update
  // sets the position.
  m_imageOffsetX = (size.x - static_cast<float>(width)) / 2.0f;
  m_imageOffsetY = (size.y - static_cast<float>(height)) / 2.0f;
  m_pBackground->SetSize(width, height);
}

void JOVMainMenuButton::OnMouseEnter() {
  m_pTextRender->SetHighlight(true);
  m_pTextRender->SetColour(m_pHoverColour->Get());
  m_pTextRender->SetSizeOffset(static_cast<float>(m_pHoverTextInc->Get()));
  // Set before the signal goes out, so the flag is already up while listeners run.
  m_bHovered = true;
  Gui::MessageString message("");
  m_pOnEnter->Send(message);
  m_targetTextAlpha = kTextAlphaIn;
  m_targetImageAlpha = kImageAlphaIn;
}

void JOVMainMenuButton::OnMouseExit() {
  m_pTextRender->SetHighlight(false);
  m_pTextRender->SetColour(ControlColour());
  m_pTextRender->SetSizeOffset(0.0f);
  m_bHovered = false;
  Gui::MessageString message("");
  m_pOnExit->Send(message);
  m_targetTextAlpha = kTextAlphaOut;
  m_targetImageAlpha = 0.0f;
}

void JOVMainMenuButton::Update(float seconds) {
  Gui::TextRender& render = *m_pTextRender;
  // What changed this frame, read before the values are taken.
  const bool disabledChanged = DisabledChanged();
  const bool sizeChanged = SizeChanged();
  const bool positionChanged = PositionChanged();
  const bool alphaChanged = AlphaChanged();
  const bool colourChanged = ColourChanged();
  const bool centreChanged = m_pHCenterText->IsChanged();
  const bool offsetChanged = m_pTextOffset->IsChanged();
  const bool centre = m_pHCenterText->Get();
  const Gui::Vector2 offset = m_pTextOffset->Get();
  const std::int32_t increment = m_pHoverTextInc->Get();
  const Gui::Vector2 at = GetAbsolutePosition();
  const Gui::Vector2 size = GetSize();
  const float drawnAlpha = Gui::DrawnAlpha(*this);

  // 1-3: the text's place, box, size, text and alpha.
  if (disabledChanged || sizeChanged || positionChanged || centreChanged || offsetChanged) {
    // Text that isn't centred starts one increment in and its box loses two, leaving the same
    // margin on both sides: with 4 in a 200 wide control, 192 remain.
    const float indent = centre ? 0.0f : static_cast<float>(increment);
    render.SetPosition(at.x + offset.x + indent, at.y + offset.y);
  }
  if (disabledChanged || sizeChanged || centreChanged) {
    render.SetBounds(size.y, centre ? size.x : size.x - 2.0f * static_cast<float>(increment));
    if (centreChanged) render.SetCentering(centre, size.y != 0.0f);
  }
  if (m_pSize->IsChanged()) render.SetTextSize(static_cast<float>(m_pSize->Get()));
  if (m_pText->IsChanged()) SetRenderText(render, m_pText->Get());
  if (disabledChanged || alphaChanged) render.SetAlpha(drawnAlpha);

  // 4: the text brightens towards its target.
  const float step = kFadePerSecond * seconds;
  m_textAlpha = Approach(m_textAlpha, m_targetTextAlpha, step);
  Gui::GuiColour textColour = ControlColour();
  // The fade replaces the control colour's own alpha instead of scaling it.
  textColour.alpha = AlphaByte(m_textAlpha);
  render.SetColour(textColour);
  render.Refresh();

  // 5: the image fades towards its target.
  if (!m_pBackground) return;
  Gui::RenderRect& image = *m_pBackground;
  if (sizeChanged || positionChanged) {
    // The offsets depend on the size alone, but a move must write the image's position again as
    // well.
    CentreImage();
    image.SetPosition(QyFloatToInt(at.x + m_imageOffsetX), QyFloatToInt(at.y + m_imageOffsetY));
  }
  if (alphaChanged || disabledChanged) image.SetAlpha(drawnAlpha);
  m_imageAlpha = Approach(m_imageAlpha, m_targetImageAlpha, step);
  // Without a change the image keeps the colour it has; its alpha is replaced below in either
  // case.
  Gui::GuiColour imageColour = (colourChanged || disabledChanged) ? ControlColour() : image.GetColour();
  imageColour.alpha = AlphaByte(m_imageAlpha);
  image.SetColour(imageColour);
  // A hidden button starts its next show without a highlight to fade out.
  if (drawnAlpha == 0.0f) {
    // Dropping the target too keeps the image dark when the button is shown again, until the next
    // OnMouseEnter. The text's alpha is left as it is.
    m_imageAlpha = 0.0f;
    m_targetImageAlpha = 0.0f;
  }
}
