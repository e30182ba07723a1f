/*
 * Builds key events from a running record of which keys are down, and hands queued events over in
 * the order they were pushed.
 */
#include "platform/shared/ScriptedEvents.h"

#include "platform/HidUsages.h"

namespace platform {

void ScriptedEvents::PushKey(Scancode scancode, bool down) {
  NativeEvent event;
  event.kind = down ? NativeEvent::Kind::KeyDown : NativeEvent::Kind::KeyUp;
  event.scancode = scancode;
  if (scancode < keysDown_.size()) {
    event.repeat = down && keysDown_[scancode];
    keysDown_[scancode] = down;
  }
  // Read after the update above, so pressing left Alt already reports altDown as true.
  event.altDown = keysDown_[hid::kLeftAlt] || keysDown_[hid::kRightAlt];
  event.ctrlDown = keysDown_[hid::kLeftCtrl] || keysDown_[hid::kRightCtrl];
  events_.push_back(event);
}

void ScriptedEvents::TakeAll(std::vector<NativeEvent>& events) {
  events.insert(events.end(), events_.begin(), events_.end());
  events_.clear();
}

}  // namespace platform
