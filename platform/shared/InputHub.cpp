/*
 * Shares one keyboard, one mouse and the opened game controllers among the devices a program
 * opens. The key, button, movement and wheel calls update the hub's own state and then go to each
 * device in the open list; a device takes them in while it is acquired and its window has the
 * focus. GetState hands out what was gathered since the last read and starts again. Controllers
 * differ: Poll asks their source to update, and GetState reads it. Devices may outlive the hub,
 * which then cuts them off and makes them answer Failed. Faults set on the hub make chosen calls
 * fail.
 */
#include "platform/shared/InputHub.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/HidUsages.h"
#include "platform/shared/ManagedWindow.h"
#include "platform/shared/MessageSystem.h"

namespace platform {

namespace {

// Movement sums wrap instead of overflowing.
int32_t AddWrapping(int32_t a, int32_t b) {
  // Signed overflow is undefined, so the sum is made unsigned and converted back: the largest
  // int32_t plus 1 gives the smallest.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// GamepadObjects pairs entry i with the InputObjectType of value i, so the order here must follow
// that enumeration.
const char* const kAxisNames[] = {"X Axis", "Y Axis", "Z Axis", "X Rotation", "Y Rotation", "Z Rotation"};

std::string Numbered(const char* stem, uint32_t number) {
  char text[48];
  std::snprintf(text, sizeof text, "%s %u", stem, number);
  return text;
}

/// A press or a release shorter than the time between two reads of a device
/// would never be seen if a read told only the state of that moment. Each
/// device keeps what its last read reported and the changes since: a key
/// that went down (up) since a read that reported it up (down) reads down
/// (up) once, whatever it is now; the read after tells the state again. So
/// a click between two reads is one press and one release, and a key let go
/// and pressed again between two reads one release and one press. A key
/// with no change since the last read reads as it is.
template <size_t N>
class ChangeLatch {
 public:
  void Changed(size_t index, bool down) {
    // Larger indexes are dropped; bitset::set would throw on them.
    if (index >= N) return;
    (down ? wentDown_ : wentUp_).set(index);
  }

  /// What this read reports of the state `now`; the changes are used up.
  std::bitset<N> Read(const std::bitset<N>& now) {
    // A bit last reported down stays down only if it is down now and never went up; one last
    // reported up reads down if it went down or is down now. Key tapped between reads: reported 0,
    // wentDown 1, now 0 gives 1, and the next read gives 0. Key released and pressed again:
    // reported 1, wentUp 1, now 1 gives 0, then 1.
    const std::bitset<N> shown = (reported_ & ~wentUp_ & now) | (~reported_ & (wentDown_ | now));
    reported_ = shown;
    wentDown_.reset();
    wentUp_.reset();
    return shown;
  }

  /// The changes so far are forgotten (a device acquired again reads the
  /// state as it is).
  void Forget() {
    wentDown_.reset();
    wentUp_.reset();
  }

 private:
  // Forget leaves this as it is: with no changes pending, both halves of the formula reduce to the
  // present state, whatever was reported before.
  std::bitset<N> reported_;
  std::bitset<N> wentDown_;
  std::bitset<N> wentUp_;
};

}  // namespace

/// What every opened device shares: its place in the hub's list and its
/// acquisition, which lasts while the window it was opened for has the focus.
class InputHub::OpenDevice {
 public:
  OpenDevice(InputHub& hub, const Window* window, InputDeviceInfo info)
      : hub_(&hub), window_(window), info_(std::move(info)) {
    // The hub keeps a plain pointer and does not own the device; the destructor takes it out
    // again. This is also why devices cannot be copied.
    hub_->open_.push_back(this);
  }
  virtual ~OpenDevice() {
    // After Orphan the hub may no longer exist, and its list has already been emptied.
    if (hub_) std::erase(hub_->open_, this);
  }
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;

  /// The hub is going away: the device answers Failed from now on.
  void Orphan() {
    hub_ = nullptr;
    acquired_ = false;
    OnOrphaned();
  }

  /// Acquired, and its window has the focus: it takes in movement.
  bool Receiving() const { return hub_ && acquired_ && hub_->IsFocused(window_); }

  // The handlers do nothing by default, so each kind of device overrides just the events it needs.
  virtual void OnMovement(int32_t /*dx*/, int32_t /*dy*/, int32_t /*dz*/) {}
  virtual void OnPause() {}
  /// A key (by scancode) or a mouse button went down or up.
  virtual void OnKey(Scancode /*scancode*/, bool /*down*/) {}
  virtual void OnButton(uint32_t /*index*/, bool /*down*/) {}

 protected:
  InputResult DoAcquire() {
    if (!hub_) return InputResult::Failed;
    if (!hub_->IsFocused(window_)) return InputResult::NotAcquired;
    // Runs on a fresh acquisition only. Calling Acquire on a device already acquired must not
    // discard movement and clicks that are waiting to be read.
    if (!acquired_) OnAcquired();
    acquired_ = true;
    return InputResult::Ok;
  }

  void DoUnacquire() { acquired_ = false; }

  // Whether the device can be read now; the focus having gone ends the
  // acquisition.
  InputResult Check() {
    if (!hub_) return InputResult::Failed;
    if (!acquired_) return InputResult::NotAcquired;
    if (!hub_->IsFocused(window_)) {
      // The loss is told once: this call answers InputLost, and later ones NotAcquired until
      // Acquire succeeds again. The focus is tested when the device is asked, not when it moves.
      acquired_ = false;
      return InputResult::InputLost;
    }
    return InputResult::Ok;
  }

  // Check, then the read fault.
  InputResult CheckRead() {
    const InputResult result = Check();
    if (result != InputResult::Ok) return result;
    return hub_->HasFault(info_.instance, InputFault::Read) ? InputResult::Failed : InputResult::Ok;
  }

  // An orphaned device counts as having each fault, so queries that test one fail without touching
  // the hub.
  bool Fault(InputFault fault) const { return !hub_ || hub_->HasFault(info_.instance, fault); }

  virtual void OnAcquired() {}
  virtual void OnOrphaned() {}

  InputHub* hub_;
  const Window* window_;  // compared with the focus window only, never used; null: never acquired
  InputDeviceInfo info_;
  bool acquired_ = false;
};

namespace {

InputCapabilities CountObjects(const std::vector<InputObject>& objects) {
  InputCapabilities counts;
  for (const InputObject& object : objects) {
    if (object.IsAxis()) ++counts.axes;
    if (object.IsButton()) ++counts.buttons;
    if (object.IsPov()) ++counts.povs;
  }
  return counts;
}

// The pointer leads into the given list and is valid while that list is unchanged; null when no
// object has the id.
const InputObject* FindObject(const std::vector<InputObject>& objects, uint32_t id) {
  for (const InputObject& object : objects) {
    if (object.id == id) return &object;
  }
  return nullptr;
}

class HubKeyboard final : public KeyboardDevice, public InputHub::OpenDevice {
 public:
  HubKeyboard(InputHub& hub, const Window* window, InputDeviceInfo info, const std::bitset<512>& keys)
      : OpenDevice(hub, window, std::move(info)), keys_(keys) {}

  const InputDeviceInfo& Info() const override { return info_; }
  bool GetCapabilities(InputCapabilities& capabilities) override {
    if (Fault(InputFault::Capabilities)) return false;
    // All counts stay at their defaults, as keys are not listed as objects.
    capabilities = InputCapabilities{};
    return true;
  }
  const std::vector<InputObject>& Objects() const override { return objects_; }
  bool GetRange(uint32_t, int32_t&, int32_t&) override { return false; }
  bool GetGranularity(uint32_t, uint32_t&) override { return false; }
  InputResult Acquire() override { return DoAcquire(); }
  void Unacquire() override { DoUnacquire(); }
  InputResult Poll() override { return Check(); }

  InputResult GetState(KeyboardState& state) override {
    const InputResult result = CheckRead();
    if (result != InputResult::Ok) return result;
    const std::bitset<512> keys = latch_.Read(keys_);
    state.keys.fill(0);
    for (size_t scancode = 0; scancode < keys.size(); ++scancode) {
      // The hub tracks 512 scancodes but the state has 256 entries; a pressed key from 256 up
      // shows in entry 0.
      if (keys.test(scancode)) state.keys[scancode < 256 ? scancode : 0] = 0x80;
    }
    state.pausePressed = pausePressed_;
    // Used up by this read, so one press of Pause is reported once, even if the key is still held.
    pausePressed_ = false;
    return InputResult::Ok;
  }

  void OnPause() override {
    if (Receiving()) pausePressed_ = true;
  }

  void OnKey(Scancode scancode, bool down) override {
    if (Receiving()) latch_.Changed(scancode, down);
  }

 private:
  void OnAcquired() override {
    pausePressed_ = false;
    latch_.Forget();
  }

  // Refers to the hub's own key table, so all keyboards see the same keys. Once orphaned,
  // CheckRead answers Failed before the table is touched.
  const std::bitset<512>& keys_;
  std::vector<InputObject> objects_;  // keys are not listed as objects
  bool pausePressed_ = false;
  ChangeLatch<512> latch_;
};

class HubMouse final : public MouseDevice, public InputHub::OpenDevice {
 public:
  HubMouse(InputHub& hub, const Window* window, InputDeviceInfo info, const std::array<uint8_t, 8>& buttons,
           uint32_t buttonCount, bool wheel)
      : OpenDevice(hub, window, std::move(info)),
        buttons_(buttons),
        buttonCount_(std::min<uint32_t>(buttonCount, 8)) {
    // Ids run on without gaps. With a wheel and three buttons, the axes are 0 to 2 and the buttons
    // 3 to 5; without a wheel the buttons start at 2.
    uint32_t id = 0;
    objects_.push_back(InputObject{InputObjectType::XAxis, id++, "X-axis"});
    objects_.push_back(InputObject{InputObjectType::YAxis, id++, "Y-axis"});
    if (wheel) objects_.push_back(InputObject{InputObjectType::ZAxis, id++, "Wheel"});
    for (uint32_t i = 0; i < buttonCount_; ++i)
      objects_.push_back(InputObject{InputObjectType::Button, id++, Numbered("Button", i)});
  }

  const InputDeviceInfo& Info() const override { return info_; }
  bool GetCapabilities(InputCapabilities& capabilities) override {
    if (Fault(InputFault::Capabilities)) return false;
    capabilities = CountObjects(objects_);
    return true;
  }
  const std::vector<InputObject>& Objects() const override { return objects_; }
  bool GetRange(uint32_t, int32_t&, int32_t&) override { return false; }  // relative axes have none
  bool GetGranularity(uint32_t objectId, uint32_t& granularity) override {
    const InputObject* object = FindObject(objects_, objectId);
    if (!object || !object->IsAxis() || Fault(InputFault::Granularity)) return false;
    granularity = object->type == InputObjectType::ZAxis ? 120 : 1;
    return true;
  }
  InputResult Acquire() override { return DoAcquire(); }
  void Unacquire() override { DoUnacquire(); }
  InputResult Poll() override { return Check(); }

  InputResult GetState(MouseState& state) override {
    const InputResult result = CheckRead();
    if (result != InputResult::Ok) return result;
    // Movement is relative: each read gives the sum since the last one and clears it. A read that
    // fails the check above leaves the sums waiting.
    state.x = dx_;
    state.y = dy_;
    state.z = dz_;
    dx_ = dy_ = dz_ = 0;
    std::bitset<8> now;
    for (uint32_t i = 0; i < buttonCount_; ++i) now.set(i, buttons_[i] != 0);
    const std::bitset<8> buttons = latch_.Read(now);
    state.buttons.fill(0);
    for (uint32_t i = 0; i < buttonCount_; ++i) state.buttons[i] = buttons.test(i) ? 0x80 : 0;
    return InputResult::Ok;
  }

  void OnMovement(int32_t dx, int32_t dy, int32_t dz) override {
    if (!Receiving()) return;
    dx_ = AddWrapping(dx_, dx);
    dy_ = AddWrapping(dy_, dy);
    dz_ = AddWrapping(dz_, dz);
  }

  void OnButton(uint32_t index, bool down) override {
    if (Receiving() && index < buttonCount_) latch_.Changed(index, down);
  }

 private:
  void OnAcquired() override {
    // Drops what an earlier acquisition gathered but nobody read, so that the first read does not
    // jump.
    dx_ = dy_ = dz_ = 0;
    latch_.Forget();
  }

  const std::array<uint8_t, 8>& buttons_;
  uint32_t buttonCount_;
  std::vector<InputObject> objects_;
  ChangeLatch<8> latch_;
  int32_t dx_ = 0;
  int32_t dy_ = 0;
  int32_t dz_ = 0;
};

class HubGamepad final : public GamepadDevice, public InputHub::OpenDevice {
 public:
  // Members are set up in the order they are declared, so objects_ is copied while source is still
  // valid and source_ takes it over last. Swapping the two declarations would break this.
  HubGamepad(InputHub& hub, const Window* window, std::unique_ptr<GamepadSource> source)
      : OpenDevice(hub, window, source->Info()), objects_(source->Objects()), source_(std::move(source)) {}

  const InputDeviceInfo& Info() const override { return info_; }
  bool GetCapabilities(InputCapabilities& capabilities) override {
    if (Fault(InputFault::Capabilities)) return false;
    capabilities = CountObjects(objects_);
    return true;
  }
  const std::vector<InputObject>& Objects() const override { return objects_; }
  bool GetRange(uint32_t objectId, int32_t& minimum, int32_t& maximum) override {
    if (!source_ || Fault(InputFault::Range)) return false;
    return source_->GetRange(objectId, minimum, maximum);
  }
  bool GetGranularity(uint32_t objectId, uint32_t& granularity) override {
    const InputObject* object = FindObject(objects_, objectId);
    if (!object || !object->IsAxis() || Fault(InputFault::Granularity)) return false;
    granularity = 1;
    return true;
  }
  InputResult Acquire() override { return DoAcquire(); }
  void Unacquire() override { DoUnacquire(); }
  InputResult Poll() override {
    const InputResult result = Check();
    // Poll is the one place where the source takes in new reports; GetState reads what the source
    // holds. After Ok the hub exists, so source_ is not null.
    if (result == InputResult::Ok) source_->Update();
    return result;
  }

  InputResult GetState(std::vector<int32_t>& values) override {
    const InputResult result = CheckRead();
    if (result != InputResult::Ok) return result;
    return source_->Read(values) ? InputResult::Ok : InputResult::Failed;
  }

 private:
  // The controller is released when the hub goes, even if the program keeps the device object.
  void OnOrphaned() override { source_.reset(); }

  std::vector<InputObject> objects_;
  std::unique_ptr<GamepadSource> source_;  // null once orphaned
};

}  // namespace

InputHub::InputHub(MessageSystem& system) : system_(system) {}

InputHub::~InputHub() {
  OrphanAll();
}

void InputHub::OrphanAll() {
  // The list is emptied before the devices are told. Their destructors later find no hub and leave
  // the list alone, and a second call has nothing to do.
  std::vector<OpenDevice*> open;
  open.swap(open_);
  for (OpenDevice* device : open) device->Orphan();
}

std::vector<InputDeviceInfo> InputHub::Enumerate() {
  std::vector<InputDeviceInfo> devices;
  // Keyboard and mouse are listed first without asking the backend; controllers follow in the
  // backend's order.
  devices.push_back(InputDeviceInfo{InputDeviceKind::Keyboard, KEYBOARD_INSTANCE, "Keyboard"});
  devices.push_back(InputDeviceInfo{InputDeviceKind::Mouse, MOUSE_INSTANCE, "Mouse"});
  for (InputDeviceInfo& pad : EnumerateGamepads()) devices.push_back(std::move(pad));
  return devices;
}

std::unique_ptr<KeyboardDevice> InputHub::OpenKeyboard(const Window* window) {
  if (HasFault(KEYBOARD_INSTANCE, InputFault::Open)) return nullptr;
  return std::make_unique<HubKeyboard>(
      *this, window, InputDeviceInfo{InputDeviceKind::Keyboard, KEYBOARD_INSTANCE, "Keyboard"}, keysDown_);
}

std::unique_ptr<MouseDevice> InputHub::OpenMouse(const Window* window) {
  if (HasFault(MOUSE_INSTANCE, InputFault::Open)) return nullptr;
  // The button count and the wheel are copied into the device, so a later SetMouseShape affects
  // mice opened after it. The button states are shared by reference.
  return std::make_unique<HubMouse>(*this, window,
                                    InputDeviceInfo{InputDeviceKind::Mouse, MOUSE_INSTANCE, "Mouse"},
                                    buttons_, mouseButtons_, mouseWheel_);
}

std::unique_ptr<GamepadDevice> InputHub::OpenGamepad(uint64_t instance, const Window* window) {
  if (HasFault(instance, InputFault::Open)) return nullptr;
  std::unique_ptr<GamepadSource> source = OpenGamepadSource(instance);
  // The backend could not open the controller. No device is made, so nothing enters the open list.
  if (!source) return nullptr;
  return std::make_unique<HubGamepad>(*this, window, std::move(source));
}

Point InputHub::CursorPosition(const Window& window) {
  const ManagedWindow* managed = FindWindow(window);
  // A window that the system does not list, or that is no longer alive, gives the default point.
  if (!managed) return Point{};
  const Rect client = managed->ScreenClientRect();
  // The cursor is kept in screen coordinates: at (300, 200), with the client area starting at
  // (100, 50), the answer is (200, 150).
  return Point{cursor_.x - client.left, cursor_.y - client.top};
}

void InputHub::SetCursorPosition(const Window& window, Point client) {
  ManagedWindow* managed = FindWindow(window);
  if (!managed) return;
  const Rect area = managed->ScreenClientRect();
  // Stored before the real cursor is moved, so CursorPosition agrees with the request at once.
  cursor_ = Point{area.left + client.x, area.top + client.y};
  WarpCursor(*managed, client);
}

void InputHub::KeyChanged(Scancode scancode, bool down) {
  if (scancode >= keysDown_.size()) return;
  const bool wasDown = keysDown_.test(scancode);
  if (down == wasDown) return;  // a key held repeats its down
  // The table is brought up to date before the devices are told, so it and the latches agree at
  // the next read.
  keysDown_.set(scancode, down);
  for (OpenDevice* device : open_) device->OnKey(scancode, down);
  // Pause also has an event of its own, raised on the press and not on the release.
  if (scancode == hid::kPause && down) {
    for (OpenDevice* device : open_) device->OnPause();
  }
}

void InputHub::MouseMoved(int32_t dx, int32_t dy) {
  for (OpenDevice* device : open_) device->OnMovement(dx, dy, 0);
}

void InputHub::WheelTurned(int32_t delta) {
  for (OpenDevice* device : open_) device->OnMovement(0, 0, delta);
}

void InputHub::MouseButtonChanged(uint32_t index, bool down) {
  // Unknown buttons and reports without a change are dropped, so each OnButton call stands for a
  // real press or release.
  if (index >= buttons_.size() || (buttons_[index] != 0) == down) return;
  buttons_[index] = down ? 0x80 : 0;
  for (OpenDevice* device : open_) device->OnButton(index, down);
}

void InputHub::SetMouseShape(uint32_t buttons, bool wheel) {
  mouseButtons_ = std::min<uint32_t>(buttons, 8);
  mouseWheel_ = wheel;
}

void InputHub::SetFault(uint64_t instance, InputFault fault, bool on) {
  if (on) {
    faults_.insert({instance, fault});
  } else {
    faults_.erase({instance, fault});
  }
}

bool InputHub::HasFault(uint64_t instance, InputFault fault) const {
  return faults_.count({instance, fault}) != 0;
}

// Ids count through axes, buttons and hats in turn. With 7 axes, 2 buttons and 1 hat, ids 0 to 5
// are the named axes, 6 is "Slider 0", 7 and 8 are the buttons and 9 is "Hat Switch 0".
std::vector<InputObject> InputHub::GamepadObjects(uint32_t axes, uint32_t buttons, uint32_t povs) {
  std::vector<InputObject> objects;
  uint32_t id = 0;
  for (uint32_t i = 0; i < axes; ++i) {
    if (i < 6) {
      objects.push_back(InputObject{static_cast<InputObjectType>(i), id++, kAxisNames[i]});
    } else {
      objects.push_back(InputObject{InputObjectType::Slider, id++, Numbered("Slider", i - 6)});
    }
  }
  for (uint32_t i = 0; i < buttons; ++i)
    objects.push_back(InputObject{InputObjectType::Button, id++, Numbered("Button", i)});
  for (uint32_t i = 0; i < povs; ++i)
    objects.push_back(InputObject{InputObjectType::Pov, id++, Numbered("Hat Switch", i)});
  return objects;
}

ManagedWindow* InputHub::FindWindow(const Window& window) const {
  for (ManagedWindow* each : system_.Windows()) {
    // Matched by address against the system's own list, which also yields the ManagedWindow
    // without a cast. A listed window that is no longer alive counts as not found.
    if (each == &window) return each->IsAlive() ? each : nullptr;
  }
  return nullptr;
}

bool InputHub::IsFocused(const Window* window) const {
  const Window* focus = system_.FocusWindow();
  // The null test matters when no window has the focus: two null pointers would compare equal, and
  // a device opened without a window would count as focused.
  return window != nullptr && focus == window;
}

}  // namespace platform
