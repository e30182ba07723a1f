#include "platform/KeyCodeTable.h"

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <array>

#include "platform/VirtualKeys.h"

namespace platform {

namespace {

// Keys of the keyboard page: the SDL scancode is the USB HID usage.
constexpr KeyCodes Key(SDL_Scancode scancode, uint8_t virtualKey, uint8_t directInput,
                       bool extended = false) {
  return KeyCodes{static_cast<Scancode>(scancode), virtualKey, static_cast<uint8_t>(scancode), directInput,
                  extended};
}

// Media and browser keys: SDL numbers them from 256; they have no usage on
// the keyboard page.
constexpr KeyCodes MediaKey(SDL_Scancode scancode, uint8_t virtualKey, uint8_t directInput) {
  return KeyCodes{static_cast<Scancode>(scancode), virtualKey, 0, directInput, true};
}

constexpr uint8_t Vk(char c) {
  return static_cast<uint8_t>(c);
}

// Ordered by scancode. Virtual keys as a US layout with Num Lock on gives
// them; DirectInput codes are the keys' set-1 scan codes, with 0x80 added for
// the extended (E0-prefixed) ones.
constexpr KeyCodes kTable[] = {
    Key(SDL_SCANCODE_A, Vk('A'), 0x1E),
    Key(SDL_SCANCODE_B, Vk('B'), 0x30),
    Key(SDL_SCANCODE_C, Vk('C'), 0x2E),
    Key(SDL_SCANCODE_D, Vk('D'), 0x20),
    Key(SDL_SCANCODE_E, Vk('E'), 0x12),
    Key(SDL_SCANCODE_F, Vk('F'), 0x21),
    Key(SDL_SCANCODE_G, Vk('G'), 0x22),
    Key(SDL_SCANCODE_H, Vk('H'), 0x23),
    Key(SDL_SCANCODE_I, Vk('I'), 0x17),
    Key(SDL_SCANCODE_J, Vk('J'), 0x24),
    Key(SDL_SCANCODE_K, Vk('K'), 0x25),
    Key(SDL_SCANCODE_L, Vk('L'), 0x26),
    Key(SDL_SCANCODE_M, Vk('M'), 0x32),
    Key(SDL_SCANCODE_N, Vk('N'), 0x31),
    Key(SDL_SCANCODE_O, Vk('O'), 0x18),
    Key(SDL_SCANCODE_P, Vk('P'), 0x19),
    Key(SDL_SCANCODE_Q, Vk('Q'), 0x10),
    Key(SDL_SCANCODE_R, Vk('R'), 0x13),
    Key(SDL_SCANCODE_S, Vk('S'), 0x1F),
    Key(SDL_SCANCODE_T, Vk('T'), 0x14),
    Key(SDL_SCANCODE_U, Vk('U'), 0x16),
    Key(SDL_SCANCODE_V, Vk('V'), 0x2F),
    Key(SDL_SCANCODE_W, Vk('W'), 0x11),
    Key(SDL_SCANCODE_X, Vk('X'), 0x2D),
    Key(SDL_SCANCODE_Y, Vk('Y'), 0x15),
    Key(SDL_SCANCODE_Z, Vk('Z'), 0x2C),
    Key(SDL_SCANCODE_1, Vk('1'), 0x02),
    Key(SDL_SCANCODE_2, Vk('2'), 0x03),
    Key(SDL_SCANCODE_3, Vk('3'), 0x04),
    Key(SDL_SCANCODE_4, Vk('4'), 0x05),
    Key(SDL_SCANCODE_5, Vk('5'), 0x06),
    Key(SDL_SCANCODE_6, Vk('6'), 0x07),
    Key(SDL_SCANCODE_7, Vk('7'), 0x08),
    Key(SDL_SCANCODE_8, Vk('8'), 0x09),
    Key(SDL_SCANCODE_9, Vk('9'), 0x0A),
    Key(SDL_SCANCODE_0, Vk('0'), 0x0B),
    Key(SDL_SCANCODE_RETURN, VK_RETURN, 0x1C),
    Key(SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01),
    Key(SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E),
    Key(SDL_SCANCODE_TAB, VK_TAB, 0x0F),
    Key(SDL_SCANCODE_SPACE, VK_SPACE, 0x39),
    Key(SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C),
    Key(SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D),
    Key(SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A),
    Key(SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B),
    Key(SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B),
    // The ISO keyboard's key left of Return sends the same scan code as the
    // US backslash key.
    Key(SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B),
    Key(SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27),
    Key(SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28),
    Key(SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29),
    Key(SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33),
    Key(SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34),
    Key(SDL_SCANCODE_SLASH, VK_OEM_2, 0x35),
    Key(SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A),
    Key(SDL_SCANCODE_F1, VK_F1 + 0, 0x3B),
    Key(SDL_SCANCODE_F2, VK_F1 + 1, 0x3C),
    Key(SDL_SCANCODE_F3, VK_F1 + 2, 0x3D),
    Key(SDL_SCANCODE_F4, VK_F1 + 3, 0x3E),
    Key(SDL_SCANCODE_F5, VK_F1 + 4, 0x3F),
    Key(SDL_SCANCODE_F6, VK_F1 + 5, 0x40),
    Key(SDL_SCANCODE_F7, VK_F1 + 6, 0x41),
    Key(SDL_SCANCODE_F8, VK_F1 + 7, 0x42),
    Key(SDL_SCANCODE_F9, VK_F1 + 8, 0x43),
    Key(SDL_SCANCODE_F10, VK_F1 + 9, 0x44),
    Key(SDL_SCANCODE_F11, VK_F1 + 10, 0x57),
    Key(SDL_SCANCODE_F12, VK_F1 + 11, 0x58),
    Key(SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0xB7, true),
    Key(SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46),
    Key(SDL_SCANCODE_PAUSE, VK_PAUSE, 0xC5),
    Key(SDL_SCANCODE_INSERT, VK_INSERT, 0xD2, true),
    Key(SDL_SCANCODE_HOME, VK_HOME, 0xC7, true),
    Key(SDL_SCANCODE_PAGEUP, VK_PRIOR, 0xC9, true),
    Key(SDL_SCANCODE_DELETE, VK_DELETE, 0xD3, true),
    Key(SDL_SCANCODE_END, VK_END, 0xCF, true),
    Key(SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0xD1, true),
    Key(SDL_SCANCODE_RIGHT, VK_RIGHT, 0xCD, true),
    Key(SDL_SCANCODE_LEFT, VK_LEFT, 0xCB, true),
    Key(SDL_SCANCODE_DOWN, VK_DOWN, 0xD0, true),
    Key(SDL_SCANCODE_UP, VK_UP, 0xC8, true),
    Key(SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true),
    Key(SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0xB5, true),
    Key(SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37),
    Key(SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A),
    Key(SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E),
    Key(SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x9C, true),
    Key(SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, 0x4F),
    Key(SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, 0x50),
    Key(SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, 0x51),
    Key(SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, 0x4B),
    Key(SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0x4C),
    Key(SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, 0x4D),
    Key(SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, 0x47),
    Key(SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, 0x48),
    Key(SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, 0x49),
    Key(SDL_SCANCODE_KP_0, VK_NUMPAD0, 0x52),
    Key(SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, 0x53),
    Key(SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56),
    Key(SDL_SCANCODE_APPLICATION, VK_APPS, 0xDD, true),
    Key(SDL_SCANCODE_POWER, 0, 0xDE, true),
    Key(SDL_SCANCODE_KP_EQUALS, 0, 0x8D),
    Key(SDL_SCANCODE_F13, VK_F13 + 0, 0x64),
    Key(SDL_SCANCODE_F14, VK_F13 + 1, 0x65),
    Key(SDL_SCANCODE_F15, VK_F13 + 2, 0x66),
    Key(SDL_SCANCODE_F16, VK_F13 + 3, 0),
    Key(SDL_SCANCODE_F17, VK_F13 + 4, 0),
    Key(SDL_SCANCODE_F18, VK_F13 + 5, 0),
    Key(SDL_SCANCODE_F19, VK_F13 + 6, 0),
    Key(SDL_SCANCODE_F20, VK_F13 + 7, 0),
    Key(SDL_SCANCODE_F21, VK_F13 + 8, 0),
    Key(SDL_SCANCODE_F22, VK_F13 + 9, 0),
    Key(SDL_SCANCODE_F23, VK_F13 + 10, 0),
    Key(SDL_SCANCODE_F24, VK_F13 + 11, 0),
    Key(SDL_SCANCODE_EXECUTE, VK_EXECUTE, 0),
    Key(SDL_SCANCODE_HELP, VK_HELP, 0),
    Key(SDL_SCANCODE_SELECT, VK_SELECT, 0),
    Key(SDL_SCANCODE_STOP, 0, 0x95),
    Key(SDL_SCANCODE_MUTE, VK_VOLUME_MUTE, 0xA0, true),
    Key(SDL_SCANCODE_VOLUMEUP, VK_VOLUME_UP, 0xB0, true),
    Key(SDL_SCANCODE_VOLUMEDOWN, VK_VOLUME_DOWN, 0xAE, true),
    Key(SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, 0xB3, true),
    Key(SDL_SCANCODE_INTERNATIONAL1, 0, 0x73),  // Ro (also the Brazilian /? key)
    Key(SDL_SCANCODE_INTERNATIONAL2, VK_KANA, 0x70),
    Key(SDL_SCANCODE_INTERNATIONAL3, 0, 0x7D),  // Yen
    Key(SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT, 0x79),
    Key(SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT, 0x7B),
    // Key messages carry one code for both keys of a pair; the extended bit
    // tells the right-hand Ctrl and Alt apart.
    Key(SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D),
    Key(SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A),
    Key(SDL_SCANCODE_LALT, VK_MENU, 0x38),
    Key(SDL_SCANCODE_LGUI, VK_LWIN, 0xDB, true),
    Key(SDL_SCANCODE_RCTRL, VK_CONTROL, 0x9D, true),
    Key(SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36),
    Key(SDL_SCANCODE_RALT, VK_MENU, 0xB8, true),
    Key(SDL_SCANCODE_RGUI, VK_RWIN, 0xDC, true),
    MediaKey(SDL_SCANCODE_AUDIONEXT, VK_MEDIA_NEXT_TRACK, 0x99),
    MediaKey(SDL_SCANCODE_AUDIOPREV, VK_MEDIA_PREV_TRACK, 0x90),
    MediaKey(SDL_SCANCODE_AUDIOSTOP, VK_MEDIA_STOP, 0xA4),
    MediaKey(SDL_SCANCODE_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE, 0xA2),
    MediaKey(SDL_SCANCODE_AUDIOMUTE, VK_VOLUME_MUTE, 0xA0),
    MediaKey(SDL_SCANCODE_MEDIASELECT, VK_LAUNCH_MEDIA_SELECT, 0xED),
    MediaKey(SDL_SCANCODE_MAIL, VK_LAUNCH_MAIL, 0xEC),
    MediaKey(SDL_SCANCODE_CALCULATOR, VK_LAUNCH_APP2, 0xA1),
    MediaKey(SDL_SCANCODE_COMPUTER, VK_LAUNCH_APP1, 0xEB),
    MediaKey(SDL_SCANCODE_AC_SEARCH, VK_BROWSER_SEARCH, 0xE5),
    MediaKey(SDL_SCANCODE_AC_HOME, VK_BROWSER_HOME, 0xB2),
    MediaKey(SDL_SCANCODE_AC_BACK, VK_BROWSER_BACK, 0xEA),
    MediaKey(SDL_SCANCODE_AC_FORWARD, VK_BROWSER_FORWARD, 0xE9),
    MediaKey(SDL_SCANCODE_AC_STOP, VK_BROWSER_STOP, 0xE8),
    MediaKey(SDL_SCANCODE_AC_REFRESH, VK_BROWSER_REFRESH, 0xE7),
    MediaKey(SDL_SCANCODE_AC_BOOKMARKS, VK_BROWSER_FAVORITES, 0xE6),
    MediaKey(SDL_SCANCODE_SLEEP, VK_SLEEP, 0xDF),
};

constexpr bool IsOrderedByScancode() {
  for (size_t i = 1; i < std::size(kTable); ++i) {
    if (kTable[i - 1].scancode >= kTable[i].scancode) return false;
  }
  return true;
}
static_assert(IsOrderedByScancode(), "the key-code table must be ordered by scancode");
static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_RGUI == 231, "SDL scancodes are USB HID usages");

// Lookups by DirectInput code and by virtual key, built once.
struct ReverseIndex {
  std::array<const KeyCodes*, 256> byDirectInput{};
  std::array<const KeyCodes*, 256> byVirtualKey{};
  ReverseIndex() {
    for (const KeyCodes& entry : kTable) {
      if (entry.directInput != 0 && !byDirectInput[entry.directInput])
        byDirectInput[entry.directInput] = &entry;
      if (entry.virtualKey != 0 && !byVirtualKey[entry.virtualKey]) byVirtualKey[entry.virtualKey] = &entry;
    }
  }
};

const ReverseIndex& Reverse() {
  static const ReverseIndex index;
  return index;
}

}  // namespace

std::span<const KeyCodes> KeyCodeTable::Entries() {
  return std::span<const KeyCodes>(kTable);
}

const KeyCodes* KeyCodeTable::FromScancode(Scancode scancode) {
  const auto found =
      std::lower_bound(std::begin(kTable), std::end(kTable), scancode,
                       [](const KeyCodes& entry, Scancode value) { return entry.scancode < value; });
  return found != std::end(kTable) && found->scancode == scancode ? &*found : nullptr;
}

const KeyCodes* KeyCodeTable::FromDirectInput(uint8_t directInput) {
  return directInput == 0 ? nullptr : Reverse().byDirectInput[directInput];
}

const KeyCodes* KeyCodeTable::FromVirtualKey(uint8_t virtualKey) {
  return virtualKey == 0 ? nullptr : Reverse().byVirtualKey[virtualKey];
}

}  // namespace platform
