/*
 * Feeds SDL's keyboard, mouse and joystick input into the shared input hub. Keys, buttons, motion
 * and wheel turns are pushed: SDL calls an event watch as it queues an event, and the watch passes
 * the change on to the hub. Joysticks are pulled: they are listed, one is opened by its instance
 * number, and the opened source then yields a full set of values at each read. A cursor warp
 * leaves a note of its target, by which the motion handler tells the warp's own event from
 * movement of the mouse.
 */
#include "platform/sdl/SdlInputDevices.h"

#include <algorithm>
#include <utility>

#include "platform/sdl/SdlDesktop.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/shared/ManagedWindow.h"

namespace platform {

namespace {

// An opened SDL joystick.
class SdlJoystickSource final : public GamepadSource {
 public:
  // Takes over the joystick, which the destructor closes. SDL reports a failed count as a negative
  // number; clamped to 0 it means "none", where the cast alone would make it a huge count. The
  // counts are declared before `objects_`, which is built from them.
  SdlJoystickSource(SDL_Joystick* joystick, InputDeviceInfo info)
      : joystick_(joystick),
        info_(std::move(info)),
        axes_(static_cast<uint32_t>(std::max(0, SDL_JoystickNumAxes(joystick)))),
        buttons_(static_cast<uint32_t>(std::max(0, SDL_JoystickNumButtons(joystick)))),
        hats_(static_cast<uint32_t>(std::max(0, SDL_JoystickNumHats(joystick)))),
        objects_(InputHub::GamepadObjects(axes_, buttons_, hats_)) {}
  ~SdlJoystickSource() override { SDL_JoystickClose(joystick_); }
  SdlJoystickSource(const SdlJoystickSource&) = delete;
  SdlJoystickSource& operator=(const SdlJoystickSource&) = delete;

  const InputDeviceInfo& Info() const override { return info_; }
  const std::vector<InputObject>& Objects() const override { return objects_; }
  // Only axes have a range. With 3 axes, ids 0 to 2 succeed, while id 3 returns false and leaves
  // both outputs as they were.
  bool GetRange(uint32_t objectId, int32_t& minimum, int32_t& maximum) override {
    if (objectId >= axes_) return false;
    minimum = -32768;  // SDL's axis values
    maximum = 32767;
    return true;
  }
  void Update() override { SDL_JoystickUpdate(); }
  // Writes axes, then buttons, then hats, one value for each entry of `objects_`. With 3 axes, 4
  // buttons and 1 hat, the buttons start at index 3 and the hat is at 7. SDL's getters return the
  // state stored by its last update, so `Update` has to run first for fresh values. A detached
  // joystick gives false and leaves `values` untouched.
  bool Read(std::vector<int32_t>& values) override {
    if (SDL_JoystickGetAttached(joystick_) != SDL_TRUE) return false;
    values.resize(objects_.size());
    size_t at = 0;
    for (uint32_t i = 0; i < axes_; ++i) values[at++] = SDL_JoystickGetAxis(joystick_, static_cast<int>(i));
    for (uint32_t i = 0; i < buttons_; ++i) {
      values[at++] = SDL_JoystickGetButton(joystick_, static_cast<int>(i)) != 0 ? 0x80 : 0;
    }
    for (uint32_t i = 0; i < hats_; ++i) {
      values[at++] = SdlInputDevices::HatAngle(SDL_JoystickGetHat(joystick_, static_cast<int>(i)));
    }
    return true;
  }

 private:
  SDL_Joystick* joystick_;
  InputDeviceInfo info_;
  uint32_t axes_;
  uint32_t buttons_;
  uint32_t hats_;
  std::vector<InputObject> objects_;
};

// SDL's mouse buttons (1 left, 2 middle, 3 right, 4 and 5 the side buttons)
// in the order the program counts them (left, right, middle, sides).
int ButtonIndex(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Side buttons 4 and 5 become 3 and 4. A button number of 0 would give -1, which `Take`
      // drops.
      return button - 1;
  }
}

}  // namespace

SdlInputDevices::SdlInputDevices(MessageSystem& system, SdlDesktop& desktop)
    : InputHub(system), desktop_(desktop) {
  // Acquisition follows the window focus here; SDL must not also drop the
  // controllers' input while it sees no focus of its own (the offscreen
  // driver never has one).
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // When this fails the keyboard and mouse still work; listing then returns nothing and opening
  // returns null.
  joysticks_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  SDL_AddEventWatch(&SdlInputDevices::Watch, this);
}

SdlInputDevices::~SdlInputDevices() {
  // The watch holds a bare pointer to this object, so it is removed before anything is taken down.
  SDL_DelEventWatch(&SdlInputDevices::Watch, this);
  OrphanAll();  // closes the joysticks still open, before the subsystem goes
  if (joysticks_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// Angles run clockwise from up in steps of 4500: right-down is three steps, 13500. Values outside
// the eight directions, the centred hat among them, count as centred.
int32_t SdlInputDevices::HatAngle(uint8_t hat) {
  switch (hat) {
    case SDL_HAT_UP:
      return 0;
    case SDL_HAT_RIGHTUP:
      return 4500;
    case SDL_HAT_RIGHT:
      return 9000;
    case SDL_HAT_RIGHTDOWN:
      return 13500;
    case SDL_HAT_DOWN:
      return 18000;
    case SDL_HAT_LEFTDOWN:
      return 22500;
    case SDL_HAT_LEFT:
      return 27000;
    case SDL_HAT_LEFTUP:
      return 31500;
    default:
      return GamepadDevice::POV_CENTRED;
  }
}

std::vector<InputDeviceInfo> SdlInputDevices::EnumerateGamepads() {
  std::vector<InputDeviceInfo> devices;
  if (!joysticks_) return devices;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    // A device index can shift as joysticks come and go, but the instance id stays with its
    // joystick while it is connected. A negative id means the index is no longer valid.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0) continue;
    const char* name = SDL_JoystickNameForIndex(index);
    devices.push_back(InputDeviceInfo{InputDeviceKind::Gamepad,
                                      JOYSTICK_INSTANCE_BASE + static_cast<uint64_t>(id),
                                      name ? name : "Joystick"});
  }
  return devices;
}

// Searches for the instance again, because the index it had when listed may now belong to another
// joystick. The result is null if the joystick is gone or SDL cannot open it.
std::unique_ptr<GamepadSource> SdlInputDevices::OpenGamepadSource(uint64_t instance) {
  if (!joysticks_ || instance < JOYSTICK_INSTANCE_BASE) return nullptr;
  const int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id < 0 || JOYSTICK_INSTANCE_BASE + static_cast<uint64_t>(id) != instance) continue;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    const char* name = SDL_JoystickName(joystick);
    return std::make_unique<SdlJoystickSource>(
        joystick, InputDeviceInfo{InputDeviceKind::Gamepad, instance, name ? name : "Joystick"});
  }
  return nullptr;
}

void SdlInputDevices::WarpCursor(ManagedWindow& window, Point client) {
  SDL_Window* sdl = desktop_.SdlWindowOf(window.Serial());
  if (!sdl) return;
  // The note is made before the call to SDL, which may queue the motion event, and so run the
  // watch, before it returns.
  warpPending_ = true;
  warpWindow_ = SDL_GetWindowID(sdl);
  warpTarget_ = client;
  SDL_WarpMouseInWindow(sdl, client.x, client.y);
}

int SDLCALL SdlInputDevices::Watch(void* self, SDL_Event* event) {
  static_cast<SdlInputDevices*>(self)->Take(*event);
  // SDL ignores the result of an event watch; the event is queued either way.
  return 0;
}

void SdlInputDevices::Take(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyChanged(ScancodeFromSdl(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      return;
    case SDL_MOUSEMOTION: {
      const bool fromWarp = warpPending_ && event.motion.windowID == warpWindow_ &&
                            event.motion.x == warpTarget_.x && event.motion.y == warpTarget_.y;
      // The note lasts for one motion event, matching or not, so a later real movement to the same
      // spot still counts.
      warpPending_ = false;
      if (!fromWarp) MouseMoved(event.motion.xrel, event.motion.yrel);
      // The cursor's place is updated for a warp too. Event positions are relative to the window:
      // (30, 40) in a window at (100, 50) is (130, 90) on the desktop.
      if (SDL_Window* window = SDL_GetWindowFromID(event.motion.windowID)) {
        int x = 0, y = 0;
        SDL_GetWindowPosition(window, &x, &y);
        CursorMovedTo(Point{x + event.motion.x, y + event.motion.y});
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      // One notch is 120 units, and a flipped wheel has its sign turned back: y = 1 gives 120, or
      // -120 when flipped. The 64-bit type keeps the negation and the product from overflowing.
      int64_t notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      WheelTurned(static_cast<int32_t>(notches * 120));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int index = ButtonIndex(event.button.button);
      if (index >= 0) MouseButtonChanged(static_cast<uint32_t>(index), event.type == SDL_MOUSEBUTTONDOWN);
      return;
    }
    default:
      return;
  }
}

}  // namespace platform
