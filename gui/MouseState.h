#pragma once
// What the mouse did this frame, as the GUI sees it.

#include <cstdint>

namespace Gui {

class CoordSystem;

/// The frame's mouse: whether it takes part, its point, wheel and buttons
/// (1 left, 2 right, 4 middle) with those of the previous update, and the
/// point a layer puts in place of it during a hit test. Main thread only.
class MouseState {
 public:
  enum ButtonKind : std::int32_t { PRESSED = 0, DOWN = 1, RELEASED = 2 };
  static constexpr std::uint32_t kLeft = 1;
  static constexpr std::uint32_t kRight = 2;
  static constexpr std::uint32_t kMiddle = 4;

  /// Binds the GUI root's coordinate system.
  void Init(CoordSystem* system) { m_pCoordSystem = system; }

  /// Takes the frame's mouse: whether the game's mouse is active, its
  /// position in the reference space (turned into layout units by the
  /// coordinate system's layout / reference ratios, truncated), its wheel
  /// and the three buttons as bits (1 left, 2 right, 4 middle); the
  /// movement becomes the old point minus the new (none at the first
  /// update). Marks the state updated this frame.
  void Update(bool active, std::int32_t x, std::int32_t y, std::int32_t wheel, std::uint32_t buttons);

  bool IsActive() const { return m_bActive; }
  void SetActive(bool active) { m_bActive = active; }
  /// The point hit tests read: the converted point while one is set.
  std::int32_t GetX() const { return m_bUseConverted ? m_convertedX : m_x; }
  std::int32_t GetY() const { return m_bUseConverted ? m_convertedY : m_y; }
  std::int32_t GetWheel() const { return m_wheel; }
  /// Old point minus new point of the last update.
  std::int32_t GetMovementX() const { return m_movementX; }
  std::int32_t GetMovementY() const { return m_movementY; }
  std::uint32_t GetButtons() const { return m_buttons; }
  /// Pressed: down now and not before; down: down now; released: down
  /// before and not now. Other kinds are false.
  bool GetButtonState(std::uint32_t button, std::int32_t kind) const;

  /// A layer's point for the hit test of its tree, until `ClearConvertedPoint`.
  void SetConvertedPoint(std::int32_t x, std::int32_t y) {
    m_convertedX = x;
    m_convertedY = y;
    m_bUseConverted = true;
  }
  void ClearConvertedPoint() { m_bUseConverted = false; }
  bool IsUsingConvertedPoint() const { return m_bUseConverted; }

  bool WasUpdated() const { return m_bUpdated; }
  void ClearUpdated() { m_bUpdated = false; }

 private:
  CoordSystem* m_pCoordSystem = nullptr;
  std::uint32_t m_previousButtons = 0;
  std::uint32_t m_buttons = 0;
  std::int32_t m_movementX = 0;
  std::int32_t m_movementY = 0;
  std::int32_t m_convertedX = 0;
  std::int32_t m_convertedY = 0;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_wheel = 0;
  bool m_bUseConverted = false;
  bool m_bActive = false;
  bool m_bUpdated = false;
  bool m_bFirstUpdate = true;
};

}  // namespace Gui
