#pragma once
// Lets the application decide whether a system close request may proceed.

#include <cstdint>

/// Asked by the window procedure when the system asks to close the main
/// window (the title bar's close button, Alt+F4). Without a callback the
/// request is refused.
class QyAppMessageCallback {
 public:
  virtual ~QyAppMessageCallback() = default;

  /// Non-zero lets the close request proceed.
  virtual std::uint8_t OnCloseRequest() = 0;
};
