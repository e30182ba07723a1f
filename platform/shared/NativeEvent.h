#pragma once
// What a backend reports from its desktop, before it becomes window messages.

#include <cstdint>

#include "platform/KeyCodeTable.h"
#include "platform/Rect.h"

namespace platform {

/// One desktop event. Windows are named by their serial number (see
/// ManagedWindow::Serial), so an event for a window destroyed meanwhile is
/// simply dropped.
struct NativeEvent {
  enum class Kind {
    KeyDown,      ///< scancode, repeat, altDown, ctrlDown (modifiers after the change)
    KeyUp,        ///< scancode, altDown, ctrlDown
    CloseButton,  ///< the title bar's close button
    Minimised,
    Restored,
    Maximised,
    FocusGained,
    FocusLost,
    Moved,       ///< position = new client-area origin, screen coordinates
    Resized,     ///< size = new client size, already applied on the desktop
    SizingDrag,  ///< edge (WMSZ_*) and rect = proposed window rectangle
    MouseMoved,  ///< position = client coordinates
    Exposed,     ///< part of the window needs painting
  };

  Kind kind = Kind::Exposed;
  uint64_t window = 0;  ///< serial of the window; 0 = the focus window (keys)
  Scancode scancode = 0;
  bool repeat = false;
  bool altDown = false;
  bool ctrlDown = false;
  Point position;
  Size size;
  uintptr_t edge = 0;
  Rect rect;
};

}  // namespace platform
