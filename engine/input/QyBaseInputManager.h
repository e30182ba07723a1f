#pragma once
// The engine's input manager: owns the input devices, keeps up to eight of
// each kind in slots and polls every device once per frame.

#include <cstdint>
#include <memory>

#include "engine/common/QyArray.h"
#include "engine/core/QyManagerBase.h"

class QyInputDevice;
class QyNullDevice;

/// Priority of the input manager (the clock manager's too; the clock manager
/// is constructed after it, so the clock comes first in the sorted list).
inline constexpr std::int32_t QY_INPUT_MANAGER_PRIORITY = -990;

/// The devices and their slots. Slot i of a kind holds the i-th device of
/// that kind added, for i below 8; every other slot holds the null device
/// (from `CreateNullDevices` on; before it and after `Shutdown` the slots are
/// null). A reader of a field only a kind has (key tables, raw axes, cursor
/// flags) checks that kind's count before it reads slot 0. Main thread only.
class QyBaseInputManager : public QyManagerBase {
 public:
  /// Slots of each kind.
  static constexpr std::uint32_t SLOT_COUNT = 8;

  QyBaseInputManager();
  /// Destroys the devices that are left.
  ~QyBaseInputManager() override;

  /// Names the manager "QyInputManager" and puts the null device into every
  /// slot; 1.
  int Init() override;
  /// Polls every device, in the order they were added.
  void Update() override;
  /// Destroys every device, then the null device, empties the list and the
  /// slots, then the manager shutdown.
  void Shutdown() override;

  /// Appends a device (the manager owns it from now on), declares its maps
  /// (`SetupControls`, then `ResetControls`) and gives it the next slot of
  /// its kind when one is left; the kind's count rises in any case. Returns
  /// the device's index among its kind (8 or more: polled, but in no slot).
  std::uint32_t AddDevice(QyInputDevice* device);

  /// Makes the null device and puts it into all 24 slots.
  void CreateNullDevices();

  /// Slot `index` (below 8) of each kind.
  QyInputDevice* GetMouseSlot(std::uint32_t index) const { return Slot(m_apMice, index); }
  QyInputDevice* GetKeyboardSlot(std::uint32_t index) const { return Slot(m_apKeyboards, index); }
  QyInputDevice* GetGamepadSlot(std::uint32_t index) const { return Slot(m_apGamepads, index); }
  /// Devices of each kind added (ninth and later ones included).
  std::uint32_t GetMouseCount() const { return m_uiMouseCount; }
  std::uint32_t GetKeyboardCount() const { return m_uiKeyboardCount; }
  std::uint32_t GetGamepadCount() const { return m_uiGamepadCount; }
  /// Every device, in the order added.
  const QyArray<QyInputDevice*>& GetDevices() const { return m_aDevices; }
  /// The null device, or null before `CreateNullDevices`.
  QyInputDevice* GetNullDevice() const;

 private:
  static QyInputDevice* Slot(QyInputDevice* const* slots, std::uint32_t index);
  void DestroyDevices();

  QyArray<QyInputDevice*> m_aDevices{16};
  QyInputDevice* m_apMice[SLOT_COUNT] = {};
  QyInputDevice* m_apKeyboards[SLOT_COUNT] = {};
  QyInputDevice* m_apGamepads[SLOT_COUNT] = {};
  std::unique_ptr<QyNullDevice> m_pNullDevice;
  std::uint32_t m_uiMouseCount = 0;
  std::uint32_t m_uiKeyboardCount = 0;
  std::uint32_t m_uiGamepadCount = 0;
};
