/*
 * Adds mouse states, signals and an optional background to a text control. Init creates the inputs
 * and signals that the other methods dereference, so it has to run first. The mouse handlers
 * switch the background texture, text growth and target scale at once and record the hover flag;
 * Update reads that flag on each call to choose colour and shadow. Update lays out the text before
 * the background because an auto-sized button is measured from its text.
 */
#include "gui/Button.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/GuiSoundCallback.h"

namespace Gui {

Button::Button(const ControlDef& definition) : Text(definition) {}

Button::~Button() = default;

void Button::Init(const ControlDef& definition) {
  Text::Init(definition);
  m_pHoverColour = CreateValueIn<GuiColour>("HoverColour", GuiColour{});
  m_pHoverTextInc = CreateValueIn<std::int32_t>("HoverTextInc", 0);
  m_pHoverShadowDist = CreateValueIn<std::int32_t>("HoverShadowDist", 0);
  m_pTextOffset = CreateValueIn<Vector2>("TextOffset", Vector2{});
  m_pAutoSize = CreateValueIn<bool>("AutoSize", false);
  m_pHoverScale = CreateValueIn<Vector2>("HoverScale", Vector2{1.0f, 1.0f});
  m_pHoverSound = CreateValueIn<GString<char>>("SHovOverride", GString<char>());
  m_pPressSound = CreateValueIn<GString<char>>("SSelOverride", GString<char>());
  m_pLeftPressed = AddControlSignal<MessageString>(*this, "left_pressed");
  m_pLeftDown = AddControlSignal<MessageString>(*this, "left_down");
  m_pLeftReleased = AddControlSignal<MessageString>(*this, "left_released");
  m_pRightReleased = AddControlSignal<MessageString>(*this, "right_released");
  m_pOnEnter = AddControlSignal<MessageString>(*this, "on_enter");
  m_pOnExit = AddControlSignal<MessageString>(*this, "on_exit");
  // Dropped first, so that running Init again with a definition without Data leaves no earlier
  // background behind.
  m_pBackground.reset();
  // Listing Data is enough to create the background, even when no texture is found. It then has no
  // textures, which is why the mouse handlers check the count before choosing an index.
  if (definition.GetData().GetCount() > 0) {
    m_pBackground = std::make_unique<RenderRect>(GetGui());
    AddDataTextures(*m_pBackground, definition);
    SizeToTexture(*m_pBackground, false);
  }
}

// The signal must not be null, so no mouse event may arrive before Init.
void Button::Emit(Signal<MessageString>* signal) {
  MessageString message(GetName());
  signal->Send(message);
}

// An empty override falls back to the base control's sound; with an override set but no GUI,
// nothing is played.
void Button::OnHoverStart() {
  const GString<char>& sound = m_pHoverSound->Get();
  if (sound.IsEmpty()) {
    Control::OnHoverStart();
  } else if (GetGui()) {
    GetGui()->GetSoundCallback()->PlaySound(sound);
  }
}

void Button::OnPressSound() {
  const GString<char>& sound = m_pPressSound->Get();
  if (sound.IsEmpty()) {
    Control::OnPressSound();
  } else if (GetGui()) {
    GetGui()->GetSoundCallback()->PlaySound(sound);
  }
}

void Button::OnMouseEnter() {
  // With a single texture the index stays 0, since there is no texture 1 to show.
  if (m_pBackground && m_pBackground->GetTextureCount() > 1) m_pBackground->SetTextureIndex(1);
  m_pTextRender->SetColour(m_pHoverColour->Get());
  m_pTextRender->SetSizeOffset(static_cast<float>(m_pHoverTextInc->Get()));
  const Vector2 scale = m_pHoverScale->Get();
  // The x of HoverScale is the scale to reach and y the rate per second: with (1.2, 0.5), 0.2 s of
  // hovering gives 1.1.
  if (m_pBackground) m_pBackground->SetTargetScale(scale.x, scale.y);
  m_bHovered = true;
  // Sent last, after the hover flag and the looks have been switched.
  Emit(m_pOnEnter);
}

void Button::OnMouseExit() {
  if (m_pBackground && m_pBackground->GetTextureCount() > 0) m_pBackground->SetTextureIndex(0);
  m_pTextRender->SetColour(ControlColour());
  m_pTextRender->SetSizeOffset(0.0f);
  // The way back to 1 uses the same rate as the growth.
  if (m_pBackground) m_pBackground->SetTargetScale(1.0f, m_pHoverScale->Get().y);
  m_bHovered = false;
  Emit(m_pOnExit);
}

void Button::Update(float /*seconds*/) {
  TextRender& render = *m_pTextRender;
  // What changed this frame, read before the values are taken.
  const bool sizeChanged = SizeChanged();
  const bool positionChanged = PositionChanged();
  const bool autoSizeChanged = m_pAutoSize->IsChanged();
  const bool offsetChanged = m_pTextOffset->IsChanged();
  const bool centreChanged = m_pHCenterText->IsChanged();
  const bool autoSize = m_pAutoSize->Get();
  const Vector2 offset = m_pTextOffset->Get();
  const bool centre = m_pHCenterText->Get();
  const std::int32_t increment = m_pHoverTextInc->Get();
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();

  // 1-3: colour, shadow, size, text and alpha.
  render.SetColour(m_bHovered ? m_pHoverColour->Get() : ControlColour());
  std::int32_t shadow = m_pShadowDist->Get();
  // A hover distance of 0 means that the normal one stays: 2 and 0 give 2 while hovered, 2 and 5
  // give 5.
  if (m_bHovered && m_pHoverShadowDist->Get() != 0) shadow = m_pHoverShadowDist->Get();
  render.SetShadowOffset(static_cast<float>(shadow), static_cast<float>(shadow));
  if (m_pSize->IsChanged()) render.SetTextSize(static_cast<float>(m_pSize->Get()));
  if (m_pText->IsChanged()) SetRenderText(render, m_pText->Get());
  render.SetAlpha(DrawnAlpha(*this));

  // 4: the text box.
  std::int32_t textureWidth = 0;
  std::int32_t textureHeight = 0;
  const bool hasTexture = m_pBackground && m_pBackground->GetTextureSize(textureWidth, textureHeight);
  if (autoSize) {
    if (sizeChanged || positionChanged || offsetChanged || autoSizeChanged) {
      render.SetPosition(at.x + offset.x, at.y + offset.y);
      // The height comes first in SetBounds. Twice the offset leaves the same margin above and
      // below within the texture's height, which is 0 when there is no texture.
      render.SetBounds(2.0f * offset.y + static_cast<float>(textureHeight), 0.0f);
      render.SetCentering(false, false);
    }
  } else {
    if (sizeChanged || centreChanged || autoSizeChanged) {
      // Text that is not centred keeps room for its hover growth on both sides: a width of 200
      // with an increment of 6 gives 188, and step 6 moves the text 6 to the right. Centred text
      // uses the full width.
      render.SetBounds(size.y, centre ? size.x : size.x - 2.0f * static_cast<float>(increment));
    }
    if (centreChanged) render.SetCentering(centre, size.y != 0.0f);
  }
  // Has to come before step 5, which reads the text's total width and height.
  render.Refresh();

  // 5: the background.
  if (m_pBackground) {
    RenderRect& background = *m_pBackground;
    if (sizeChanged || autoSizeChanged) {
      if (autoSize) {
        // Each axis takes the larger of text plus offset and texture, so width and height may come
        // from different sources. The background keeps its texture's own size even when the button
        // ends up larger. A change of the text alone does not come through here.
        float width = render.GetTotalWidth() + offset.x;
        float height = render.GetTotalHeight() + offset.y;
        if (hasTexture) {
          background.SetSize(textureWidth, textureHeight);
          width = std::max(width, static_cast<float>(textureWidth));
          height = std::max(height, static_cast<float>(textureHeight));
        }
        SetSize(width, height);
      } else {
        background.SetSize(QyFloatToInt(size.x), QyFloatToInt(size.y));
      }
    }
    // TextOffset is left out: it moves the text within the button, not the background.
    if (positionChanged || DisabledChanged()) background.SetPosition(QyFloatToInt(at.x), QyFloatToInt(at.y));
    if (IsRotationDirty()) background.SetRotation(GetRotationInput()->Get());
    if (AlphaChanged() || DisabledChanged()) background.SetAlpha(DrawnAlpha(*this));
    // The hover and control colours apply to the text only, so the background gets the default
    // colour.
    background.SetColour(GuiColour{});
  }

  // 6: the text's place.
  if (autoSize) return;
  // An auto-sized button has returned already, as step 4 placed its text. Here the move comes
  // after the first refresh, so a second one follows.
  if (sizeChanged || positionChanged || centreChanged || autoSizeChanged || offsetChanged) {
    const float indent = centre ? 0.0f : static_cast<float>(increment);
    render.SetPosition(at.x + offset.x + indent, at.y + offset.y);
    render.Refresh();
  }
}

void Button::Render() {
  // The background is drawn first so that the text lies on top.
  if (m_pBackground) m_pBackground->Render();
  m_pTextRender->Render(0.0f);
}

}  // namespace Gui
