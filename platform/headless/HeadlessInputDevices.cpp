/*
 * Keeps the scripted game controllers of the headless input hub and applies what a test sets on
 * them. Attaching a controller adds one shared record to the list; opening it wraps that same
 * record in a gamepad source, so a later value, range or detach reaches a reader through the
 * record itself. Lookups go by instance number, and the setters ignore an instance or object that
 * is not there. Moving the cursor only records where it would go.
 */
#include "platform/headless/HeadlessInputDevices.h"

#include <utility>

#include "platform/shared/ManagedWindow.h"

namespace platform {

/// A scripted controller; opened devices share it, so they see the values
/// the test sets and notice when it is detached.
struct HeadlessInputDevices::ScriptedGamepad {
  InputDeviceInfo info;
  std::vector<InputObject> objects;
  // Parallel to `objects`, as is `ranges`: an object's index is also its slot in both and the id
  // that GetRange takes, so the three must keep the same length.
  std::vector<int32_t> values;
  std::vector<std::pair<int32_t, int32_t>> ranges;
  bool attached = true;
};

namespace {

class ScriptedSource final : public GamepadSource {
 public:
  explicit ScriptedSource(std::shared_ptr<HeadlessInputDevices::ScriptedGamepad> pad)
      : pad_(std::move(pad)) {}

  const InputDeviceInfo& Info() const override { return pad_->info; }
  const std::vector<InputObject>& Objects() const override { return pad_->objects; }
  bool GetRange(uint32_t objectId, int32_t& minimum, int32_t& maximum) override {
    // The bounds check comes first because the axis check indexes the list. With 2 axes, 2 buttons
    // and 1 point of view, id 2 is a button and id 5 is past the end: both return false and leave
    // the outputs alone.
    if (objectId >= pad_->objects.size() || !pad_->objects[objectId].IsAxis()) return false;
    minimum = pad_->ranges[objectId].first;
    maximum = pad_->ranges[objectId].second;
    return true;
  }
  void Update() override {}
  bool Read(std::vector<int32_t>& values) override {
    // A detached controller fails without touching the caller's vector.
    if (!pad_->attached) return false;
    values = pad_->values;
    return true;
  }

 private:
  std::shared_ptr<HeadlessInputDevices::ScriptedGamepad> pad_;
};

}  // namespace

uint64_t HeadlessInputDevices::AttachGamepad(const std::string& productName, uint32_t axes, uint32_t buttons,
                                             uint32_t povs) {
  auto pad = std::make_shared<ScriptedGamepad>();
  // The counter only goes up, so a detached controller's number is not given to a later one:
  // 0x100, then 0x101.
  pad->info = InputDeviceInfo{InputDeviceKind::Gamepad, nextInstance_++, productName};
  pad->objects = GamepadObjects(axes, buttons, povs);
  pad->values.assign(pad->objects.size(), 0);
  pad->ranges.assign(pad->objects.size(), {-32768, 32767});
  for (size_t i = 0; i < pad->objects.size(); ++i) {
    if (pad->objects[i].IsPov()) pad->values[i] = GamepadDevice::POV_CENTRED;
  }
  gamepads_.push_back(pad);
  return pad->info.instance;
}

void HeadlessInputDevices::DetachGamepad(uint64_t instance) {
  for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
    if ((*it)->info.instance == instance) {
      (*it)->attached = false;
      // This drops the list's reference only. An opened source still holds the record, so the flag
      // above must be cleared while the iterator is valid.
      gamepads_.erase(it);
      return;
    }
  }
}

void HeadlessInputDevices::SetGamepadValue(uint64_t instance, uint32_t object, int32_t value) {
  ScriptedGamepad* pad = Find(instance);
  if (pad && object < pad->values.size()) pad->values[object] = value;
}

void HeadlessInputDevices::SetGamepadRange(uint64_t instance, uint32_t object, int32_t minimum,
                                           int32_t maximum) {
  ScriptedGamepad* pad = Find(instance);
  if (pad && object < pad->ranges.size()) pad->ranges[object] = {minimum, maximum};
}

std::vector<InputDeviceInfo> HeadlessInputDevices::Enumerate() {
  std::vector<InputDeviceInfo> devices = InputHub::Enumerate();
  if (!mouseAttached_) {
    std::erase_if(devices,
                  [](const InputDeviceInfo& device) { return device.kind == InputDeviceKind::Mouse; });
  }
  return devices;
}

std::vector<InputDeviceInfo> HeadlessInputDevices::EnumerateGamepads() {
  std::vector<InputDeviceInfo> devices;
  for (const auto& pad : gamepads_) devices.push_back(pad->info);
  return devices;
}

std::unique_ptr<GamepadSource> HeadlessInputDevices::OpenGamepadSource(uint64_t instance) {
  for (const auto& pad : gamepads_) {
    if (pad->info.instance == instance) return std::make_unique<ScriptedSource>(pad);
  }
  return nullptr;
}

void HeadlessInputDevices::WarpCursor(ManagedWindow& window, Point client) {
  const Rect area = window.ScreenClientRect();
  // With the client area's corner at (104, 73), client (512, 384) is kept as (616, 457).
  lastWarp_ = Point{area.left + client.x, area.top + client.y};
}

// The pointer is borrowed from the list; use it before the controller can be detached.
HeadlessInputDevices::ScriptedGamepad* HeadlessInputDevices::Find(uint64_t instance) const {
  for (const auto& pad : gamepads_) {
    if (pad->info.instance == instance) return pad.get();
  }
  return nullptr;
}

}  // namespace platform
