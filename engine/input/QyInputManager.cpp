/*
 * Builds the engine's input devices from what the platform enumerates and gives access to the one
 * manager that holds them. Init runs the base setup, finds the platform through the application
 * and passes each enumerated entry to EnumDeviceCallback, which opens a matching device and hands
 * it to the base class.
 */
#include "engine/input/QyInputManager.h"

#include <memory>

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"
#include "engine/input/QyGamepad.h"
#include "engine/input/QyKeyboard.h"
#include "engine/input/QyMouse.h"
#include "platform/Platform.h"

QyInputManager* QyInputManager::ms_pInstance = nullptr;

QyInputManager::QyInputManager() {
  QY_ASSERT(ms_pInstance == nullptr);
  ms_pInstance = this;
}

QyInputManager::~QyInputManager() {
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyInputManager& QyInputManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyInputManager::Get: there is no input manager");
  return *ms_pInstance;
}

int QyInputManager::Init() {
  // Runs before the platform check, so the base is set up even when this returns 0.
  QyBaseInputManager::Init();
  QyApp* app = QyApp::Find();
  platform::Platform* instance = app ? app->GetInstance() : nullptr;
  if (!instance) return 0;
  // Must be set before the loop, since EnumDeviceCallback returns at once while it is null.
  m_pInput = &instance->input();
  for (const platform::InputDeviceInfo& device : m_pInput->Enumerate()) EnumDeviceCallback(device);
  return 1;
}

void QyInputManager::EnumDeviceCallback(const platform::InputDeviceInfo& device) {
  if (!m_pInput) return;
  QyApp* app = QyApp::Find();
  const platform::Window* window = app ? app->GetRenderWindow() : nullptr;
  const QyString name(device.productName.c_str());
  switch (device.kind) {
    case platform::InputDeviceKind::Keyboard: {
      auto keyboard = std::make_unique<QyKeyboard>();
      keyboard->SetName(name);
      // Ownership passes to the manager only after a successful open; otherwise the unique_ptr
      // deletes the device on return.
      if (keyboard->Create(*m_pInput, window)) AddDevice(keyboard.release());
      return;
    }
    case platform::InputDeviceKind::Mouse: {
      auto mouse = std::make_unique<QyMouse>();
      mouse->SetName(name);
      if (mouse->Create(*m_pInput, window)) AddDevice(mouse.release());
      return;
    }
    case platform::InputDeviceKind::Gamepad: {
      auto gamepad = std::make_unique<QyGamepad>();
      gamepad->SetName(name);
      if (gamepad->Create(*m_pInput, device.instance, window)) AddDevice(gamepad.release());
      return;
    }
  }
}

void QyInputManager::Shutdown() {
  QyBaseInputManager::Shutdown();
  m_pInput = nullptr;
}
