/*
 * Reads the platform keyboard and turns its state into per-key held, pressed and released flags,
 * indexed by USB HID usage. Two lookup tables, built once and shared by all keyboards, tie
 * DirectInput codes to usages and fold platform usages onto those the pair list contains. Poll
 * fetches a snapshot and then UpdateKeyTables compares it with the flags of the previous update.
 * ToKeyCodeSnapshot uses the same tables to give a state in DirectInput layout.
 */
#include "engine/input/QyKeyboard.h"

#include <array>

#include "platform/InputDevices.h"
#include "platform/KeyCodeTable.h"

namespace {

// DirectInput key code -> USB HID keyboard usage of the same key.
struct KeyPair {
  std::uint8_t code;
  std::uint8_t usage;
};

constexpr KeyPair kKeyPairs[] = {
    {1, 41},    {2, 30},    {3, 31},    {4, 32},    {5, 33},    {6, 34},    {7, 35},    {8, 36},    {9, 37},
    {10, 38},   {11, 39},   {12, 45},   {13, 46},   {14, 42},   {15, 43},   {16, 20},   {17, 26},   {18, 8},
    {19, 21},   {20, 23},   {21, 28},   {22, 24},   {23, 12},   {24, 18},   {25, 19},   {26, 47},   {27, 48},
    {28, 40},   {29, 224},  {30, 4},    {31, 22},   {32, 7},    {33, 9},    {34, 10},   {35, 11},   {36, 13},
    {37, 14},   {38, 15},   {39, 51},   {40, 52},   {41, 53},   {42, 225},  {43, 50},   {44, 29},   {45, 27},
    {46, 6},    {47, 25},   {48, 5},    {49, 17},   {50, 16},   {51, 54},   {52, 55},   {53, 56},   {54, 229},
    {55, 85},   {56, 226},  {57, 44},   {58, 57},   {59, 58},   {60, 59},   {61, 60},   {62, 61},   {63, 62},
    {64, 63},   {65, 64},   {66, 65},   {67, 66},   {68, 67},   {69, 83},   {70, 71},   {71, 95},   {72, 96},
    {73, 97},   {74, 86},   {75, 92},   {76, 93},   {77, 94},   {78, 87},   {79, 89},   {80, 90},   {81, 91},
    {82, 98},   {83, 99},   {86, 100},  {87, 68},   {88, 69},   {156, 88},  {157, 228}, {181, 84},  {183, 70},
    {184, 230}, {197, 72},  {199, 74},  {200, 82},  {201, 75},  {203, 80},  {205, 79},  {207, 77},  {208, 81},
    {209, 78},  {210, 73},  {211, 76},  {219, 227}, {220, 231}, {221, 101},
};
static_assert(sizeof kKeyPairs / sizeof kKeyPairs[0] == 105);

struct KeyTables {
  std::array<std::uint8_t, 256> usageOfCode{};
  // The table usage each platform usage counts as: its own when the table
  // reaches it, else that of the DirectInput code the key sends, else 0.
  std::array<std::uint8_t, 256> tableUsage{};
};

const KeyTables& Tables() {
  static const KeyTables tables = [] {
    KeyTables built;
    // The order of the three loops matters: the last one fills gaps only where the second left 0,
    // and looks its replacement up in the table built by the first.
    for (const KeyPair& pair : kKeyPairs) built.usageOfCode[pair.code] = pair.usage;
    for (const KeyPair& pair : kKeyPairs) built.tableUsage[pair.usage] = pair.usage;
    for (std::uint32_t usage = 1; usage < 256; ++usage) {
      if (built.tableUsage[usage] != 0) continue;
      const platform::KeyCodes* key = platform::KeyCodeTable::FromScancode(static_cast<platform::Scancode>(usage));
      if (key) built.tableUsage[usage] = built.usageOfCode[key->directInput];
    }
    return built;
  }();
  return tables;
}

}  // namespace

QyKeyboard::QyKeyboard() {
  Tables();  // built once, with the first keyboard
}

QyKeyboard::~QyKeyboard() = default;

const std::uint8_t* QyKeyboard::GetKeyCodeTable() { return Tables().usageOfCode.data(); }

// 0 stands both for a usage out of range and for one that no table key matches.
std::uint8_t QyKeyboard::GetTableUsage(std::uint32_t usage) { return usage < 256 ? Tables().tableUsage[usage] : 0; }

void QyKeyboard::ToKeyCodeSnapshot(const platform::KeyboardState& state, std::uint8_t (&snapshot)[256]) {
  const KeyTables& tables = Tables();
  bool held[256] = {};
  for (std::uint32_t usage = 0; usage < 256; ++usage) {
    // Several platform usages can fold onto one table usage, so held keys are gathered before any
    // code is written; a released key then cannot undo a held one. Usages without a table key land
    // in held[0], which the loop below ignores. Holding usage 4, for example, sets held[4], and
    // code 30 becomes 0x80.
    if ((state.keys[usage] & 0x80) != 0) held[tables.tableUsage[usage]] = true;
  }
  for (std::uint32_t code = 0; code < 256; ++code) {
    const std::uint8_t usage = tables.usageOfCode[code];
    snapshot[code] = (usage != 0 && held[usage]) ? 0x80 : 0;
  }
}

bool QyKeyboard::Create(platform::InputDevices& input, const platform::Window* window) {
  // Opening needs a window to bind to, so without one the keyboard counts as not openable.
  if (!window) return false;
  m_pDevice = input.OpenKeyboard(*window);
  if (!m_pDevice) return false;
  m_pDevice->Acquire();
  return true;
}

void QyKeyboard::Poll() {
  if (!m_pDevice) return;
  m_Snapshot = platform::KeyboardState{};
  if (m_pDevice->GetState(m_Snapshot) != platform::InputResult::Ok) {
    // The platform's acquisition never reports lost input, so one attempt
    // is all a retry could do.
    m_pDevice->Acquire();
    // A failed read ends this poll even if the device was just acquired again; the next read is
    // left to the next Poll.
    Clear();
    SetConnected(0);
    return;
  }
  SetConnected(1);
  UpdateKeyTables();
}

void QyKeyboard::UpdateKeyTables() {
  const KeyTables& tables = Tables();
  for (std::uint32_t usage = 0; usage < KEY_COUNT; ++usage) {
    // This loop must finish before any key is set: a usage can mark a different index than its
    // own, and clearing in the same pass could wipe a flag already set.
    m_auiPrevious[usage] = m_auiCurrent[usage];
    m_auiCurrent[usage] = 0;
  }
  for (std::uint32_t usage = 0; usage < KEY_COUNT; ++usage) {
    if ((m_Snapshot.keys[usage] & 0x80) != 0) m_auiCurrent[tables.tableUsage[usage]] = 1;
  }
  // Pause arrives as a separate flag of the snapshot, so it is added after the key loop and before
  // the edges are computed.
  if (m_Snapshot.pausePressed) m_auiCurrent[PAUSE_USAGE] = 1;
  for (std::uint32_t usage = 0; usage < KEY_COUNT; ++usage) {
    // The flags are 0 or 1: a key going down gives 1 & ~0 = 1, and while it stays held 1 & ~1 = 0,
    // so an edge lasts for one update.
    m_auiPressed[usage] = m_auiCurrent[usage] & ~m_auiPrevious[usage];
    m_auiReleased[usage] = m_auiPrevious[usage] & ~m_auiCurrent[usage];
  }
}
