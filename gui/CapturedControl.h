#pragma once
// The process-wide mouse capture.

namespace Gui {

class Control;

/// The control that has captured the mouse (null: none): it keeps getting
/// the mouse while a button is held. Main thread only.
class CapturedControl {
 public:
  static Control* Get() { return Slot(); }
  static void Set(Control* control) { Slot() = control; }
  /// Tests: no capture.
  static void Reset() { Slot() = nullptr; }

 private:
  static Control*& Slot() {
    static Control* captured = nullptr;
    return captured;
  }
};

}  // namespace Gui
