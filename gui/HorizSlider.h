#pragma once
// A horizontal slider with states.

#include <cstdint>

#include "gui/Control.h"
#include "gui/ControlDef.h"
#include "gui/RenderRect.h"
#include "gui/Signal.h"

namespace Gui {

/// A knob (Data 0, Data 1 while the mouse is over it) dragged along a
/// horizontal track in "NumStates" discrete positions: a drag sends
/// "OnChange" with each new state and "left_released" at its end; "SetPos"
/// sets the state silently. Holds the mouse capture from a left press to
/// its release.
class HorizSlider : public Control {
 public:
  explicit HorizSlider(const ControlDef& definition);
  void Init(const ControlDef& definition) override;
  void OnHoverStart() override {}
  void OnPressSound() override {}
  void OnLeftPressed() override;
  void OnLeftReleased() override;
  void OnLeftHeld() override;
  void OnMouseExit() override;
  void Update(float seconds) override;
  void Render() override;
  bool IsInteractive() const override { return true; }
  void OnMouseMove(const MouseState& mouse) override;

  std::int32_t GetState() const { return m_state; }
  float GetStep() const { return m_step; }
  float GetKnobOffset() const { return m_knobOffset; }
  const RenderRect& GetKnob() const { return m_knob; }

  /// The state of knob offset `offset` with `states` states `step` pixels
  /// apart: 0 up to half a step, else the smallest i with
  /// offset <= i x step, at most states - 1; 0 when the step is not above 0.
  static std::int32_t SnapState(float offset, float step, std::int32_t states);

 private:
  void OnSetPos(MessageInt& message);
  /// Recomputes the step when "NumStates" changed; the number of states.
  std::int32_t States();
  void ComputeStep();
  void Snap(float offset);

  RenderRect m_knob;
  float m_knobOffset = 0.0f;
  std::uint32_t m_knobWidth = 0;
  float m_grabOffset = 0.0f;
  std::int32_t m_lastMouseX = 0;
  bool m_bPressed = false;
  bool m_bOffKnob = true;
  std::int32_t m_state = 0;
  std::int32_t m_states = 101;
  float m_step = 0.0f;
  ValueIn<std::int32_t>* m_pNumStates = nullptr;
  Signal<MessageInt>* m_pOnChange = nullptr;
  Signal<MessageEmpty>* m_pLeftReleased = nullptr;
};

}  // namespace Gui
