#pragma once
// The headless desktop: windows that exist only in memory, and desktop events
// that a test scripts.

#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/ManualClock.h"
#include "platform/shared/NativeBackend.h"
#include "platform/shared/ScriptedEvents.h"

namespace platform {

class MessageSystem;

/// The NativeBackend of the headless platform. Main thread only.
class HeadlessDesktop final : public NativeBackend {
 public:
  HeadlessDesktop(const HeadlessOptions& options, ManualClock& clock) : options_(options), clock_(clock) {}

  /// The message system over this desktop (to name windows in records).
  void SetMessageSystem(MessageSystem* system) { system_ = system; }

  std::unique_ptr<NativeWindow> CreateNativeWindow(uint64_t serial, const Rect& screenClient, uint32_t style,
                                                   const std::string& title) override;
  void CollectEvents(std::vector<NativeEvent>& events) override;
  /// True at once when scripted events wait; otherwise the clock moves on by
  /// the whole time-out and the answer is false.
  bool WaitForEvents(uint32_t timeoutMs) override;
  Size ScreenSize() const override { return options_.screen; }
  FrameMetrics GetFrameMetrics() const override { return options_.frame; }
  uint32_t TickCountMs() const override { return clock_.TickCountMs(); }

  /// Queues a desktop event.
  void Push(const NativeEvent& event) { events_.Push(event); }
  /// Queues a key change, with the modifier state the keys pressed so far give.
  void PushKey(Scancode scancode, bool down) { events_.PushKey(scancode, down); }

  void RecordFill(uint64_t serial, const Rect& rect, StockBrush brush);
  const std::vector<RecordedFill>& fills() const { return fills_; }
  void ClearFills() { fills_.clear(); }
  /// When cleared, fills are no longer kept.
  void SetKeepFills(bool keep) { keepFills_ = keep; }
  void SetCreationFails(bool fails) { creationFails_ = fails; }

 private:
  HeadlessOptions options_;
  ManualClock& clock_;
  MessageSystem* system_ = nullptr;
  ScriptedEvents events_;
  std::vector<RecordedFill> fills_;
  bool keepFills_ = true;
  bool creationFails_ = false;
};

}  // namespace platform
