/*
 * Draws the mouse cursor with two hover pictures, driven by messages and advanced once per update.
 * The message handlers only swap textures and set targets: the pulse angle and the target hover
 * alpha. Update then moves the current values towards them and pushes scale, position, size, alpha
 * and colour into the three rectangles, which Render draws. Icon and overlay share one hover
 * alpha, so they fade together. Init must run before Update, because it creates the two value
 * inputs that Update dereferences.
 */
#include "game/frontend/ZORMouseIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "gui/ControlHelpers.h"
#include "gui/Gui.h"
#include "gui/ValueLinker.h"

namespace {

constexpr const char* kHoverImageSize = "HoverImageSize";

}  // namespace

ZORMouseIcon::ZORMouseIcon(const Gui::ControlDef& definition)
    : Gui::Control(definition),
      m_cursor(definition.GetGui()),
      m_hoverIcon(definition.GetGui()),
      m_hoverOverlay(definition.GetGui()) {}

ZORMouseIcon::~ZORMouseIcon() = default;

void ZORMouseIcon::Init(const Gui::ControlDef& definition) {
  m_cursor.ClearTextures();
  m_hoverIcon.ClearTextures();
  m_hoverOverlay.ClearTextures();
  Gui::AddDataTextures(m_cursor, definition);
  AddMessageSlot("ChangeImage", this, &ZORMouseIcon::OnChangeImage);
  AddMessageSlot("ChangeHoverIcon", this, &ZORMouseIcon::OnChangeHoverIcon);
  AddMessageSlot("ChangeHoverIconOverlay", this, &ZORMouseIcon::OnChangeHoverIconOverlay);
  // Size and offset are two inputs under one name with different defaults, so the offset needs its
  // own link, made later by LinkHoverOffset.
  m_pHoverImageSize = CreateValueIn<Gui::Vector2>(kHoverImageSize, Gui::Vector2{40.0f, 40.0f});
  m_pHoverImageOffset = CreateValueIn<Gui::Vector2>(kHoverImageSize, Gui::Vector2{20.0f, 20.0f});
  m_bOffsetLinked = false;
}

void ZORMouseIcon::OnChangeImage(Gui::MessageInt& message) {
  const std::int32_t frame = message.value;
  // A frame the cursor does not have (negative ones included) keeps the
  // picture; the pulse still follows the request.
  if (frame >= 0 && static_cast<std::uint32_t>(frame) < m_cursor.GetTextureCount())
    m_cursor.SetTextureIndex(frame);
  // Starting or ending a pulse moves the cursor's anchor, so placement must be redone even if the
  // mouse has not moved.
  MarkPositionChanged();
  if (frame == 1) {
    m_bPulse = true;
    m_pulseAngle = kPulseStart;
  } else {
    m_bPulse = false;
    m_pulseAngle = 0.0f;
  }
}

void ZORMouseIcon::OnChangeHoverIcon(Gui::MessageString& message) {
  m_hoverIcon.ClearTextures();
  if (!message.value.IsEmpty()) {
    m_hoverIcon.AddTextureByName(message.value.c_str());
    m_targetHoverAlpha = 1.0f;
  } else {
    // The old picture is already cleared, and the shared target fades the overlay out as well.
    m_targetHoverAlpha = 0.0f;
  }
}

void ZORMouseIcon::OnChangeHoverIconOverlay(Gui::MessageString& message) {
  m_hoverOverlay.ClearTextures();
  if (!message.value.IsEmpty()) {
    m_hoverOverlay.AddTextureByName(message.value.c_str());
    m_targetHoverAlpha = 1.0f;
  } else {
    m_targetHoverAlpha = 0.0f;
  }
}

void ZORMouseIcon::LinkHoverOffset() {
  // Once linked, the offset is left alone until Init clears the flag. If no link has the name, the
  // flag stays false and the next change of the size input searches again.
  if (m_bOffsetLinked || !GetGui()) return;
  const Gui::GuiArray<Gui::ValueInOutNameVal*>& links = GetValueInLinks();
  for (std::uint32_t i = 0; i < links.GetCount(); ++i) {
    if (!(links[i]->Name == Gui::GString<char>(kHoverImageSize))) continue;
    Gui::ValueLinker::LinkInput(GetGui()->GetValueManager(), m_pHoverImageOffset, links[i]->Value);
    m_bOffsetLinked = true;
    return;
  }
}

void ZORMouseIcon::Update(float seconds) {
  // 1: the hover fade; faded out, the hover pictures let their images go.
  const float fade = kHoverFadePerSecond * seconds;
  if (m_hoverAlpha < m_targetHoverAlpha) {
    m_hoverAlpha = std::min(m_hoverAlpha + fade, m_targetHoverAlpha);
  } else if (m_hoverAlpha > m_targetHoverAlpha) {
    m_hoverAlpha = std::max(m_hoverAlpha - fade, m_targetHoverAlpha);
    // Textures are released only at zero, so a picture that still has its image stays visible
    // while it fades.
    if (m_hoverAlpha <= 0.0f) {
      m_hoverIcon.ClearTextures();
      m_hoverOverlay.ClearTextures();
    }
  }

  // 2: the click pulse.
  if (m_pulseAngle > 0.0f) {
    // The angle runs from pi down to 0 and the scale follows half its sine. After 1/3 s it is
    // about pi/2, giving 1 + 1/2 = 1.5; after 2/3 s it is clamped to 0 and the scale is back at 1.
    m_pulseAngle = std::max(m_pulseAngle - kPulsePerSecond * seconds, 0.0f);
    m_cursor.SetScale(1.0f + std::sin(m_pulseAngle) / 2.0f);
  } else {
    m_cursor.SetScale(1.0f);
  }

  // 3: placement, by the GUI's coordinate scale.
  if (m_pHoverImageSize->IsChanged()) LinkHoverOffset();
  const bool offsetChanged = m_pHoverImageOffset->IsChanged();
  const Gui::Vector2 offset = m_pHoverImageOffset->Get();
  if (PositionChanged() || offsetChanged) {
    const Gui::Vector2 scale = GetGui() ? GetGui()->GetCoordSystem().GetScale() : Gui::Vector2{1.0f, 1.0f};
    const Gui::Vector2 at = GetAbsolutePosition();
    const Gui::Vector2 size = GetSize();
    const std::int32_t x = QyFloatToInt(at.x);
    const std::int32_t y = QyFloatToInt(at.y);
    // m_bPulse outlasts the angle: the cursor stays centred after the swelling ends, until another
    // frame is requested. With a 32 x 32 size and scale 1, the position is shifted by 16 left and
    // 11 up, the 5 units being taken off the vertical half.
    if (m_bPulse) {
      m_cursor.SetPosition(x - QyFloatToInt(size.x * 0.5f * scale.x),
                           y - QyFloatToInt((size.y * 0.5f - 5.0f) * scale.y));
    } else {
      m_cursor.SetPosition(x, y);
    }
    // Offsets are converted to integers separately from the position and follow the coordinate
    // scale: an offset of 30 at scale 2 adds 60. The hover sizes below are not scaled.
    const std::int32_t hoverX = x + QyFloatToInt(offset.x * scale.x);
    const std::int32_t hoverY = y + QyFloatToInt(offset.y * scale.y);
    m_hoverIcon.SetPosition(hoverX, hoverY);
    m_hoverOverlay.SetPosition(hoverX, hoverY);
  }

  // 4: sizes.
  if (SizeChanged()) m_cursor.SetSize(QyFloatToInt(GetSize().x), QyFloatToInt(GetSize().y));
  if (m_pHoverImageSize->IsChanged()) {
    const Gui::Vector2 hoverSize = m_pHoverImageSize->Get();
    m_hoverIcon.SetSize(QyFloatToInt(hoverSize.x), QyFloatToInt(hoverSize.y));
    m_hoverOverlay.SetSize(QyFloatToInt(hoverSize.x), QyFloatToInt(hoverSize.y));
  }

  // 5-6: alpha and colour.
  const float alpha = Gui::DrawnAlpha(*this);
  m_cursor.SetAlpha(alpha);
  // The hover fade multiplies the control's own alpha, so a half-faded icon on a half-opaque
  // control is drawn at 0.25.
  m_hoverIcon.SetAlpha(alpha * m_hoverAlpha);
  m_hoverOverlay.SetAlpha(alpha * m_hoverAlpha);
  if (ColourChanged() || DisabledChanged()) {
    Gui::ValueIn<Gui::GuiColour>* colourInput = GetColourInput();
    // Without a colour input, the default-constructed colour is used for all three pictures.
    const Gui::GuiColour colour = colourInput ? colourInput->Get() : Gui::GuiColour{};
    m_cursor.SetColour(colour);
    m_hoverIcon.SetColour(colour);
    m_hoverOverlay.SetColour(colour);
  }
}

void ZORMouseIcon::Render() {
  if (m_cursor.GetTextureCount() > 0) m_cursor.Render();
  if (m_hoverIcon.GetTextureCount() > 0) m_hoverIcon.Render();
  if (m_hoverOverlay.GetTextureCount() > 0) m_hoverOverlay.Render();
}
