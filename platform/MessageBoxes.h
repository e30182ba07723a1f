#pragma once
// Modal message boxes with one OK button.

#include <string_view>

namespace platform {

class Window;

/// The icon a message box shows.
enum class MessageBoxIcon { None, Error, Warning, Information, Question };

/// Message boxes. Main thread only.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  /// Shows a modal box with `text`, `caption` (both 8-bit texts) and an OK
  /// button, over `owner` when it is not null, and waits until it is closed.
  /// Returns IDOK, or 0 when no box could be shown (the text then goes to the
  /// standard error stream so that it is not lost).
  virtual int Show(Window* owner, std::string_view text, std::string_view caption, MessageBoxIcon icon) = 0;
};

}  // namespace platform
