#pragma once
// The engine's keyboard over the platform's system keyboard.

#include <cstdint>
#include <memory>

#include "engine/input/QyBaseKeyboard.h"
#include "platform/InputDevice.h"

namespace platform {
class InputDevices;
class Window;
}  // namespace platform

/// Keeps the four key tables of `QyBaseKeyboard` by USB HID usage. Of the
/// keys the platform reports, the 105 keys of the key-code table count by
/// their own usage; any other key held marks entry 0. Pause counts as held
/// (usage 72) also when it went down and up again between two updates.
class QyKeyboard final : public QyBaseKeyboard {
 public:
  /// Usage of Pause.
  static constexpr std::uint32_t PAUSE_USAGE = 72;

  QyKeyboard();
  ~QyKeyboard() override;

  /// Opens the system keyboard for `window` and acquires it (the result of
  /// the acquisition does not matter); false when it cannot be opened.
  bool Create(platform::InputDevices& input, const platform::Window* window);

  /// Reads the keyboard and updates the key tables. A failed read tries to
  /// acquire the keyboard again and clears the logical model; the key tables
  /// keep their contents. Nothing without a device.
  void Poll() override;

  /// The key-code table: the USB HID usage of each DirectInput key code (256
  /// entries); 0 for the codes without one. 105 codes have one.
  static const std::uint8_t* GetKeyCodeTable();

 private:
  void UpdateKeyTables();

  std::unique_ptr<platform::KeyboardDevice> m_pDevice;
  platform::KeyboardState m_Snapshot;
};
