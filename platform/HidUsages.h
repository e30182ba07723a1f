/*
 * Gives keys compile-time 16-bit numbers, so that code naming a key and code storing one agree on
 * a single value. The key-code table in platform/KeyCodeTable.cpp has its rows keyed by these
 * constants and sorted by them, so changing a value can break its compile-time order check.
 * Numbers below 256 also index the 256 entries of KeyboardState::keys directly; the numbers from
 * 256 up do not fit there and must not be used as an index. Runs of neighbouring keys can be
 * computed from their first constant, but several runs have gaps or an unexpected order, noted
 * where they occur.
 */
#pragma once
// The platform's key numbers: the USB HID keyboard-page usage of every key of
// the keyboard page (below 256), and the platform's own numbers from 256 for
// the media and browser keys, which that page does not hold. Every backend
// reports keys by these numbers; the engine's input reads them as they are.

#include <cstdint>

namespace platform {

/// A physical key: its USB HID usage below 256; a media or browser key from 256.
using Scancode = uint16_t;

namespace hid {

// Letters run without a gap in alphabetical order, so a capital letter c is kA + (c - 'A'): 'Z'
// gives 4 + 25 = 29. No key is numbered 0 to 3, because the HID keyboard page keeps those for "no
// event" and error reports.
inline constexpr Scancode kA = 4;
inline constexpr Scancode kB = 5;
inline constexpr Scancode kC = 6;
inline constexpr Scancode kD = 7;
inline constexpr Scancode kE = 8;
inline constexpr Scancode kF = 9;
inline constexpr Scancode kG = 10;
inline constexpr Scancode kH = 11;
inline constexpr Scancode kI = 12;
inline constexpr Scancode kJ = 13;
inline constexpr Scancode kK = 14;
inline constexpr Scancode kL = 15;
inline constexpr Scancode kM = 16;
inline constexpr Scancode kN = 17;
inline constexpr Scancode kO = 18;
inline constexpr Scancode kP = 19;
inline constexpr Scancode kQ = 20;
inline constexpr Scancode kR = 21;
inline constexpr Scancode kS = 22;
inline constexpr Scancode kT = 23;
inline constexpr Scancode kU = 24;
inline constexpr Scancode kV = 25;
inline constexpr Scancode kW = 26;
inline constexpr Scancode kX = 27;
inline constexpr Scancode kY = 28;
inline constexpr Scancode kZ = 29;
// Digits start at 1 and 0 comes last, as on the key row. A digit d from 1 to 9 is k1 + (d - 1), so
// 7 gives 36; the same sum for 0 would give 29, which is kZ.
inline constexpr Scancode k1 = 30;
inline constexpr Scancode k2 = 31;
inline constexpr Scancode k3 = 32;
inline constexpr Scancode k4 = 33;
inline constexpr Scancode k5 = 34;
inline constexpr Scancode k6 = 35;
inline constexpr Scancode k7 = 36;
inline constexpr Scancode k8 = 37;
inline constexpr Scancode k9 = 38;
inline constexpr Scancode k0 = 39;
inline constexpr Scancode kReturn = 40;
inline constexpr Scancode kEscape = 41;
inline constexpr Scancode kBackspace = 42;
inline constexpr Scancode kTab = 43;
inline constexpr Scancode kSpace = 44;
inline constexpr Scancode kMinus = 45;
inline constexpr Scancode kEquals = 46;
inline constexpr Scancode kLeftBracket = 47;
inline constexpr Scancode kRightBracket = 48;
inline constexpr Scancode kBackslash = 49;
// A usage of its own, although the key-code table gives it the same virtual key and DirectInput
// code as kBackslash. Only the scancode tells the two apart.
inline constexpr Scancode kNonUsHash = 50;
inline constexpr Scancode kSemicolon = 51;
inline constexpr Scancode kApostrophe = 52;
inline constexpr Scancode kGrave = 53;
inline constexpr Scancode kComma = 54;
inline constexpr Scancode kPeriod = 55;
inline constexpr Scancode kSlash = 56;
inline constexpr Scancode kCapsLock = 57;
// F1 to F12 are 57 + n, but the run stops there: F13 does not follow F12.
inline constexpr Scancode kF1 = 58;
inline constexpr Scancode kF2 = 59;
inline constexpr Scancode kF3 = 60;
inline constexpr Scancode kF4 = 61;
inline constexpr Scancode kF5 = 62;
inline constexpr Scancode kF6 = 63;
inline constexpr Scancode kF7 = 64;
inline constexpr Scancode kF8 = 65;
inline constexpr Scancode kF9 = 66;
inline constexpr Scancode kF10 = 67;
inline constexpr Scancode kF11 = 68;
inline constexpr Scancode kF12 = 69;
inline constexpr Scancode kPrintScreen = 70;
inline constexpr Scancode kScrollLock = 71;
inline constexpr Scancode kPause = 72;
inline constexpr Scancode kInsert = 73;
inline constexpr Scancode kHome = 74;
inline constexpr Scancode kPageUp = 75;
inline constexpr Scancode kDelete = 76;
inline constexpr Scancode kEnd = 77;
inline constexpr Scancode kPageDown = 78;
// The arrows are ordered right, left, down, up.
inline constexpr Scancode kRight = 79;
inline constexpr Scancode kLeft = 80;
inline constexpr Scancode kDown = 81;
inline constexpr Scancode kUp = 82;
inline constexpr Scancode kNumLock = 83;
inline constexpr Scancode kPadDivide = 84;
inline constexpr Scancode kPadMultiply = 85;
inline constexpr Scancode kPadMinus = 86;
inline constexpr Scancode kPadPlus = 87;
inline constexpr Scancode kPadEnter = 88;
// As on the digit row, the keypad's 0 follows its 9, so kPad1 - 1 is kPadEnter and not kPad0.
inline constexpr Scancode kPad1 = 89;
inline constexpr Scancode kPad2 = 90;
inline constexpr Scancode kPad3 = 91;
inline constexpr Scancode kPad4 = 92;
inline constexpr Scancode kPad5 = 93;
inline constexpr Scancode kPad6 = 94;
inline constexpr Scancode kPad7 = 95;
inline constexpr Scancode kPad8 = 96;
inline constexpr Scancode kPad9 = 97;
inline constexpr Scancode kPad0 = 98;
inline constexpr Scancode kPadPeriod = 99;
inline constexpr Scancode kNonUsBackslash = 100;
inline constexpr Scancode kApplication = 101;
inline constexpr Scancode kPower = 102;
inline constexpr Scancode kPadEquals = 103;
// The second run of function keys: F13 to F24 are 91 + n, so F13 is 104 and F24 is 115.
inline constexpr Scancode kF13 = 104;
inline constexpr Scancode kF14 = 105;
inline constexpr Scancode kF15 = 106;
inline constexpr Scancode kF16 = 107;
inline constexpr Scancode kF17 = 108;
inline constexpr Scancode kF18 = 109;
inline constexpr Scancode kF19 = 110;
inline constexpr Scancode kF20 = 111;
inline constexpr Scancode kF21 = 112;
inline constexpr Scancode kF22 = 113;
inline constexpr Scancode kF23 = 114;
inline constexpr Scancode kF24 = 115;
inline constexpr Scancode kExecute = 116;
inline constexpr Scancode kHelp = 117;
// 118 has no constant here, so the numbers from kExecute to kStop are not a closed run.
inline constexpr Scancode kSelect = 119;
inline constexpr Scancode kStop = 120;
// Distinct from kAudioMute (262), though both carry the same virtual key and DirectInput code in
// the key-code table.
inline constexpr Scancode kMute = 127;
inline constexpr Scancode kVolumeUp = 128;
inline constexpr Scancode kVolumeDown = 129;
inline constexpr Scancode kPadComma = 133;
inline constexpr Scancode kInternational1 = 135;
inline constexpr Scancode kInternational2 = 136;
inline constexpr Scancode kInternational3 = 137;
inline constexpr Scancode kInternational4 = 138;
inline constexpr Scancode kInternational5 = 139;
// The four left modifiers come first, then the right ones in the same order, so a right-hand
// modifier is its left partner plus 4: kLeftAlt 226, kRightAlt 230.
inline constexpr Scancode kLeftCtrl = 224;
inline constexpr Scancode kLeftShift = 225;
inline constexpr Scancode kLeftAlt = 226;
inline constexpr Scancode kLeftGui = 227;
inline constexpr Scancode kRightCtrl = 228;
inline constexpr Scancode kRightShift = 229;
inline constexpr Scancode kRightAlt = 230;
inline constexpr Scancode kRightGui = 231;

// Media and browser keys (not on the keyboard page).
inline constexpr Scancode kAudioNext = 258;
inline constexpr Scancode kAudioPrev = 259;
inline constexpr Scancode kAudioStop = 260;
inline constexpr Scancode kAudioPlay = 261;
inline constexpr Scancode kAudioMute = 262;
inline constexpr Scancode kMediaSelect = 263;
// 264 is left out, and so are 275 to 281 before kSleep; a lookup of such a number finds no row in
// the key-code table.
inline constexpr Scancode kMail = 265;
inline constexpr Scancode kCalculator = 266;
inline constexpr Scancode kComputer = 267;
inline constexpr Scancode kBrowserSearch = 268;
inline constexpr Scancode kBrowserHome = 269;
inline constexpr Scancode kBrowserBack = 270;
inline constexpr Scancode kBrowserForward = 271;
inline constexpr Scancode kBrowserStop = 272;
inline constexpr Scancode kBrowserRefresh = 273;
inline constexpr Scancode kBrowserBookmarks = 274;
inline constexpr Scancode kSleep = 282;

}  // namespace hid

}  // namespace platform
