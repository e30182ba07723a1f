#pragma once
// Input devices over SDL2: the keyboard and the mouse from SDL's events,
// game controllers through SDL's joystick interface.

#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/shared/InputHub.h"

namespace platform {

class SdlDesktop;

/// The SDL platform's input devices. Keys, buttons, movement and the cursor
/// are taken from SDL's events as SDL queues them (an event watch), so they
/// match the window messages; joysticks are read on each poll. Starts SDL's
/// joystick subsystem (without it, no game controller is listed). Main
/// thread only: SDL queues keyboard and mouse events on the thread that
/// pumps them.
class SdlInputDevices final : public InputHub {
 public:
  SdlInputDevices(MessageSystem& system, SdlDesktop& desktop);
  ~SdlInputDevices() override;

  /// Offset of a joystick's SDL instance id in the device instances.
  static constexpr uint64_t JOYSTICK_INSTANCE_BASE = 0x100000000ull;

  /// The direction of an SDL hat in hundredths of a degree, or
  /// `GamepadDevice::POV_CENTRED`.
  static int32_t HatAngle(uint8_t hat);

 protected:
  std::vector<InputDeviceInfo> EnumerateGamepads() override;
  std::unique_ptr<GamepadSource> OpenGamepadSource(uint64_t instance) override;
  void WarpCursor(ManagedWindow& window, Point client) override;

 private:
  static int SDLCALL Watch(void* self, SDL_Event* event);
  void Take(const SDL_Event& event);

  SdlDesktop& desktop_;
  bool joysticks_ = false;
  // A warp's own motion event is not movement of the mouse.
  bool warpPending_ = false;
  uint32_t warpWindow_ = 0;
  Point warpTarget_;
};

}  // namespace platform
