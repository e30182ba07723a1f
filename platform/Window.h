#pragma once
// A top-level window with a window procedure, in the Windows message model:
// messages are either sent (the procedure runs at once, inside the call that
// caused them) or posted to the queue and delivered by MessageQueue::Dispatch.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Rect.h"

namespace platform {

class Window;

/// Receives every message of a window: (window, message id, wParam, lParam).
/// What it does not handle itself it passes to Window::DefaultProcedure and
/// returns that result.
using WindowProcedure =
    std::function<intptr_t(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam)>;

/// How Window::Show changes the window.
enum class ShowCommand {
  Hide,      ///< hidden, keeps its state
  Show,      ///< shown in its current state and activated
  Minimise,  ///< minimised (sends WM_SIZE with SIZE_MINIMIZED)
  Restore,   ///< shown and restored from minimised (sends WM_SIZE with SIZE_RESTORED)
};

/// The stock brushes a window can be painted with.
enum class StockBrush { Black, White };

/// A window's picture: `width` x `height` pixels, rows from the top, each
/// pixel 0xAARRGGBB.
struct IconImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> argb;
};

/// A top-level window.
///
/// The creator owns it (WindowSystem::CreateWindow returns a unique_ptr).
/// Destroy() ends the window (WM_DESTROY is sent, the on-screen window goes)
/// but leaves this object, which then answers IsAlive() == false; the
/// destructor destroys a window that is still alive. Every window must be
/// released before the Platform that made it. Main thread only.
class Window {
 public:
  virtual ~Window() = default;

  /// False once the window has been destroyed (by Destroy or by the default
  /// handling of WM_CLOSE).
  virtual bool IsAlive() const = 0;

  /// Destroys the window: sends WM_DESTROY, removes the on-screen window and
  /// drops its queued messages. Does nothing when it is already destroyed.
  virtual void Destroy() = 0;

  /// Shows, hides, minimises or restores the window. The first time it is
  /// shown it gets WM_SIZE and WM_MOVE; showing it makes the application
  /// active (WM_ACTIVATEAPP) and gives it the keyboard focus.
  virtual void Show(ShowCommand command) = 0;

  /// True while the window is shown.
  virtual bool IsVisible() const = 0;

  /// True while the window is minimised.
  virtual bool IsMinimised() const = 0;

  /// True while this window has the keyboard focus.
  virtual bool HasFocus() const = 0;

  /// Sends WM_PAINT at once when part of the window needs painting.
  virtual void Update() = 0;

  /// Marks the whole client area for painting; with `erase` the next
  /// BeginPaint first sends WM_ERASEBKGND. WM_PAINT comes from the queue
  /// when no other message is waiting.
  virtual void Invalidate(bool erase) = 0;

  /// Starts painting (from a WM_PAINT handler): sends WM_ERASEBKGND when an
  /// erase is pending and returns the client rectangle. Pair with EndPaint,
  /// or use PaintScope.
  virtual Rect BeginPaint() = 0;

  /// Fills a client rectangle with a stock brush (only between BeginPaint and
  /// EndPaint, or from WM_ERASEBKGND).
  virtual void FillRect(const Rect& rect, StockBrush brush) = 0;

  /// Ends painting: the client area no longer needs painting.
  virtual void EndPaint() = 0;

  /// The client area, origin at its top-left corner (left = top = 0).
  virtual Rect ClientRect() const = 0;

  /// The whole window, frame included, in screen coordinates.
  virtual Rect WindowRect() const = 0;

  /// Moves and sizes the window to `windowRect` (frame included, screen
  /// coordinates), as the program's own request: the on-screen window
  /// follows, WM_SIZE is sent when the client size changed (not while
  /// minimised, and then the client area is invalidated) and WM_MOVE when the
  /// client area's place changed. Does nothing once the window is destroyed.
  virtual void Place(const Rect& windowRect) = 0;

  /// The window style given at creation (WS_* of platform/Messages.h).
  virtual uint32_t Style() const = 0;

  /// The title given at creation or by WM_SETTEXT.
  virtual const std::string& Title() const = 0;

  /// Shows `icon` as the window's picture (title bar, task switcher) where
  /// the desktop has one; the window keeps it, readable through Icon.
  virtual void SetIcon(const IconImage& icon) = 0;
  /// The picture SetIcon gave; empty before.
  virtual const IconImage& Icon() const = 0;

  /// Calls this window's procedure at once and returns its result (0 when the
  /// window has been destroyed).
  virtual intptr_t Send(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

  /// The system's default handling of a message:
  /// - WM_SYSCOMMAND: SC_CLOSE sends WM_CLOSE; SC_MINIMIZE minimises;
  ///   SC_RESTORE restores; SC_KEYMENU and others do nothing;
  /// - WM_CLOSE destroys the window (WM_DESTROY follows);
  /// - WM_SYSKEYDOWN: Alt+F4 sends WM_SYSCOMMAND with SC_CLOSE;
  /// - WM_PAINT: BeginPaint and EndPaint (the area counts as painted);
  /// - WM_ERASEBKGND: fills the client area with the class background, 1;
  /// - WM_SETTEXT: the zero-terminated UTF-16 text at lParam (null: empty)
  ///   becomes the title (kept in 8-bit form by Title); 1;
  /// - WM_SETCURSOR: over the client area sets the class cursor and
  ///   returns 1, else 0;
  /// - every other message: 0.
  virtual intptr_t DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

/// BeginPaint and EndPaint as a scope.
class PaintScope {
 public:
  explicit PaintScope(Window& window) : window_(window), client_(window.BeginPaint()) {}
  ~PaintScope() { window_.EndPaint(); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  /// The client rectangle BeginPaint returned.
  const Rect& Client() const { return client_; }
  /// Fills a client rectangle with a stock brush.
  void Fill(const Rect& rect, StockBrush brush) { window_.FillRect(rect, brush); }

 private:
  Window& window_;
  Rect client_;
};

}  // namespace platform
