#pragma once
// Window classes, window creation, and what the desktop measures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Rect.h"
#include "platform/Window.h"
#include "platform/WindowClass.h"

namespace platform {

/// The thickness of window frames and bars, in pixels.
struct FrameMetrics {
  int32_t sizingFrameX = 0;   ///< frame of a resizable window, horizontal
  int32_t sizingFrameY = 0;   ///< frame of a resizable window, vertical
  int32_t fixedFrameX = 0;    ///< frame of a captioned window that cannot be resized, horizontal
  int32_t fixedFrameY = 0;    ///< frame of a captioned window that cannot be resized, vertical
  int32_t captionHeight = 0;  ///< title bar
  int32_t menuHeight = 0;     ///< one-line menu bar
};

/// What CreateWindow needs.
struct WindowCreateParams {
  std::string className;  ///< a registered class
  std::string title;      ///< 8-bit text
  uint32_t style = 0;     ///< WS_*
  Rect windowRect;        ///< frame included, screen coordinates
};

/// Window classes and windows. Main thread only.
class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  /// Registers a class; false when its name is empty or already registered
  /// or it has no procedure.
  virtual bool RegisterClass(const WindowClass& windowClass) = 0;

  /// Creates a hidden top-level window of a registered class (WM_CREATE is
  /// sent to its procedure; a result of -1 refuses the creation). Null when
  /// the class is unknown or the window cannot be made.
  virtual std::unique_ptr<Window> CreateWindow(const WindowCreateParams& params) = 0;

  /// The size of the primary screen.
  virtual Size ScreenSize() const = 0;

  /// The frame and bar thicknesses windows are built with.
  virtual FrameMetrics GetFrameMetrics() const = 0;

  /// The window rectangle that has `client` as its client area for a window
  /// of `style` (with a one-line menu bar when `hasMenu`).
  Rect AdjustWindowRect(const Rect& client, uint32_t style, bool hasMenu) const;

  /// Told each time the application becomes the active one (true) or stops
  /// being it (false). One listener; an empty function removes it.
  void SetActivationListener(std::function<void(bool active)> listener) {
    activationListener_ = std::move(listener);
  }

 protected:
  void NotifyActivation(bool active) const {
    if (activationListener_) activationListener_(active);
  }

 private:
  std::function<void(bool active)> activationListener_;
};

}  // namespace platform
