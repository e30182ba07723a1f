#pragma once
// Desktop events a test scripts, waiting for the message system to take
// them in.

#include <bitset>
#include <vector>

#include "platform/KeyCodeTable.h"
#include "platform/shared/NativeEvent.h"

namespace platform {

/// The queue of scripted desktop events of a backend. Main thread only.
class ScriptedEvents {
 public:
  /// Queues a desktop event.
  void Push(const NativeEvent& event) { events_.push_back(event); }
  /// Queues a key change, with the modifier state the keys pressed so far
  /// give (pressing a key that is down already repeats it).
  void PushKey(Scancode scancode, bool down);
  /// Appends the queued events to `events` and empties the queue.
  void TakeAll(std::vector<NativeEvent>& events);
  bool IsEmpty() const { return events_.empty(); }

 private:
  std::vector<NativeEvent> events_;
  std::bitset<512> keysDown_;
};

}  // namespace platform
