#pragma once
// What a backend provides under the shared window and message logic: the
// on-screen windows and the stream of desktop events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Rect.h"
#include "platform/Window.h"
#include "platform/WindowSystem.h"
#include "platform/shared/NativeEvent.h"

namespace platform {

/// A backend's on-screen window. Its state (shown, minimised, size) is kept
/// by the shared logic; these calls only carry changes out.
class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Minimise() = 0;
  virtual void Restore() = 0;
  /// Moves and sizes the client area (screen coordinates).
  virtual void SetClientRect(const Rect& screenClient) = 0;
  /// Fills a client rectangle.
  virtual void Fill(const Rect& client, StockBrush brush) = 0;
  /// Painting ended: shows what was filled.
  virtual void FinishPaint() = 0;
  /// Shows a new title (UTF-8); a desktop without title bars ignores it.
  virtual void SetTitle(const std::string& /*utf8*/) {}
};

/// A backend's desktop.
class NativeBackend {
 public:
  virtual ~NativeBackend() = default;

  /// Makes a hidden window with the given client area; null on failure.
  virtual std::unique_ptr<NativeWindow> CreateNativeWindow(uint64_t serial, const Rect& screenClient,
                                                           uint32_t style, const std::string& title) = 0;
  /// Appends the events that arrived, without waiting.
  virtual void CollectEvents(std::vector<NativeEvent>& events) = 0;
  /// Waits up to `timeoutMs` for an event; true when one is there.
  virtual bool WaitForEvents(uint32_t timeoutMs) = 0;
  virtual Size ScreenSize() const = 0;
  virtual FrameMetrics GetFrameMetrics() const = 0;
  /// Tick count stamped on queued messages.
  virtual uint32_t TickCountMs() const = 0;
};

}  // namespace platform
