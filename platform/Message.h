#pragma once
// One window message as the queue delivers it.

#include <cstdint>

#include "platform/Rect.h"

namespace platform {

class Window;

/// A message in the Windows vocabulary: id, wParam and lParam as the window
/// procedure reads them (see platform/Messages.h for what each id carries).
struct Message {
  Window* window = nullptr;  ///< the target; null for WM_QUIT and thread messages
  uint32_t id = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  uint32_t time = 0;  ///< tick count (ms) when the message was queued
};

/// The window a WM_SETCURSOR wParam names.
inline Window* WindowFromWParam(uintptr_t wParam) {
  return reinterpret_cast<Window*>(wParam);
}
/// A window as a wParam (WM_SETCURSOR).
inline uintptr_t WParamFromWindow(Window* window) {
  return reinterpret_cast<uintptr_t>(window);
}
/// The rectangle a WM_SIZING lParam points to; the procedure may change it.
inline Rect* RectFromLParam(intptr_t lParam) {
  return reinterpret_cast<Rect*>(lParam);
}
/// A rectangle as a WM_SIZING lParam.
inline intptr_t LParamFromRect(Rect* rect) {
  return reinterpret_cast<intptr_t>(rect);
}

}  // namespace platform
