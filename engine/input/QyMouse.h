#pragma once
// The engine's mouse over the platform's system mouse.

#include <cstdint>
#include <memory>

#include "engine/input/QyBaseMouse.h"
#include "platform/InputDevice.h"

namespace platform {
class InputDevices;
class Window;
}  // namespace platform

/// Reads the system mouse into five raw axes, [0] cursor x and [2] cursor y
/// in virtual-screen units over the application's render window (clamped to
/// the virtual screen), [1] x and [3] y movement, [4] the wheel in notches,
/// and up to 8 raw buttons. Readers take the cursor from raw axes 0 and 2 or
/// from logical axes 0 and 1.
class QyMouse final : public QyBaseMouse {
 public:
  /// Raw axes.
  static constexpr std::uint32_t RAW_AXIS_COUNT = 5;

  QyMouse();
  ~QyMouse() override;

  /// Opens the system mouse for `window`, names its axes and buttons from
  /// its objects ("Wheel" once; any other axis as "<name>-Abs" and
  /// "<name>-Rel") and acquires it (connected on success). False when it
  /// cannot be opened.
  bool Create(platform::InputDevices& input, const platform::Window* window);

  /// Five button-map entries (left 0x10, right 0x20, middle 0x40, fourth
  /// 0x80, fifth 0x100) and five axis-map entries (cursor x, cursor y,
  /// wheel, x movement, y movement), each kept as far as the mouse has names.
  void SetupControls() override;

  /// Reads the mouse and updates the model. A failed read clears the model,
  /// marks the mouse not connected and, while the cursor state is 0, makes
  /// the system cursor visible again. A render window with a client width
  /// (height) of 0 leaves cursor x (y) as it was.
  void Poll() override;

  /// Raw axis `index` (0 for 5 or more).
  float GetRawAxis(std::uint32_t index) const { return index < RAW_AXIS_COUNT ? m_afRawAxes[index] : 0.0f; }
  /// The cursor-shown flag as it was at the last successful read.
  std::uint32_t GetCursorState() const { return m_uiCursorState; }

 private:
  void AddObjectNames();

  std::unique_ptr<platform::MouseDevice> m_pDevice;
  float m_afRawAxes[RAW_AXIS_COUNT] = {};
  std::uint32_t m_uiCursorState = 1;
};
