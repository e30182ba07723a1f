#pragma once
// The window-message vocabulary of the application shell: message ids, the
// codes they carry and the window and class styles. The numbers are those of
// the Windows message vocabulary, so a window procedure reads as its table.

#include <cstdint>

namespace platform {

// Message ids.
inline constexpr uint32_t WM_NULL = 0x0000;
inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_SETTEXT = 0x000C;  // lParam: the new title, a zero-terminated char16_t text
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_SHOWWINDOW = 0x0018;
inline constexpr uint32_t WM_ACTIVATEAPP = 0x001C;
inline constexpr uint32_t WM_SETCURSOR = 0x0020;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_SIZING = 0x0214;
/// First id free for the program's own messages.
inline constexpr uint32_t WM_USER = 0x0400;

// WM_SYSCOMMAND wParam (the low four bits are the system's own and ignored).
inline constexpr uintptr_t SC_SIZE = 0xF000;
inline constexpr uintptr_t SC_MOVE = 0xF010;
inline constexpr uintptr_t SC_MINIMIZE = 0xF020;
inline constexpr uintptr_t SC_MAXIMIZE = 0xF030;
inline constexpr uintptr_t SC_CLOSE = 0xF060;
inline constexpr uintptr_t SC_KEYMENU = 0xF100;
inline constexpr uintptr_t SC_RESTORE = 0xF120;

// WM_SIZE wParam; lParam = MakeLParam(client width, client height).
inline constexpr uintptr_t SIZE_RESTORED = 0;
inline constexpr uintptr_t SIZE_MINIMIZED = 1;
inline constexpr uintptr_t SIZE_MAXIMIZED = 2;

// WM_SIZING wParam (the edge being dragged); lParam points to the proposed
// window rectangle (a platform::Rect), which the procedure may change.
inline constexpr uintptr_t WMSZ_LEFT = 1;
inline constexpr uintptr_t WMSZ_RIGHT = 2;
inline constexpr uintptr_t WMSZ_TOP = 3;
inline constexpr uintptr_t WMSZ_TOPLEFT = 4;
inline constexpr uintptr_t WMSZ_TOPRIGHT = 5;
inline constexpr uintptr_t WMSZ_BOTTOM = 6;
inline constexpr uintptr_t WMSZ_BOTTOMLEFT = 7;
inline constexpr uintptr_t WMSZ_BOTTOMRIGHT = 8;

// WM_SETCURSOR lParam: MakeLParam(hit-test code, mouse message id); wParam is
// the window under the cursor (WindowFromWParam).
inline constexpr uint16_t HTNOWHERE = 0;
inline constexpr uint16_t HTCLIENT = 1;
inline constexpr uint16_t HTCAPTION = 2;

// WM_ACTIVATE wParam (low word).
inline constexpr uintptr_t WA_INACTIVE = 0;
inline constexpr uintptr_t WA_ACTIVE = 1;

// Window styles.
inline constexpr uint32_t WS_OVERLAPPED = 0x00000000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;  // title bar, includes WS_BORDER
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Window-class styles (recorded; they change nothing in this layer).
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_DBLCLKS = 0x0008;

// Answers of a message box.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Flags of an accelerator entry.
inline constexpr uint8_t FVIRTKEY = 0x01;
inline constexpr uint8_t FSHIFT = 0x04;
inline constexpr uint8_t FCONTROL = 0x08;
inline constexpr uint8_t FALT = 0x10;

// Key-message lParam bits (bits 0-15 repeat count, 16-23 scan code).
inline constexpr intptr_t KF_EXTENDED_BIT = intptr_t{1} << 24;
inline constexpr intptr_t KF_ALTDOWN_BIT = intptr_t{1} << 29;
inline constexpr intptr_t KF_REPEAT_BIT = intptr_t{1} << 30;  // the key was already down
inline constexpr intptr_t KF_UP_BIT = intptr_t{1} << 31;      // the key is being released

/// Packs two 16-bit values the way size, position and hit-test messages do.
constexpr intptr_t MakeLParam(int32_t low, int32_t high) {
  return static_cast<intptr_t>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                                     ((static_cast<uint32_t>(high) & 0xFFFFu) << 16)));
}
/// The low 16 bits, unsigned.
constexpr uint16_t LowWord(intptr_t value) {
  return static_cast<uint16_t>(static_cast<uintptr_t>(value) & 0xFFFFu);
}
/// Bits 16-31, unsigned.
constexpr uint16_t HighWord(intptr_t value) {
  return static_cast<uint16_t>((static_cast<uintptr_t>(value) >> 16) & 0xFFFFu);
}
/// The low 16 bits as a signed coordinate (WM_MOVE positions may be negative).
constexpr int16_t SignedLowWord(intptr_t value) {
  return static_cast<int16_t>(LowWord(value));
}
/// Bits 16-31 as a signed coordinate.
constexpr int16_t SignedHighWord(intptr_t value) {
  return static_cast<int16_t>(HighWord(value));
}

}  // namespace platform
