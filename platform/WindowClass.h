#pragma once
// What windows of one class share.

#include <cstdint>
#include <string>

#include "platform/CursorControl.h"
#include "platform/Window.h"

namespace platform {

/// A window class, registered with WindowSystem::RegisterClass before a
/// window of it is created.
struct WindowClass {
  std::string name;                           ///< the class name windows are created by
  uint32_t styles = 0;                        ///< CS_* (recorded, no effect here)
  WindowProcedure procedure;                  ///< receives every message of the class's windows
  int iconResource = 0;                       ///< icon number (recorded; a program file has no icons here)
  CursorShape cursor = CursorShape::Arrow;    ///< set by the default WM_SETCURSOR handling
  StockBrush background = StockBrush::Black;  ///< used by the default WM_ERASEBKGND handling
};

}  // namespace platform
