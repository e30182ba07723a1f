/*
 * Turns arrow presses and thumb drags into a clamped integer position and lays out four pictures
 * to match. Init has to succeed before Update or Render does anything, and Update caches the pixel
 * sizes that the mouse handlers test against. The position places the thumb except while m_part is
 * THUMB, when OnLeftHeld moves the thumb and derives the position from it. OnMouseMove must pick
 * the part before a press, and the frame time kept by Update feeds the arrows' repeat timer.
 */
#include "gui/ScrollBarV.h"

#include <algorithm>

#include "engine/common/QyFloatToInt.h"
#include "gui/CapturedControl.h"
#include "gui/ControlHelpers.h"
#include "gui/MouseState.h"

namespace Gui {

namespace {

std::unique_ptr<RenderRect> MakeImage(Gui* gui, const GString<char>& name) {
  auto image = std::make_unique<RenderRect>(gui);
  image->AddTextureByName(name.c_str());
  return image;
}

std::int32_t FirstHeight(const RenderRect& rect) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  rect.GetTextureSize(width, height);
  return height;
}

}  // namespace

ScrollBarV::ScrollBarV(const ControlDef& definition) : Control(definition) {}

ScrollBarV::~ScrollBarV() = default;

void ScrollBarV::Init(const ControlDef& definition) {
  m_pBufferPosition = CreateValueOut<std::int32_t>("BufferPosition");
  m_pBufferPosition->Set(0);
  m_pBufferSize = CreateValueIn<std::int32_t>("BufferSize", 0);
  m_pUp.reset();
  m_pDown.reset();
  m_pTrack.reset();
  m_pThumb.reset();
  m_bReady = false;
  const GuiArray<GString<char>>& data = definition.GetData();
  if (data.GetCount() != 4) return;
  m_pUp = MakeImage(GetGui(), data[2]);
  m_pDown = MakeImage(GetGui(), data[3]);
  m_pTrack = MakeImage(GetGui(), data[0]);
  m_pThumb = MakeImage(GetGui(), data[1]);
  // A missing track texture is tolerated: the track's height comes from the layout, while the
  // other three heights come from their textures.
  if (m_pThumb->GetTextureCount() == 0 || m_pUp->GetTextureCount() == 0 || m_pDown->GetTextureCount() == 0)
    return;
  m_upHeight = FirstHeight(*m_pUp);
  m_downHeight = FirstHeight(*m_pDown);
  m_thumbHeight = FirstHeight(*m_pThumb);
  m_thumbOffset = m_upHeight;
  m_bReady = true;
}

void ScrollBarV::SetBufferPosition(std::int32_t position) {
  m_pBufferPosition->Set(std::max(0, std::min(position, m_bufferSize)));
}

void ScrollBarV::Scroll(std::int32_t delta) {
  // Added in 64 bits and clamped before narrowing, as position plus delta can pass the 32-bit
  // range when BufferSize is at its maximum.
  const std::int64_t moved = static_cast<std::int64_t>(m_pBufferPosition->GetValue()) + delta;
  SetBufferPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, 0, m_bufferSize)));
}

void ScrollBarV::Update(float seconds) {
  if (!m_bReady) return;
  // A change restarts at 0 even when the old position would still fit: at position 2, going from
  // 10 to 20 gives 0.
  if (m_pBufferSize->IsChanged()) {
    // A negative size counts as none.
    m_bufferSize = std::max(0, m_pBufferSize->Get());
    m_pBufferPosition->Set(0);
    Scroll(0);
  }
  const Vector2 at = GetAbsolutePosition();
  const Vector2 size = GetSize();
  const std::int32_t x = QyFloatToInt(at.x);
  const std::int32_t y = QyFloatToInt(at.y);
  const std::int32_t width = QyFloatToInt(size.x);
  if (SizeChanged()) {
    // Offsets count from the bar's top: 200 high with arrows of 16 gives a down arrow at 184 and a
    // track of 168.
    m_downTop = QyFloatToInt(size.y) - m_downHeight;
    m_trackLength = QyFloatToInt(size.y) - m_upHeight - m_downHeight;
    m_pUp->SetSize(width, m_upHeight);
    m_pDown->SetSize(width, m_downHeight);
    m_pTrack->SetSize(width, m_trackLength);
    m_pThumb->SetSize(width, m_thumbHeight);
  }
  if (PositionChanged() || SizeChanged()) {
    m_pUp->SetPosition(x, y);
    m_pDown->SetPosition(x, y + m_downTop);
    m_pTrack->SetPosition(x, y + m_upHeight);
  }
  RenderRect* images[] = {m_pUp.get(), m_pDown.get(), m_pTrack.get(), m_pThumb.get()};
  if (ColourChanged()) {
    const GuiColour colour = GetColourInput()->Get();
    for (RenderRect* image : images) image->SetColour(colour);
  }
  if (AlphaChanged() || DisabledChanged()) {
    for (RenderRect* image : images) image->SetAlpha(DrawnAlpha(*this));
  }
  // While the thumb is the active part its offset belongs to the drag; laying it out from the
  // rounded position would make it jump.
  if (m_part != THUMB) {
    // No positions or no free track: the thumb stays at the top.
    if (m_bufferSize > 0 && FreeTrack() > 0) {
      // Whole pixels per position: 148 free pixels over 10 positions give 14, over 1000 give 0,
      // which sends OnLeftHeld to its proportional branch.
      m_pixelStep = static_cast<float>(FreeTrack() / m_bufferSize);
      const std::int64_t travel =
          static_cast<std::int64_t>(m_pBufferPosition->GetValue()) * FreeTrack() / m_bufferSize;
      m_thumbOffset = m_upHeight + static_cast<std::int32_t>(travel);
    } else {
      m_pixelStep = 0.0f;
      m_thumbOffset = m_upHeight;
    }
  }
  m_pThumb->SetPosition(x, y + m_thumbOffset);
  m_frameTime = seconds;
}

void ScrollBarV::Render() {
  if (!m_bReady) return;
  m_pTrack->Render();
  m_pThumb->Render();
  m_pUp->Render();
  m_pDown->Render();
}

void ScrollBarV::OnMouseMove(const MouseState& mouse) {
  // The part is frozen during a press, so a drag goes on when the cursor leaves the thumb.
  if (!m_bPressed) {
    const std::int32_t a = mouse.GetY() - QyFloatToInt(GetAbsolutePosition().y);
    if (a < m_upHeight) {
      m_part = UP;
    } else if (m_thumbOffset < a && a < m_thumbOffset + m_thumbHeight) {
      m_part = THUMB;
    } else if (m_downTop < a && a < m_downTop + m_downHeight) {
      m_part = DOWN;
    } else {
      m_part = NONE;
    }
  }
  m_dragStep = mouse.GetMovementY();
}

void ScrollBarV::OnLeftPressed() {
  m_bPressed = true;
  CapturedControl::Set(this);
  if (m_part == THUMB) return;
  m_repeatDelay = kFirstRepeat;
  m_repeatTimer = 0.0f;
  if (m_part == UP) Scroll(-1);
  if (m_part == DOWN) Scroll(1);
}

void ScrollBarV::OnLeftHeld() {
  if (m_part == THUMB) {
    if (m_bufferSize <= 0 || FreeTrack() <= 0) return;
    // The lower bound wins.
    m_thumbOffset = std::max(m_upHeight, std::min(m_thumbOffset - m_dragStep, m_trackLength));
    const std::int64_t travel = m_thumbOffset - m_upHeight;
    std::int64_t position = 0;
    // With a step of 14, a travel of 28 is position 2. With 60 positions the step is 2, so a
    // travel of 148 gives 74 and needs the clamp below.
    if (m_pixelStep >= 1.0f) {
      position = travel / static_cast<std::int64_t>(m_pixelStep);
    } else {
      // More positions than free pixels: the drag maps proportionally.
      position = travel * m_bufferSize / FreeTrack();
    }
    SetBufferPosition(static_cast<std::int32_t>(std::clamp<std::int64_t>(position, 0, m_bufferSize)));
    return;
  }
  m_repeatTimer += m_frameTime;
  if (m_repeatTimer > m_repeatDelay) {
    m_repeatDelay = kRepeat;
    m_repeatTimer = 0.0f;
    if (m_part == UP) Scroll(-1);
    if (m_part == DOWN) Scroll(1);
  }
}

void ScrollBarV::OnLeftReleased() {
  CapturedControl::Set(nullptr);
  // Clearing the part lets the next Update snap the thumb from where the drag left it to the
  // offset its position gives.
  OnMouseExit();
}

void ScrollBarV::OnMouseExit() {
  m_part = NONE;
  m_bPressed = false;
}

}  // namespace Gui
