#pragma once
// One opened input device: the system keyboard, the system mouse or a game
// controller, read by polling. A device is opened for one window and can be
// acquired (read) only while that window has the keyboard focus; when the
// focus goes, the next read reports the input as lost and the device must be
// acquired again.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// The kinds of input devices.
enum class InputDeviceKind : uint8_t { Keyboard, Mouse, Gamepad };

/// An attached device as the enumeration lists it.
struct InputDeviceInfo {
  InputDeviceKind kind = InputDeviceKind::Keyboard;
  /// Names the device among the devices attached during this run; never 0.
  uint64_t instance = 0;
  /// The product name (8-bit text).
  std::string productName;
};

/// What an object (a control) of a device is. The axis types come first.
enum class InputObjectType : uint8_t { XAxis, YAxis, ZAxis, RxAxis, RyAxis, RzAxis, Slider, Button, Pov };

/// One control of a device.
struct InputObject {
  InputObjectType type = InputObjectType::Button;
  /// The device's number for the object, used by the property queries.
  uint32_t id = 0;
  /// The object's name (8-bit text).
  std::string name;

  bool IsAxis() const { return type <= InputObjectType::Slider; }
  bool IsButton() const { return type == InputObjectType::Button; }
  bool IsPov() const { return type == InputObjectType::Pov; }
};

/// How many objects of each sort a device has.
struct InputCapabilities {
  uint32_t axes = 0;
  uint32_t buttons = 0;
  uint32_t povs = 0;
};

/// The answer of an acquisition, a poll or a read.
enum class InputResult : uint8_t {
  Ok,           ///< done (an acquisition of a device already acquired included)
  NotAcquired,  ///< the device is not acquired, or cannot be while its window lacks the focus
  InputLost,    ///< the window lost the focus: the device is no longer acquired
  Failed,       ///< the device did not answer (unplugged, or a fault)
};

/// An opened device. Made by `InputDevices`; must be destroyed before the
/// platform (afterwards it only answers `Failed`). Main thread only.
class InputDevice {
 public:
  virtual ~InputDevice() = default;

  /// The device as the enumeration listed it.
  virtual const InputDeviceInfo& Info() const = 0;
  /// The object counts; false when they cannot be read.
  virtual bool GetCapabilities(InputCapabilities& capabilities) = 0;
  /// The objects in the order the device reports them: axes, then buttons,
  /// then points of view (hats).
  virtual const std::vector<InputObject>& Objects() const = 0;
  /// The value range of an axis object; false when it cannot be read.
  virtual bool GetRange(uint32_t objectId, int32_t& minimum, int32_t& maximum) = 0;
  /// The step between two values of an axis object (120 for a mouse wheel:
  /// one notch); false when it cannot be read.
  virtual bool GetGranularity(uint32_t objectId, uint32_t& granularity) = 0;

  /// Acquires the device: Ok while its window has the focus (also when it
  /// was acquired already), NotAcquired otherwise. Never InputLost.
  virtual InputResult Acquire() = 0;
  /// Lets the device go; reads answer NotAcquired until it is acquired again.
  virtual void Unacquire() = 0;
  /// Brings the device's state up to date. NotAcquired when not acquired;
  /// InputLost (once) when the window lost the focus since the acquisition.
  virtual InputResult Poll() = 0;
};

/// The keyboard's state by USB HID keyboard usage. A key pressed and let go
/// between two reads of a device reads as down once and up at the next read
/// (one let go and pressed again as up once), so no press is missed however
/// long the reads are apart.
struct KeyboardState {
  /// 0x80 while the key with that usage is down, else 0. A key down that has
  /// no usage below 256 (media and browser keys) marks entry 0.
  std::array<uint8_t, 256> keys{};
  /// Pause went down since the previous successful read of this device
  /// (Pause is often released as soon as it is pressed).
  bool pausePressed = false;
};

/// The system keyboard.
class KeyboardDevice : public InputDevice {
 public:
  /// Reads the keys: Ok, or NotAcquired / InputLost / Failed with `state`
  /// untouched.
  virtual InputResult GetState(KeyboardState& state) = 0;
};

/// The mouse's movement and buttons.
struct MouseState {
  /// Movement since the previous successful read of this device, in mickeys
  /// (pixels); z is the wheel: 120 per notch, away from the user positive.
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  /// 0x80 while down: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
  /// A click between two reads of the device reads as down once and up at
  /// the next read, as a key does.
  std::array<uint8_t, 8> buttons{};
};

/// The system mouse. Its objects: the X axis "X-axis", the Y axis
/// "Y-axis", the wheel "Wheel" (Z axis; a mouse may lack it), then its
/// buttons "Button 0", "Button 1" and so on.
class MouseDevice : public InputDevice {
 public:
  /// Reads movement and buttons: Ok, or NotAcquired / InputLost / Failed
  /// with `state` untouched (the movement is then kept for the next read).
  virtual InputResult GetState(MouseState& state) = 0;
};

/// A game controller (joystick or gamepad).
class GamepadDevice : public InputDevice {
 public:
  /// Value of a point of view at rest.
  static constexpr int32_t POV_CENTRED = 0xFFFF;

  /// Reads every object: `values` gets one entry per object of `Objects()`,
  /// in that order: an axis its value within its range; a point of view its
  /// direction in hundredths of a degree clockwise from up (0 to 35999), or
  /// POV_CENTRED at rest; a button 0x80 while down, else 0. Ok, or
  /// NotAcquired / InputLost / Failed with `values` untouched.
  virtual InputResult GetState(std::vector<int32_t>& values) = 0;
};

}  // namespace platform
