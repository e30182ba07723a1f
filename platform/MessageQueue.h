#pragma once
// The application's message queue: peek, translate, dispatch, post, quit and
// wait for input.

#include <cstdint>

#include "platform/AcceleratorTable.h"
#include "platform/Message.h"

namespace platform {

class Window;

/// The thread's message queue. Main thread only.
///
/// Peek first takes in what the desktop reports (keys, focus, size, close
/// requests...): messages that the system would send go to the window
/// procedure at once, the others are queued. It then returns, in this order,
/// a queued message, WM_QUIT once PostQuit was called, or WM_PAINT for a
/// window that needs painting.
class MessageQueue {
 public:
  virtual ~MessageQueue() = default;

  /// Takes the next message for any window into `message`; false when none
  /// is waiting. With `remove` false the message stays queued.
  virtual bool Peek(Message& message, bool remove) = 0;

  /// The step where key messages would become character messages. No
  /// character messages are made yet (text entry arrives with the input
  /// devices); true when the message is a key message.
  virtual bool Translate(const Message& message) = 0;

  /// Gives a message to its window's procedure; returns the procedure's
  /// result, 0 for a message without a live window.
  virtual intptr_t Dispatch(const Message& message) = 0;

  /// Offers a key message to an accelerator table: when an entry matches,
  /// WM_COMMAND (entry's command id in the low word of wParam, 1 in the
  /// high word) is sent to `window` and true is returned.
  virtual bool TranslateAccelerator(Window& window, const AcceleratorTable& table,
                                    const Message& message) = 0;

  /// Queues a message for a window; false when the window is not alive.
  virtual bool Post(Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;

  /// Asks for WM_QUIT (wParam = exitCode), delivered once the queue is empty.
  virtual void PostQuit(int exitCode) = 0;

  /// Waits up to `timeoutMs` for input or messages; true when something
  /// arrived (or was already waiting), false on time-out.
  virtual bool WaitForInput(uint32_t timeoutMs) = 0;
};

}  // namespace platform
