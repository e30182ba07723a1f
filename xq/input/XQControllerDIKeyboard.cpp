/*
 * Takes a snapshot of the keyboard at each update and derives the rest from it: activity, idle
 * time and the state of each named key. AddKey allocates the key inputs and the destructor deletes
 * them, so callers must not delete the pointers they get.
 */
#include "xq/input/XQControllerDIKeyboard.h"

#include <cstring>

#include "engine/input/QyKeyboard.h"
#include "xq/input/XQInputDIKey.h"
#include "xq/util/XQFatalError.h"

XQControllerDIKeyboard::XQControllerDIKeyboard(const platform::Window* window, std::uint32_t cooperativeFlags)
    : XQControllerDI(window, platform::InputDeviceKind::Keyboard, cooperativeFlags) {}

XQControllerDIKeyboard::~XQControllerDIKeyboard() {
  m_keyInputs.DeleteAll();
}

XQInputDIKey* XQControllerDIKeyboard::AddKey(const char* name, std::uint32_t keyCode) {
  XQInputDIKey* aKeyInput = new XQInputDIKey(name, keyCode);
  XQ_ASSERT(aKeyInput);
  m_keyInputs.Append(aKeyInput);
  return aKeyInput;
}

std::int32_t XQControllerDIKeyboard::GetFirstPressedKey() const {
  for (std::int32_t code = 0; code < 256; ++code) {
    if ((m_keyState[code] & 0x80) != 0) return code;
  }
  return -1;
}

void XQControllerDIKeyboard::Update(float seconds) {
  // Cleared first so that a failed acquire or read counts as all keys up.
  std::memset(m_keyState, 0, sizeof m_keyState);
  if (Acquire()) {
    platform::KeyboardState state;
    auto* keyboard = static_cast<platform::KeyboardDevice*>(GetDevice());
    // The platform reports keys by USB HID usage; the game names them by
    // DirectInput key code.
    if (keyboard->GetState(state) == platform::InputResult::Ok)
      QyKeyboard::ToKeyCodeSnapshot(state, m_keyState);
  }

  // Any key counts as activity, whether or not it has a key input.
  if (GetFirstPressedKey() < 0) {
    m_active = 0;
    m_idleTime += seconds;
  } else {
    m_active = 1;
    m_idleTime = 0.0f;
  }

  for (std::uint32_t i = 0; i < m_keyInputs.GetCount(); ++i) {
    XQInputDIKey* key = m_keyInputs[i];
    if (!key) continue;
    key->SetConsumed();
    const std::uint32_t code = key->GetKeyCode();
    // The range test must come first: a code above 255 would index past the 256 bytes, and so
    // reads as not pressed.
    key->SetPressed(code <= 255 && (m_keyState[code] & 0x80) != 0);
  }
}
