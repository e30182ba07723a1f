/*
 * Translates between the platform's scancodes, Windows virtual keys and DirectInput key codes. A
 * single constant table holds one row per key, and the lookups return pointers into it, or null
 * when no row matches; the pointers stay valid for the whole run. A lookup by scancode is a binary
 * search, which is why the rows must stay sorted. Lookups by the other two codes go through arrays
 * filled from the same table on first use. Those codes are not unique to one key, so the row with
 * the lowest scancode answers for keys that share one.
 */
#include "platform/KeyCodeTable.h"

#include <algorithm>
#include <array>

#include "platform/HidUsages.h"
#include "platform/VirtualKeys.h"

namespace platform {

namespace {

// Keys of the keyboard page: the scancode is the USB HID usage.
constexpr KeyCodes Key(Scancode scancode, uint8_t virtualKey, uint8_t directInput, bool extended = false) {
  // The cast keeps only the low 8 bits and gives no warning, so this helper is only for scancodes
  // below 256: 231 stays 231, but 258 would become 2 and pass for another usage.
  return KeyCodes{scancode, virtualKey, static_cast<uint8_t>(scancode), directInput, extended};
}

// Media and browser keys: numbered from 256; they have no usage on the
// keyboard page.
constexpr KeyCodes MediaKey(Scancode scancode, uint8_t virtualKey, uint8_t directInput) {
  // The 0 stands for "no usage", in step with KeyboardState, where such keys mark entry 0. The
  // extended flag is set for all rows made here.
  return KeyCodes{scancode, virtualKey, 0, directInput, true};
}

// Windows numbers the letter and digit keys by their ASCII capital or digit, so 'A' gives 0x41.
// Pass capitals only: 'a' would give 0x61, which is the virtual key of keypad 1.
constexpr uint8_t Vk(char c) {
  return static_cast<uint8_t>(c);
}

// Ordered by scancode. Virtual keys as a US layout with Num Lock on gives
// them; DirectInput codes are the keys' set-1 scan codes, with 0x80 added for
// the extended (E0-prefixed) ones.
constexpr KeyCodes kTable[] = {
    Key(hid::kA, Vk('A'), 0x1E),
    Key(hid::kB, Vk('B'), 0x30),
    Key(hid::kC, Vk('C'), 0x2E),
    Key(hid::kD, Vk('D'), 0x20),
    Key(hid::kE, Vk('E'), 0x12),
    Key(hid::kF, Vk('F'), 0x21),
    Key(hid::kG, Vk('G'), 0x22),
    Key(hid::kH, Vk('H'), 0x23),
    Key(hid::kI, Vk('I'), 0x17),
    Key(hid::kJ, Vk('J'), 0x24),
    Key(hid::kK, Vk('K'), 0x25),
    Key(hid::kL, Vk('L'), 0x26),
    Key(hid::kM, Vk('M'), 0x32),
    Key(hid::kN, Vk('N'), 0x31),
    Key(hid::kO, Vk('O'), 0x18),
    Key(hid::kP, Vk('P'), 0x19),
    Key(hid::kQ, Vk('Q'), 0x10),
    Key(hid::kR, Vk('R'), 0x13),
    Key(hid::kS, Vk('S'), 0x1F),
    Key(hid::kT, Vk('T'), 0x14),
    Key(hid::kU, Vk('U'), 0x16),
    Key(hid::kV, Vk('V'), 0x2F),
    Key(hid::kW, Vk('W'), 0x11),
    Key(hid::kX, Vk('X'), 0x2D),
    Key(hid::kY, Vk('Y'), 0x15),
    Key(hid::kZ, Vk('Z'), 0x2C),
    Key(hid::k1, Vk('1'), 0x02),
    Key(hid::k2, Vk('2'), 0x03),
    Key(hid::k3, Vk('3'), 0x04),
    Key(hid::k4, Vk('4'), 0x05),
    Key(hid::k5, Vk('5'), 0x06),
    Key(hid::k6, Vk('6'), 0x07),
    Key(hid::k7, Vk('7'), 0x08),
    Key(hid::k8, Vk('8'), 0x09),
    Key(hid::k9, Vk('9'), 0x0A),
    Key(hid::k0, Vk('0'), 0x0B),
    Key(hid::kReturn, VK_RETURN, 0x1C),
    Key(hid::kEscape, VK_ESCAPE, 0x01),
    Key(hid::kBackspace, VK_BACK, 0x0E),
    Key(hid::kTab, VK_TAB, 0x0F),
    Key(hid::kSpace, VK_SPACE, 0x39),
    Key(hid::kMinus, VK_OEM_MINUS, 0x0C),
    Key(hid::kEquals, VK_OEM_PLUS, 0x0D),
    Key(hid::kLeftBracket, VK_OEM_4, 0x1A),
    Key(hid::kRightBracket, VK_OEM_6, 0x1B),
    Key(hid::kBackslash, VK_OEM_5, 0x2B),
    // The ISO keyboard's key left of Return sends the same scan code as the
    // US backslash key.
    Key(hid::kNonUsHash, VK_OEM_5, 0x2B),
    Key(hid::kSemicolon, VK_OEM_1, 0x27),
    Key(hid::kApostrophe, VK_OEM_7, 0x28),
    Key(hid::kGrave, VK_OEM_3, 0x29),
    Key(hid::kComma, VK_OEM_COMMA, 0x33),
    Key(hid::kPeriod, VK_OEM_PERIOD, 0x34),
    Key(hid::kSlash, VK_OEM_2, 0x35),
    Key(hid::kCapsLock, VK_CAPITAL, 0x3A),
    Key(hid::kF1, VK_F1 + 0, 0x3B),
    Key(hid::kF2, VK_F1 + 1, 0x3C),
    Key(hid::kF3, VK_F1 + 2, 0x3D),
    Key(hid::kF4, VK_F1 + 3, 0x3E),
    Key(hid::kF5, VK_F1 + 4, 0x3F),
    Key(hid::kF6, VK_F1 + 5, 0x40),
    Key(hid::kF7, VK_F1 + 6, 0x41),
    Key(hid::kF8, VK_F1 + 7, 0x42),
    Key(hid::kF9, VK_F1 + 8, 0x43),
    Key(hid::kF10, VK_F1 + 9, 0x44),
    Key(hid::kF11, VK_F1 + 10, 0x57),
    Key(hid::kF12, VK_F1 + 11, 0x58),
    Key(hid::kPrintScreen, VK_SNAPSHOT, 0xB7, true),
    Key(hid::kScrollLock, VK_SCROLL, 0x46),
    Key(hid::kPause, VK_PAUSE, 0xC5),
    Key(hid::kInsert, VK_INSERT, 0xD2, true),
    Key(hid::kHome, VK_HOME, 0xC7, true),
    Key(hid::kPageUp, VK_PRIOR, 0xC9, true),
    Key(hid::kDelete, VK_DELETE, 0xD3, true),
    Key(hid::kEnd, VK_END, 0xCF, true),
    Key(hid::kPageDown, VK_NEXT, 0xD1, true),
    Key(hid::kRight, VK_RIGHT, 0xCD, true),
    Key(hid::kLeft, VK_LEFT, 0xCB, true),
    Key(hid::kDown, VK_DOWN, 0xD0, true),
    Key(hid::kUp, VK_UP, 0xC8, true),
    Key(hid::kNumLock, VK_NUMLOCK, 0x45, true),
    Key(hid::kPadDivide, VK_DIVIDE, 0xB5, true),
    Key(hid::kPadMultiply, VK_MULTIPLY, 0x37),
    Key(hid::kPadMinus, VK_SUBTRACT, 0x4A),
    Key(hid::kPadPlus, VK_ADD, 0x4E),
    Key(hid::kPadEnter, VK_RETURN, 0x9C, true),
    Key(hid::kPad1, VK_NUMPAD0 + 1, 0x4F),
    Key(hid::kPad2, VK_NUMPAD0 + 2, 0x50),
    Key(hid::kPad3, VK_NUMPAD0 + 3, 0x51),
    Key(hid::kPad4, VK_NUMPAD0 + 4, 0x4B),
    Key(hid::kPad5, VK_NUMPAD0 + 5, 0x4C),
    Key(hid::kPad6, VK_NUMPAD0 + 6, 0x4D),
    Key(hid::kPad7, VK_NUMPAD0 + 7, 0x47),
    Key(hid::kPad8, VK_NUMPAD0 + 8, 0x48),
    Key(hid::kPad9, VK_NUMPAD0 + 9, 0x49),
    Key(hid::kPad0, VK_NUMPAD0, 0x52),
    Key(hid::kPadPeriod, VK_DECIMAL, 0x53),
    Key(hid::kNonUsBackslash, VK_OEM_102, 0x56),
    Key(hid::kApplication, VK_APPS, 0xDD, true),
    Key(hid::kPower, 0, 0xDE, true),
    Key(hid::kPadEquals, 0, 0x8D),
    Key(hid::kF13, VK_F13 + 0, 0x64),
    Key(hid::kF14, VK_F13 + 1, 0x65),
    Key(hid::kF15, VK_F13 + 2, 0x66),
    Key(hid::kF16, VK_F13 + 3, 0),
    Key(hid::kF17, VK_F13 + 4, 0),
    Key(hid::kF18, VK_F13 + 5, 0),
    Key(hid::kF19, VK_F13 + 6, 0),
    Key(hid::kF20, VK_F13 + 7, 0),
    Key(hid::kF21, VK_F13 + 8, 0),
    Key(hid::kF22, VK_F13 + 9, 0),
    Key(hid::kF23, VK_F13 + 10, 0),
    Key(hid::kF24, VK_F13 + 11, 0),
    Key(hid::kExecute, VK_EXECUTE, 0),
    Key(hid::kHelp, VK_HELP, 0),
    Key(hid::kSelect, VK_SELECT, 0),
    Key(hid::kStop, 0, 0x95),
    Key(hid::kMute, VK_VOLUME_MUTE, 0xA0, true),
    Key(hid::kVolumeUp, VK_VOLUME_UP, 0xB0, true),
    Key(hid::kVolumeDown, VK_VOLUME_DOWN, 0xAE, true),
    Key(hid::kPadComma, VK_SEPARATOR, 0xB3, true),
    Key(hid::kInternational1, 0, 0x73),  // Ro (also the Brazilian /? key)
    Key(hid::kInternational2, VK_KANA, 0x70),
    Key(hid::kInternational3, 0, 0x7D),  // Yen
    Key(hid::kInternational4, VK_CONVERT, 0x79),
    Key(hid::kInternational5, VK_NONCONVERT, 0x7B),
    // Key messages carry one code for both keys of a pair; the extended bit
    // tells the right-hand Ctrl and Alt apart.
    Key(hid::kLeftCtrl, VK_CONTROL, 0x1D),
    Key(hid::kLeftShift, VK_SHIFT, 0x2A),
    Key(hid::kLeftAlt, VK_MENU, 0x38),
    Key(hid::kLeftGui, VK_LWIN, 0xDB, true),
    Key(hid::kRightCtrl, VK_CONTROL, 0x9D, true),
    Key(hid::kRightShift, VK_SHIFT, 0x36),
    Key(hid::kRightAlt, VK_MENU, 0xB8, true),
    Key(hid::kRightGui, VK_RWIN, 0xDC, true),
    MediaKey(hid::kAudioNext, VK_MEDIA_NEXT_TRACK, 0x99),
    MediaKey(hid::kAudioPrev, VK_MEDIA_PREV_TRACK, 0x90),
    MediaKey(hid::kAudioStop, VK_MEDIA_STOP, 0xA4),
    MediaKey(hid::kAudioPlay, VK_MEDIA_PLAY_PAUSE, 0xA2),
    MediaKey(hid::kAudioMute, VK_VOLUME_MUTE, 0xA0),
    MediaKey(hid::kMediaSelect, VK_LAUNCH_MEDIA_SELECT, 0xED),
    MediaKey(hid::kMail, VK_LAUNCH_MAIL, 0xEC),
    MediaKey(hid::kCalculator, VK_LAUNCH_APP2, 0xA1),
    MediaKey(hid::kComputer, VK_LAUNCH_APP1, 0xEB),
    MediaKey(hid::kBrowserSearch, VK_BROWSER_SEARCH, 0xE5),
    MediaKey(hid::kBrowserHome, VK_BROWSER_HOME, 0xB2),
    MediaKey(hid::kBrowserBack, VK_BROWSER_BACK, 0xEA),
    MediaKey(hid::kBrowserForward, VK_BROWSER_FORWARD, 0xE9),
    MediaKey(hid::kBrowserStop, VK_BROWSER_STOP, 0xE8),
    MediaKey(hid::kBrowserRefresh, VK_BROWSER_REFRESH, 0xE7),
    MediaKey(hid::kBrowserBookmarks, VK_BROWSER_FAVORITES, 0xE6),
    MediaKey(hid::kSleep, VK_SLEEP, 0xDF),
};

// Compares each row with the one before it, hence the start at 1. It is constexpr so that the
// check below can run during compilation.
constexpr bool IsOrderedByScancode() {
  for (size_t i = 1; i < std::size(kTable); ++i) {
    // Equal scancodes fail as well as descending ones, so a key entered twice is refused: 49 then
    // 50 passes, 50 then 50 does not.
    if (kTable[i - 1].scancode >= kTable[i].scancode) return false;
  }
  return true;
}
// A misplaced row stops the build here; otherwise the binary search in FromScancode could miss
// keys that are in the table.
static_assert(IsOrderedByScancode(), "the key-code table must be ordered by scancode");

// Lookups by DirectInput code and by virtual key, built once.
struct ReverseIndex {
  // The braces start the slots as null, which is the answer for a code no key has. With 256 slots
  // any uint8_t is a valid index, so the lookups need no range check.
  std::array<const KeyCodes*, 256> byDirectInput{};
  std::array<const KeyCodes*, 256> byVirtualKey{};
  ReverseIndex() {
    // Rows are visited in ascending scancode order, and a filled slot is never overwritten. The
    // order of the table therefore decides which key wins a shared code.
    for (const KeyCodes& entry : kTable) {
      // A code of 0 means the key has none, as with F16, and must not claim slot 0. Code 0x2B
      // belongs to kBackslash (49) and kNonUsHash (50); 49 comes first and keeps the slot.
      if (entry.directInput != 0 && !byDirectInput[entry.directInput])
        byDirectInput[entry.directInput] = &entry;
      // Virtual keys are shared more often: VK_RETURN finds kReturn and not kPadEnter, and
      // VK_CONTROL, VK_SHIFT and VK_MENU find the left-hand key of each pair.
      if (entry.virtualKey != 0 && !byVirtualKey[entry.virtualKey]) byVirtualKey[entry.virtualKey] = &entry;
    }
  }
};

// The index is built on the first call and then reused. The table it reads is a compile-time
// constant, so a call made while other static objects are still being initialised also works.
const ReverseIndex& Reverse() {
  static const ReverseIndex index;
  return index;
}

}  // namespace

// A view of the table itself, without a copy, in ascending scancode order.
std::span<const KeyCodes> KeyCodeTable::Entries() {
  return std::span<const KeyCodes>(kTable);
}

// Needs no reverse index: it searches the sorted table directly, and since scancodes are unique
// there is at most one match.
const KeyCodes* KeyCodeTable::FromScancode(Scancode scancode) {
  // Finds the first row whose scancode is not below the one asked for, which may be a later key or
  // the end of the table.
  const auto found =
      std::lower_bound(std::begin(kTable), std::end(kTable), scancode,
                       [](const KeyCodes& entry, Scancode value) { return entry.scancode < value; });
  // The end test must come first, since the end cannot be read: 300 lies past the last row and
  // gives null. The equality test rejects gaps: 118 lands on the row of kSelect (119) and also
  // gives null.
  return found != std::end(kTable) && found->scancode == scancode ? &*found : nullptr;
}

// Translating a scancode to a DirectInput code and back may not return the same key: kNonUsHash
// gives 0x2B, which comes back as kBackslash. Code 0 is answered without building the index.
const KeyCodes* KeyCodeTable::FromDirectInput(uint8_t directInput) {
  return directInput == 0 ? nullptr : Reverse().byDirectInput[directInput];
}

// The result names one key that has this code, not necessarily the one pressed. A caller that must
// tell right Ctrl from left Ctrl, or keypad Enter from Return, needs the extended bit or the
// scancode as well.
const KeyCodes* KeyCodeTable::FromVirtualKey(uint8_t virtualKey) {
  return virtualKey == 0 ? nullptr : Reverse().byVirtualKey[virtualKey];
}

}  // namespace platform
