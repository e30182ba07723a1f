#pragma once
// One table of the keyboard's keys in the three numberings the program meets:
// Windows virtual-key codes (the shell's key table), USB HID keyboard usages
// (the engine's input) and DirectInput key codes (the game's bindings and
// key-name files). Keys are identified by their platform scancode
// (platform/HidUsages.h), which is the USB HID usage for every key of the
// keyboard page (below 256).

#include <cstdint>
#include <span>

#include "platform/HidUsages.h"

namespace platform {

/// One key in the three numberings; 0 where a numbering has no such key.
struct KeyCodes {
  Scancode scancode = 0;
  uint8_t virtualKey = 0;   ///< what key messages carry (one code for both Shifts, Ctrls, Alts)
  uint8_t hidUsage = 0;     ///< USB HID keyboard page usage
  uint8_t directInput = 0;  ///< DirectInput key code (set-1 scan code, 0x80 bit for extended keys)
  bool extended = false;    ///< the key sets the extended bit of key messages
};

/// The key-code table. Virtual keys follow a US layout with Num Lock on.
class KeyCodeTable {
 public:
  /// Every known key, ordered by scancode.
  static std::span<const KeyCodes> Entries();

  /// The entry of a scancode; null for an unknown key.
  static const KeyCodes* FromScancode(Scancode scancode);

  /// The entry that carries a DirectInput code; null when none does. Where
  /// two keys share a code (the backslash key of US and ISO keyboards), the
  /// first by scancode.
  static const KeyCodes* FromDirectInput(uint8_t directInput);

  /// The first entry (by scancode) whose virtual key is `virtualKey`; null when none.
  static const KeyCodes* FromVirtualKey(uint8_t virtualKey);
};

}  // namespace platform
