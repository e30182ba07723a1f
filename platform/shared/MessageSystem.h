#pragma once
// The window and message logic both backends share: window classes, windows,
// the posted-message queue, painting, activation and focus, and the turning
// of desktop events into the messages a window procedure expects.

#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/CursorControl.h"
#include "platform/MessageQueue.h"
#include "platform/WindowSystem.h"
#include "platform/shared/NativeBackend.h"

namespace platform {

class ManagedWindow;

/// Windows and the message queue over one NativeBackend. Main thread only.
///
/// Messages the system sends (size, move, activation, focus, close
/// requests, cursor, sizing) reach the window procedure at once while desktop
/// events are taken in; key messages are posted and come out of Peek.
class MessageSystem final : public WindowSystem, public MessageQueue {
 public:
  MessageSystem(NativeBackend& backend, CursorControl& cursor);
  ~MessageSystem() override;
  MessageSystem(const MessageSystem&) = delete;
  MessageSystem& operator=(const MessageSystem&) = delete;

  // WindowSystem
  bool RegisterClass(const WindowClass& windowClass) override;
  std::unique_ptr<Window> CreateWindow(const WindowCreateParams& params) override;
  Size ScreenSize() const override;
  FrameMetrics GetFrameMetrics() const override;

  // MessageQueue
  bool Peek(Message& message, bool remove) override;
  bool Translate(const Message& message) override;
  intptr_t Dispatch(const Message& message) override;
  bool TranslateAccelerator(Window& window, const AcceleratorTable& table, const Message& message) override;
  bool Post(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  void PostQuit(int exitCode) override;
  bool WaitForInput(uint32_t timeoutMs) override;

  /// Takes in the backend's pending events (Peek does this first).
  void TakeInEvents();

  /// The live window with this serial, or null.
  ManagedWindow* FindWindow(uint64_t serial) const;
  /// The windows that exist (alive or destroyed but not yet released).
  const std::vector<ManagedWindow*>& Windows() const { return windows_; }
  /// The window with the keyboard focus, or null.
  ManagedWindow* FocusWindow() const { return focus_; }
  /// True while the application is the active one.
  bool IsApplicationActive() const { return applicationActive_; }
  /// The frame around the client area of a window of `style` (negative
  /// left/top, positive right/bottom).
  Rect FrameInsets(uint32_t style) const;

  // Used by ManagedWindow.
  NativeBackend& backend() { return backend_; }
  CursorControl& cursor() { return cursor_; }
  void Activate(ManagedWindow& window);
  void Deactivate();
  void OnDestroyed(ManagedWindow& window);
  void OnReleased(ManagedWindow& window);

 private:
  void HandleEvent(const NativeEvent& event);
  void HandleKey(const NativeEvent& event);
  bool HasPendingMessage() const;
  ManagedWindow* PaintCandidate() const;

  NativeBackend& backend_;
  CursorControl& cursor_;
  std::map<std::string, std::shared_ptr<const WindowClass>> classes_;
  std::vector<ManagedWindow*> windows_;
  std::deque<Message> posted_;
  bool quitPending_ = false;
  int quitCode_ = 0;
  bool applicationActive_ = false;
  ManagedWindow* focus_ = nullptr;
  uint64_t nextSerial_ = 1;
  std::bitset<512> keysDown_;  // by scancode
};

}  // namespace platform
