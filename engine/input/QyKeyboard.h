#pragma once
// The engine's keyboard over the platform's system keyboard.

#include <cstdint>
#include <memory>

#include "engine/input/QyBaseKeyboard.h"
#include "platform/HidUsages.h"
#include "platform/InputDevice.h"

namespace platform {
class InputDevices;
class Window;
}  // namespace platform

/// Keeps the four key tables of `QyBaseKeyboard` by USB HID usage. Of the
/// keys the platform reports, the 105 keys of the key-code table count by
/// their own usage, and a key that sends the same DirectInput code as one of
/// them counts as that one (the backslash key of US keyboards, usage 49, as
/// the key beside Return, 50); any other key held marks entry 0. Pause counts
/// as held (usage 72) also when it went down and up again between two
/// updates.
class QyKeyboard final : public QyBaseKeyboard {
 public:
  /// Usage of Pause.
  static constexpr std::uint32_t PAUSE_USAGE = platform::hid::kPause;

  QyKeyboard();
  ~QyKeyboard() override;

  /// Opens the system keyboard for `window` and acquires it (the result of
  /// the acquisition does not matter); false without a window or when it
  /// cannot be opened.
  bool Create(platform::InputDevices& input, const platform::Window* window);

  /// Reads the keyboard and updates the key tables. A failed read tries to
  /// acquire the keyboard again and clears the logical model; the key tables
  /// keep their contents. Nothing without a device.
  void Poll() override;

  /// The key-code table: the USB HID usage of each DirectInput key code (256
  /// entries); 0 for the codes without one. 105 codes have one.
  static const std::uint8_t* GetKeyCodeTable();
  /// The usage a key of the platform's usage `usage` counts as: one of the
  /// 105 usages of the key-code table, or 0.
  static std::uint8_t GetTableUsage(std::uint32_t usage);
  /// The DirectInput keyboard snapshot of a platform keyboard state: 0x80 at
  /// each of the 105 key codes whose key is held (through `GetTableUsage`),
  /// 0 elsewhere.
  static void ToKeyCodeSnapshot(const platform::KeyboardState& state, std::uint8_t (&snapshot)[256]);

 private:
  void UpdateKeyTables();

  std::unique_ptr<platform::KeyboardDevice> m_pDevice;
  platform::KeyboardState m_Snapshot;
};
