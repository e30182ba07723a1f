#pragma once
// A handler in the GUI's chain of mouse-input policies.

#include <cstdint>

namespace Gui {

class MouseState;

/// Each frame's mouse events walk the chain from the GUI's own policy along
/// the next pointers until one says it handled them. The defaults handle
/// nothing. Main thread only.
class InputPolicy {
 public:
  virtual ~InputPolicy() = default;
  virtual void OnLeftPressed() {}
  virtual void OnMiddlePressed() {}
  virtual void OnRightPressed() {}
  virtual void OnLeftHeld() {}
  virtual void OnMiddleHeld() {}
  virtual void OnRightHeld() {}
  virtual void OnLeftReleased() {}
  virtual void OnMiddleReleased() {}
  virtual void OnRightReleased() {}
  virtual void OnWheel(std::int32_t /*movement*/) {}
  /// Whether the events are handled here (no later policy is asked).
  virtual bool IsHandled() const { return false; }
  /// The start of a frame's input.
  virtual void BeginFrame() {}

  /// The policy behind this one (not owned), or null.
  InputPolicy* GetNext() const { return m_pNext; }
  void SetNext(InputPolicy* next) { m_pNext = next; }

  /// Hands the frame's mouse events to each policy from `first` in turn:
  /// BeginFrame, presses, holds and releases (left, right, middle), the
  /// wheel, then IsHandled, whose true ends the walk. The last answer.
  static bool Dispatch(InputPolicy* first, const MouseState& mouse);

 private:
  InputPolicy* m_pNext = nullptr;
};

}  // namespace Gui
