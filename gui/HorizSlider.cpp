/*
 * Turns a mouse drag into one of a fixed number of states and keeps a knob drawn at that state.
 * OnMouseMove notes the mouse X and, until a press, whether it is on the knob and how far from its
 * left edge; OnLeftHeld turns that into an offset along the track, and Snap picks and reports the
 * state. The knob offset is m_state times m_step, and Update turns it into screen pixels. Init
 * must run first, as it creates the inputs and signals.
 */
#include "gui/HorizSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/common/QyFloatToInt.h"
#include "gui/CapturedControl.h"
#include "gui/ControlHelpers.h"
#include "gui/GuiSoundCallback.h"
#include "gui/MouseState.h"

namespace Gui {

HorizSlider::HorizSlider(const ControlDef& definition) : Control(definition), m_knob(definition.GetGui()) {}

void HorizSlider::Init(const ControlDef& definition) {
  AddDataTextures(m_knob, definition);
  UpdateRenderRect(m_knob);
  m_pNumStates = CreateValueIn<std::int32_t>("NumStates", 101);
  AddMessageSlot("SetPos", this, &HorizSlider::OnSetPos);
  m_pOnChange = AddControlSignal<MessageInt>(*this, "OnChange");
  m_pLeftReleased = AddControlSignal<MessageEmpty>(*this, "left_released");
  std::int32_t width = 0;
  std::int32_t height = 0;
  m_knobWidth = 0;
  if (m_knob.GetTextureSize(width, height)) {
    m_knobWidth = static_cast<std::uint32_t>(std::max(width, 0));
    m_knob.SetSize(width, height);
    // Centred on the knob, in the parent's frame, so a nested slider lands
    // where a top-level one does.
    const Vector2 position = GetPosition();
    const Vector2 size = GetSize();
    SetPosition(position.x, position.y + (size.y - static_cast<float>(height)) / 2.0f);
    SetSize(size.x, static_cast<float>(height));
  }
  States();
  ComputeStep();
}

std::int32_t HorizSlider::States() {
  if (m_pNumStates->IsChanged()) {
    m_states = m_pNumStates->Get();
    ComputeStep();
  }
  return m_states;
}

// A width of 220, a 20 wide knob and 101 states give (220 - 20) / 100 = 2 pixels a step. Below two
// states there is no gap to divide by.
void HorizSlider::ComputeStep() {
  m_step = m_states >= 2 ? (GetSize().x - static_cast<float>(m_knobWidth)) / static_cast<float>(m_states - 1)
                         : 0.0f;
}

std::int32_t HorizSlider::SnapState(float offset, float step, std::int32_t states) {
  // Written as negated comparisons so that a NaN also gives state 0.
  if (states <= 1 || !(step > 0.0f) || !(offset > step / 2.0f)) return 0;
  const double steps = std::ceil(static_cast<double>(offset) / static_cast<double>(step));
  // Capped before the cast, since a huge quotient would not fit in 32 bits.
  if (!(steps < static_cast<double>(states - 1))) return states - 1;
  auto state = static_cast<std::int32_t>(steps);
  // Float rounding: the smallest i with offset <= i x step.
  for (int k = 0; k < 2 && state > 1 && offset <= static_cast<float>(state - 1) * step; ++k) --state;
  for (int k = 0; k < 2 && state < states - 1 && offset > static_cast<float>(state) * step; ++k) ++state;
  return std::max(state, 1);
}

void HorizSlider::Snap(float offset) {
  const std::int32_t states = States();
  if (states > 1) {
    const std::int32_t state = SnapState(offset, m_step, states);
    if (state != m_state) {
      // Stored before the message goes out, so a listener reads the new state.
      m_state = state;
      MessageInt message(m_state);
      m_pOnChange->Send(message);
    }
  }
  m_knobOffset = static_cast<float>(m_state) * m_step;
}

void HorizSlider::OnSetPos(MessageInt& message) {
  const std::int32_t states = States();
  // The min comes first, so zero or negative counts end at 0: for 5 with 0 states, min gives -1
  // and max gives 0.
  m_state = std::max(0, std::min(message.value, states - 1));
  m_knobOffset = static_cast<float>(m_state) * m_step;
}

void HorizSlider::OnMouseMove(const MouseState& mouse) {
  const bool over = m_knob.HitTest(static_cast<float>(mouse.GetX()), static_cast<float>(mouse.GetY()));
  if (over && m_knob.GetTextureCount() > 1) {
    m_knob.SetTextureIndex(1);
  } else if (m_knob.GetTextureCount() > 0) {
    m_knob.SetTextureIndex(0);
  }
  // Frozen during a press: a drag goes on when the mouse leaves the knob, and a press beside the
  // knob never picks it up.
  if (!m_bPressed) {
    if (over) {
      if (m_bOffKnob && GetGui()) GetGui()->GetSoundCallback()->PlayHoverSound();
      m_bOffKnob = false;
    } else {
      m_bOffKnob = true;
    }
    m_grabOffset = static_cast<float>(mouse.GetX()) - static_cast<float>(m_knob.GetX());
  }
  m_lastMouseX = mouse.GetX();
}

void HorizSlider::OnLeftPressed() {
  m_bPressed = true;
  CapturedControl::Set(this);
}

void HorizSlider::OnLeftHeld() {
  if (m_bOffKnob) return;
  const float x = GetAbsolutePosition().x;
  const float highest = x + GetSize().x - static_cast<float>(m_knobWidth);
  // The lower bound wins when the track is narrower than the knob.
  const float edge = std::max(x, std::min(static_cast<float>(m_lastMouseX) - m_grabOffset, highest));
  // With the track at 100, a grab offset of 5 and the mouse at 108, edge is 103 and the offset 3;
  // two-pixel steps give state 2.
  Snap(edge - x);
}

void HorizSlider::OnLeftReleased() {
  if (!m_bOffKnob) {
    if (GetGui()) GetGui()->GetSoundCallback()->PlayPressSound();
    m_pLeftReleased->EmitEmpty();
  }
  CapturedControl::Set(nullptr);
  // Clears the pressed state and marks the mouse as off the knob, so it must follow the test
  // above.
  OnMouseExit();
}

void HorizSlider::OnMouseExit() {
  if (m_knob.GetTextureCount() > 0) m_knob.SetTextureIndex(0);
  m_bPressed = false;
  m_bOffKnob = true;
}

void HorizSlider::Update(float /*seconds*/) {
  if (ColourChanged()) m_knob.SetColour(GetColourInput()->Get());
  if (IsRotationDirty()) m_knob.SetRotation(GetRotationInput()->Get());
  if (AlphaChanged() || DisabledChanged()) m_knob.SetAlpha(DrawnAlpha(*this));
  if (SizeChanged()) {
    ComputeStep();
    // Goes through OnSetPos to move the knob to the new step without sending OnChange.
    MessageInt again(m_state);
    OnSetPos(again);
  }
  States();
  const Vector2 at = GetAbsolutePosition();
  m_knob.SetPosition(QyFloatToInt(at.x + m_knobOffset), QyFloatToInt(at.y));
}

void HorizSlider::Render() {
  m_knob.Render();
}

}  // namespace Gui
