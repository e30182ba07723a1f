#pragma once
// The mouse cursor: its shape, its show count and its confinement.

#include "platform/Rect.h"

namespace platform {

/// The cursor shapes the system uses. None hides the cursor.
enum class CursorShape { None, Arrow };

/// The mouse cursor. Main thread only.
class CursorControl {
 public:
  virtual ~CursorControl() = default;

  /// Raises (show) or lowers (hide) the display count by one and returns the
  /// new count. The cursor is drawn while the count is 0 or more and the
  /// shape is not None. The count starts at 0.
  virtual int ShowCursor(bool show) = 0;

  /// Sets the shape over the application's windows; returns the one before.
  virtual CursorShape SetCursor(CursorShape shape) = 0;

  /// Confines the cursor to a rectangle in screen coordinates; null releases
  /// any confinement.
  virtual void ClipCursor(const Rect* screenRect) = 0;
};

}  // namespace platform
