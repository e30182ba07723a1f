#pragma once
// The game's mouse: the cursor over the set and the GUI.

#include <cstdint>
#include <memory>

#include "gui/GString.h"
#include "gui/Messages.h"
#include "gui/Signal.h"

class ZORInteractMapBase;

namespace Gui {
class Gui;
}  // namespace Gui

/// The PC mouse controller: whether it is active, the pointer, wheel and
/// buttons of the last frame, which the application hands to the GUI, and
/// the cursor's look. The interaction code sets the cursor type each frame;
/// `UpdateCursor` turns it into the hover icon, the hover overlay and the
/// image flag, which it sends to the GUI layer "Mouse" on the signals
/// "ChangeHoverIcon", "ChangeHoverOverlay" and "ChangeImage" when they
/// change. Its PC form reads the device (`ZORMouseControllerPC`). Main
/// thread only.
class ZORMouseController {
 public:
  /// The cursor types the interaction code sets.
  enum CursorType : std::int32_t {
    CURSOR_MENU = 0,
    CURSOR_PLAIN = 1,
    CURSOR_INTERACTABLE = 2,
    CURSOR_INVENTORY_ITEM = 4,
    CURSOR_GRAB_CLIMB = 6,
    CURSOR_HANG_DROP = 7,
    CURSOR_SHIMMY = 8,
    CURSOR_SPECIAL_MOVE = 9,
    CURSOR_MAP_EXIT = 10,
    CURSOR_MODEL_PART = 11,
  };

  explicit ZORMouseController(std::int32_t mode) : m_mode(mode) {}
  virtual ~ZORMouseController();
  ZORMouseController(const ZORMouseController&) = delete;
  ZORMouseController& operator=(const ZORMouseController&) = delete;

  /// Makes the mouse inactive (the logo movies take no clicks), and active.
  virtual void Disable() { m_bActive = false; }
  virtual void Enable() { m_bActive = true; }
  /// The mouse is enabled and the application's input lock-out has run
  /// out.
  bool IsActive() const;
  bool IsEnabled() const { return m_bActive; }
  /// Each frame: the wheel movement is cleared, then the position, wheel
  /// and buttons are read (`UpdatePosition`).
  virtual void Update();
  /// Makes the device again (the window's activation changed); nothing here.
  virtual void RecreateDevice() {}
  /// Whether the mouse has a wheel.
  virtual bool HasWheel() const { return false; }
  /// Whether there is a mouse to read: none behind this plain controller.
  virtual bool HasMouse() const { return false; }
  /// The position becomes the middle of the screen.
  void Centre();
  /// The screen's size in pixels.
  void SetScreenSize(std::int32_t width, std::int32_t height) {
    m_screenWidth = width;
    m_screenHeight = height;
  }
  /// The left and right buttons now and at the update before.
  bool IsLeftDown() const { return m_bLeft; }
  bool IsRightDown() const { return m_bRight; }
  bool WasLeftDown() const { return m_bPreviousLeft; }
  bool WasRightDown() const { return m_bPreviousRight; }
  std::int32_t GetMode() const { return m_mode; }

  /// The pointer's position, the wheel and the three buttons (bits 0..2) of
  /// the last frame.
  void SetState(std::int32_t x, std::int32_t y, std::int32_t wheel, std::uint32_t buttons) {
    m_x = x;
    m_y = y;
    m_wheel = wheel;
    m_buttons = buttons;
  }
  std::int32_t GetX() const { return m_x; }
  std::int32_t GetY() const { return m_y; }
  std::int32_t GetWheel() const { return m_wheel; }
  std::uint32_t GetButtons() const { return m_buttons; }

  /// The cursor type of this frame (`CursorType`).
  void SetCursorType(std::int32_t type) { m_cursorType = type; }
  std::int32_t GetCursorType() const { return m_cursorType; }
  bool IsSpecialMoveCursor() const { return m_cursorType == CURSOR_SPECIAL_MOVE; }
  /// Nothing is hovered: the cursor type becomes the menu's (0), so the
  /// next update takes any hover icon away.
  void ClearHover() { m_cursorType = CURSOR_MENU; }

  /// Brings the cursor's look up to date with the cursor type and what is
  /// hovered (`hovered`: the current interact map, or null). Nothing while
  /// the mouse is not active, nor when the type is the last update's and
  /// is not one whose look follows the hovered thing (2, 3, 4, 11). Only
  /// what changed is sent: a new hover icon or overlay (by its text), and
  /// the image flag when it changed or the cursor's image name did.
  virtual void UpdateCursor(const ZORInteractMapBase* hovered);

  /// What was sent last.
  const char* GetSentHoverIcon() const { return m_sentHoverIcon.c_str(); }
  const char* GetSentHoverOverlay() const { return m_sentHoverOverlay.c_str(); }
  bool GetSentImage() const { return m_sentImage; }
  /// The name of the image the cursor shows (the hovered thing's).
  const char* GetCursorImageName() const { return m_cursorImageName.c_str(); }

  /// Makes the three signals under the application's GUI, unless they exist
  /// for it already (the first sending does it otherwise); false without a GUI.
  bool BindGuiSignals();
  /// Deletes the signals; the application does it before its GUI goes.
  void ReleaseGuiSignals();

 protected:
  /// Reads the position, adds the wheel movement and takes the buttons;
  /// nothing here.
  virtual void UpdatePosition() {}
  /// Takes the two buttons' states, keeping the previous ones, and shows
  /// them in the button bits (0 left, 1 right).
  void SetButtonStates(bool left, bool right);

  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_wheel = 0;

 private:
  std::int32_t m_mode;
  bool m_bActive = true;
  std::uint32_t m_buttons = 0;
  bool m_bLeft = false;
  bool m_bRight = false;
  bool m_bPreviousLeft = false;
  bool m_bPreviousRight = false;
  std::int32_t m_screenWidth = 0;
  std::int32_t m_screenHeight = 0;
  std::int32_t m_cursorType = CURSOR_MENU;
  std::int32_t m_previousCursorType = CURSOR_MENU;
  Gui::GString<char> m_sentHoverIcon;
  Gui::GString<char> m_sentHoverOverlay;
  bool m_sentImage = false;
  Gui::GString<char> m_cursorImageName;
  Gui::Gui* m_pSignalGui = nullptr;
  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_hoverIconSignal;
  std::unique_ptr<Gui::Signal<Gui::MessageString>> m_hoverOverlaySignal;
  std::unique_ptr<Gui::Signal<Gui::MessageInt>> m_imageSignal;
};
