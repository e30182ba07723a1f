/*
 * Turns one frame's mouse state into calls on a linked chain of policies. The state is read again
 * for each policy, so one that declines passes the whole frame on unchanged.
 */
#include "gui/InputPolicy.h"

#include "gui/MouseState.h"

namespace Gui {

bool InputPolicy::Dispatch(InputPolicy* first, const MouseState& mouse) {
  constexpr std::uint32_t kLeft = MouseState::kLeft;
  constexpr std::uint32_t kRight = MouseState::kRight;
  constexpr std::uint32_t kMiddle = MouseState::kMiddle;
  bool handled = false;
  for (InputPolicy* policy = first; policy; policy = policy->m_pNext) {
    policy->BeginFrame();
    if (mouse.GetButtonState(kLeft, MouseState::PRESSED)) policy->OnLeftPressed();
    if (mouse.GetButtonState(kRight, MouseState::PRESSED)) policy->OnRightPressed();
    if (mouse.GetButtonState(kMiddle, MouseState::PRESSED)) policy->OnMiddlePressed();
    // A button that goes down this frame is also down, so its press is followed by a hold in the
    // same pass.
    if (mouse.GetButtonState(kLeft, MouseState::DOWN)) policy->OnLeftHeld();
    if (mouse.GetButtonState(kRight, MouseState::DOWN)) policy->OnRightHeld();
    if (mouse.GetButtonState(kMiddle, MouseState::DOWN)) policy->OnMiddleHeld();
    if (mouse.GetButtonState(kLeft, MouseState::RELEASED)) policy->OnLeftReleased();
    if (mouse.GetButtonState(kRight, MouseState::RELEASED)) policy->OnRightReleased();
    if (mouse.GetButtonState(kMiddle, MouseState::RELEASED)) policy->OnMiddleReleased();
    if (mouse.GetWheel() != 0) policy->OnWheel(mouse.GetWheel());
    // Asked after the events, so a policy can answer by what its handlers just did.
    handled = policy->IsHandled();
    if (handled) break;
  }
  return handled;
}

}  // namespace Gui
