/*
 * Holds the state of one window and turns each change to it into the messages its procedure
 * expects. Calls from the program and changes made by the user on the desktop take the same
 * course: the state is updated first, then the message is sent. A procedure may destroy the window
 * during a message, so alive_ is tested again before further work. Messages passed on to
 * DefaultProcedure can come back as calls to Show or Destroy. Only the outer rectangle is stored;
 * the client area is derived from it through the frame insets.
 */
#include "platform/shared/ManagedWindow.h"

#include <algorithm>

#include "platform/Message.h"
#include "platform/Messages.h"
#include "platform/VirtualKeys.h"
#include "platform/shared/MessageSystem.h"
#include "platform/shared/Utf16.h"
#include "platform/shared/Windows1252.h"

namespace platform {

ManagedWindow::ManagedWindow(MessageSystem& system, uint64_t serial,
                             std::shared_ptr<const WindowClass> windowClass, const WindowCreateParams& params)
    : system_(&system),
      serial_(serial),
      class_(std::move(windowClass)),
      title_(params.title),
      style_(params.style),
      windowRect_(params.windowRect) {}

// Destroy does nothing for a window that never got a native window or is already dead, but
// OnReleased must still take it off the system's list. After Orphan there is no system left and
// both steps are skipped.
ManagedWindow::~ManagedWindow() {
  Destroy();
  if (system_) system_->OnReleased(*this);
}

bool ManagedWindow::Attach(std::unique_ptr<NativeWindow> native) {
  native_ = std::move(native);
  alive_ = native_ != nullptr;
  return alive_;
}

// No message is sent. With system_ null, later calls such as Show, Place and Send return without
// effect.
void ManagedWindow::Orphan() {
  native_.reset();
  alive_ = false;
  visible_ = false;
  system_ = nullptr;
}

void ManagedWindow::Destroy() {
  // destroying_ stops a second round when the WM_DESTROY handler itself calls Destroy.
  if (!alive_ || destroying_ || !system_) return;
  destroying_ = true;
  if (native_) native_->Hide();
  visible_ = false;
  // alive_ is still true here, so the handler sees a live window and can send it further messages.
  Send(WM_DESTROY, 0, 0);
  alive_ = false;
  destroying_ = false;
  native_.reset();
  // Must follow the clearing of alive_ and visible_: the system looks for remaining visible
  // windows and must not count this one.
  system_->OnDestroyed(*this);
}

bool ManagedWindow::HasFocus() const {
  return system_ && system_->FocusWindow() == this;
}

void ManagedWindow::ShowFirstTime() {
  if (shownOnce_) return;
  // Set before sending, so a handler that calls Show again does not repeat the first messages.
  shownOnce_ = true;
  SendSize(SIZE_RESTORED);
  // Read after WM_SIZE, whose handler may have moved the window.
  const Rect client = ScreenClientRect();
  Send(WM_MOVE, 0, MakeLParam(client.left, client.top));
}

void ManagedWindow::SendSize(uintptr_t kind) {
  const Rect client = ClientRect();
  Send(WM_SIZE, kind, kind == SIZE_MINIMIZED ? 0 : MakeLParam(client.Width(), client.Height()));
}

void ManagedWindow::Show(ShowCommand command) {
  if (!alive_ || !system_) return;
  switch (command) {
    case ShowCommand::Hide:
      if (!visible_) return;
      native_->Hide();
      visible_ = false;
      if (HasFocus()) system_->Deactivate();
      return;
    case ShowCommand::Show:
      native_->Show();
      visible_ = true;
      ShowFirstTime();
      Invalidate(true);
      if (!minimised_) system_->Activate(*this);
      return;
    case ShowCommand::Minimise:
      native_->Minimise();
      visible_ = true;
      // A window first shown minimised gets WM_SIZE with its normal size and WM_MOVE before the
      // WM_SIZE for minimising.
      ShowFirstTime();
      if (!alive_) return;
      OnUserMinimised();
      return;
    case ShowCommand::Restore:
      native_->Restore();
      visible_ = true;
      ShowFirstTime();
      if (!alive_) return;
      OnUserRestored(false);
      return;
  }
}

void ManagedWindow::OnUserMinimised() {
  if (!alive_ || minimised_) return;
  minimised_ = true;
  SendSize(SIZE_MINIMIZED);
  // A minimised window gives up the activation, as on a desktop where the
  // next program's window comes to the front.
  if (alive_ && system_ && HasFocus()) system_->Deactivate();
}

void ManagedWindow::OnUserRestored(bool maximised) {
  if (!alive_ || !system_) return;
  const bool wasMinimised = minimised_;
  // A repeated report sends nothing. Restoring a window that is neither minimised nor maximised
  // also ends here, without activating it.
  if (!wasMinimised && maximised_ == maximised) return;
  minimised_ = false;
  maximised_ = maximised;
  SendSize(maximised ? SIZE_MAXIMIZED : SIZE_RESTORED);
  if (!alive_) return;
  Invalidate(true);
  // Only the return from the minimised state activates; maximising a window in place leaves the
  // focus where it was.
  if (wasMinimised) system_->Activate(*this);
}

void ManagedWindow::OnUserMoved(Point clientOrigin) {
  if (!alive_ || !system_) return;
  const Rect current = ScreenClientRect();
  if (current.left == clientOrigin.x && current.top == clientOrigin.y) return;
  const int32_t dx = clientOrigin.x - current.left;
  const int32_t dy = clientOrigin.y - current.top;
  // The outer rectangle shifts by as much as the client origin did. With the window at (100, 100)
  // and its client at (108, 131), a report of (158, 131) gives dx 50 and a new left edge of 150.
  windowRect_ =
      Rect{windowRect_.left + dx, windowRect_.top + dy, windowRect_.right + dx, windowRect_.bottom + dy};
  Send(WM_MOVE, 0, MakeLParam(clientOrigin.x, clientOrigin.y));
}

void ManagedWindow::OnUserResized(Size client) {
  if (!alive_ || !system_ || minimised_) return;
  const Rect current = ClientRect();
  if (current.Width() == client.width && current.Height() == client.height) return;
  // Outer size minus client size is the frame's share, which is kept. A window 656 wide with a
  // client of 640 has 16 of frame, so a new client width of 800 makes it 816 wide.
  windowRect_.right = windowRect_.left + (windowRect_.Width() - current.Width()) + client.width;
  windowRect_.bottom = windowRect_.top + (windowRect_.Height() - current.Height()) + client.height;
  SendSize(maximised_ ? SIZE_MAXIMIZED : SIZE_RESTORED);
  Invalidate(true);
}

void ManagedWindow::OnUserSizing(uintptr_t edge, const Rect& proposed) {
  if (!alive_ || !system_ || minimised_) return;
  Rect rect = proposed;
  // The handler may edit the rectangle through the pointer in lParam; what it leaves there is
  // applied below.
  Send(WM_SIZING, edge, LParamFromRect(&rect));
  if (!alive_) return;
  // Measured after WM_SIZING, because that handler may itself have placed the window.
  const Rect oldClient = ScreenClientRect();
  SetWindowRect(rect);
  const Rect newClient = ScreenClientRect();
  if (newClient.Width() != oldClient.Width() || newClient.Height() != oldClient.Height()) {
    SendSize(maximised_ ? SIZE_MAXIMIZED : SIZE_RESTORED);
    Invalidate(true);
  }
  if (alive_ && (newClient.left != oldClient.left || newClient.top != oldClient.top)) {
    Send(WM_MOVE, 0, MakeLParam(newClient.left, newClient.top));
  }
}

void ManagedWindow::Place(const Rect& windowRect) {
  if (!alive_ || !system_) return;
  const Rect oldClient = ScreenClientRect();
  SetWindowRect(windowRect);
  const Rect newClient = ScreenClientRect();
  // A minimised window takes the new rectangle without a WM_SIZE, but is still told of a move.
  if (!minimised_ && (newClient.Width() != oldClient.Width() || newClient.Height() != oldClient.Height())) {
    SendSize(maximised_ ? SIZE_MAXIMIZED : SIZE_RESTORED);
    if (!alive_) return;
    Invalidate(true);
  }
  if (alive_ && (newClient.left != oldClient.left || newClient.top != oldClient.top)) {
    Send(WM_MOVE, 0, MakeLParam(newClient.left, newClient.top));
  }
}

void ManagedWindow::SetWindowRect(const Rect& rect) {
  windowRect_ = rect;
  if (native_) native_->SetClientRect(ScreenClientRect());
}

void ManagedWindow::Update() {
  if (NeedsPaint()) Send(WM_PAINT, 0, 0);
}

void ManagedWindow::Invalidate(bool erase) {
  if (!alive_) return;
  invalid_ = true;
  // An erase request sticks until the next BeginPaint: Invalidate(true) followed by
  // Invalidate(false) still erases.
  erasePending_ = erasePending_ || erase;
}

Rect ManagedWindow::BeginPaint() {
  // The area counts as painted from here on; a paint requested while the
  // handler runs brings another WM_PAINT.
  invalid_ = false;
  if (erasePending_) {
    erasePending_ = false;
    Send(WM_ERASEBKGND, 0, 0);
  }
  return ClientRect();
}

void ManagedWindow::FillRect(const Rect& rect, StockBrush brush) {
  if (!alive_ || !native_) return;
  const Rect client = ClientRect();
  // Clips to the client area: in a 640 by 480 client, {600, -10, 700, 20} becomes {600, 0, 640,
  // 20}.
  const Rect clipped{std::max(rect.left, client.left), std::max(rect.top, client.top),
                     std::min(rect.right, client.right), std::min(rect.bottom, client.bottom)};
  if (clipped.Width() <= 0 || clipped.Height() <= 0) return;
  native_->Fill(clipped, brush);
}

void ManagedWindow::EndPaint() {
  if (native_) native_->FinishPaint();
}

Rect ManagedWindow::ScreenClientRect() const {
  if (!system_) return windowRect_;
  // The left and top insets are negative, so subtracting moves inwards on every side. Insets {-8,
  // -31, 8, 8} turn the window {0, 0, 656, 519} into the client {8, 31, 648, 511}, which is 640 by
  // 480.
  const Rect insets = system_->FrameInsets(style_);
  return Rect{windowRect_.left - insets.left, windowRect_.top - insets.top, windowRect_.right - insets.right,
              windowRect_.bottom - insets.bottom};
}

Rect ManagedWindow::ClientRect() const {
  const Rect screen = ScreenClientRect();
  return Rect{0, 0, std::max(0, screen.Width()), std::max(0, screen.Height())};
}

intptr_t ManagedWindow::Send(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if ((!alive_ && !destroying_) || !system_) return 0;
  // Keep the class (and so the procedure) alive through the call, whatever it does.
  const std::shared_ptr<const WindowClass> windowClass = class_;
  return windowClass->procedure(*this, message, wParam, lParam);
}

intptr_t ManagedWindow::DefaultProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (!system_) return 0;
  switch (message) {
    case WM_SYSCOMMAND:
      // The low four bits of a system command are not part of its code, so 0xF061 still counts as
      // 0xF060.
      switch (wParam & 0xFFF0u) {
        case SC_CLOSE:
          // Goes through the procedure, which can keep the window open by not passing WM_CLOSE on
          // to the default.
          Send(WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          Show(ShowCommand::Minimise);
          break;
        case SC_RESTORE:
          Show(ShowCommand::Restore);
          break;
        default:
          break;  // no window menu, no keyboard moving or sizing
      }
      return 0;
    case WM_CLOSE:
      Destroy();
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0) Send(WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_PAINT:
      // Clears the invalid flag even though nothing is drawn; otherwise Peek would produce
      // WM_PAINT for this window again and again.
      BeginPaint();
      EndPaint();
      return 0;
    case WM_ERASEBKGND:
      FillRect(ClientRect(), class_->background);
      return 1;
    case WM_SETTEXT: {
      const std::string utf8 = Utf16::ToUtf8(reinterpret_cast<const char16_t*>(lParam));
      // The stored title is the 8-bit form, while the native window gets the full UTF-8, so
      // characters outside Windows-1252 are lost only in Title().
      title_ = Windows1252::FromUtf8(utf8);
      if (native_) native_->SetTitle(utf8);
      return 1;
    }
    case WM_SETCURSOR:
      if (LowWord(lParam) == HTCLIENT) {
        system_->cursor().SetCursor(class_->cursor);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

void ManagedWindow::SetIcon(const IconImage& icon) {
  // A picture whose pixels do not match its size is not shown.
  if (static_cast<uint64_t>(icon.width) * icon.height != icon.argb.size()) return;
  icon_ = icon;
  if (native_) native_->SetIcon(icon_);
}

}  // namespace platform
