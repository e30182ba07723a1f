/*
 * Owns the input devices and hands them out by kind and index. Adding a device sets up its
 * controls and puts it in place of the null device in the next slot of its kind, while polling
 * walks the device list and not the slots. Shutdown and the destructor share one cleanup, which
 * leaves list, slots and counts empty, so a second run finds nothing to delete.
 */
#include "engine/input/QyBaseInputManager.h"

#include <algorithm>
#include <iterator>

#include "engine/common/QyFatal.h"
#include "engine/input/QyInputDevice.h"
#include "engine/input/QyNullDevice.h"

QyBaseInputManager::QyBaseInputManager() { SetPriority(QY_INPUT_MANAGER_PRIORITY); }

QyBaseInputManager::~QyBaseInputManager() { DestroyDevices(); }

int QyBaseInputManager::Init() {
  SetName("QyInputManager");
  CreateNullDevices();
  return 1;
}

void QyBaseInputManager::CreateNullDevices() {
  // A second call keeps the existing null device but refills every slot, so this belongs before
  // the first AddDevice.
  if (!m_pNullDevice) m_pNullDevice = std::make_unique<QyNullDevice>();
  QyInputDevice* null = m_pNullDevice.get();
  std::fill(std::begin(m_apMice), std::end(m_apMice), null);
  std::fill(std::begin(m_apKeyboards), std::end(m_apKeyboards), null);
  std::fill(std::begin(m_apGamepads), std::end(m_apGamepads), null);
}

QyInputDevice* QyBaseInputManager::GetNullDevice() const { return m_pNullDevice.get(); }

QyInputDevice* QyBaseInputManager::Slot(QyInputDevice* const* slots, std::uint32_t index) {
  QY_ASSERT(index < SLOT_COUNT);
  // An index of 8 or more gives null, not the null device.
  return index < SLOT_COUNT ? slots[index] : nullptr;
}

std::uint32_t QyBaseInputManager::AddDevice(QyInputDevice* device) {
  m_aDevices.Add(device);
  // A gamepad chooses its maps by its name here, so a device needs its name before it is added.
  device->SetupControls();
  device->ResetControls();
  QyInputDevice** slots = nullptr;
  std::uint32_t* count = nullptr;
  switch (device->GetKind()) {
    case QY_INPUT_DEVICE_MOUSE:
      slots = m_apMice;
      count = &m_uiMouseCount;
      break;
    case QY_INPUT_DEVICE_KEYBOARD:
      slots = m_apKeyboards;
      count = &m_uiKeyboardCount;
      break;
    case QY_INPUT_DEVICE_GAMEPAD:
      slots = m_apGamepads;
      count = &m_uiGamepadCount;
      break;
    default:
      return 0;  // a device of no kind is polled but has no slot
  }
  const std::uint32_t index = *count;
  if (index < SLOT_COUNT) slots[index] = device;
  ++*count;
  return index;
}

void QyBaseInputManager::Update() {
  for (QyInputDevice* device : m_aDevices) device->Poll();
}

void QyBaseInputManager::Shutdown() {
  DestroyDevices();
  QyManagerBase::Shutdown();
}

void QyBaseInputManager::DestroyDevices() {
  for (QyInputDevice* device : m_aDevices) delete device;
  m_pNullDevice.reset();
  m_aDevices.Clear();
  // No slot keeps a device that is gone.
  std::fill(std::begin(m_apMice), std::end(m_apMice), nullptr);
  std::fill(std::begin(m_apKeyboards), std::end(m_apKeyboards), nullptr);
  std::fill(std::begin(m_apGamepads), std::end(m_apGamepads), nullptr);
  m_uiMouseCount = m_uiKeyboardCount = m_uiGamepadCount = 0;
}
