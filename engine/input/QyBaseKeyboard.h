#pragma once
// Base of the engine's keyboards: four key tables by USB HID usage.

#include <cstdint>

#include "engine/input/QyInputDevice.h"

/// A device of kind 2 (keyboard) with four tables of 256 entries indexed by
/// USB HID keyboard usage (Escape 41, Return 40, Left Control 224...). Its
/// logical buttons and axes stay 0: a keyboard has no maps.
class QyBaseKeyboard : public QyInputDevice {
 public:
  /// Entries of each key table.
  static constexpr std::uint32_t KEY_COUNT = 256;

  /// Every table zeroed.
  QyBaseKeyboard() : QyInputDevice(QY_INPUT_DEVICE_KEYBOARD) {}

  /// 1 while the key is down (as of the last update).
  std::uint32_t IsDown(std::uint32_t usage) const { return Entry(m_auiCurrent, usage); }
  /// 1 while the key was down at the update before the last.
  std::uint32_t WasDown(std::uint32_t usage) const { return Entry(m_auiPrevious, usage); }
  /// 1 when the key went down at the last update.
  std::uint32_t WasPressed(std::uint32_t usage) const { return Entry(m_auiPressed, usage); }
  /// 1 when the key went up at the last update.
  std::uint32_t WasReleased(std::uint32_t usage) const { return Entry(m_auiReleased, usage); }

  /// The four tables, for readers that walk them.
  const std::uint32_t* GetCurrent() const { return m_auiCurrent; }
  const std::uint32_t* GetPrevious() const { return m_auiPrevious; }
  const std::uint32_t* GetPressedKeys() const { return m_auiPressed; }
  const std::uint32_t* GetReleasedKeys() const { return m_auiReleased; }

 protected:
  static std::uint32_t Entry(const std::uint32_t* table, std::uint32_t usage) {
    return usage < KEY_COUNT ? table[usage] : 0;
  }

  std::uint32_t m_auiCurrent[KEY_COUNT] = {};
  std::uint32_t m_auiPrevious[KEY_COUNT] = {};
  std::uint32_t m_auiPressed[KEY_COUNT] = {};
  std::uint32_t m_auiReleased[KEY_COUNT] = {};
};
