#pragma once
// SDL's key numbers in the platform's.

#include <SDL2/SDL_scancode.h>

#include "platform/HidUsages.h"

namespace platform {

/// The platform scancode of an SDL scancode. SDL numbers the keys of the
/// keyboard page by their USB HID usage and the media and browser keys from
/// 256 as the platform does, so the number passes through unchanged; the
/// source file checks that at compile time for every key the platform names.
constexpr Scancode ScancodeFromSdl(SDL_Scancode scancode) {
  return static_cast<Scancode>(scancode);
}

}  // namespace platform
