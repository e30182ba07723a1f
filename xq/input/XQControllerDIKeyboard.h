#pragma once
// The keyboard as a controller of named keys.

#include <cstdint>

#include "xq/containers/XQPtrArray.h"
#include "xq/input/XQControllerDI.h"

class XQInputDIKey;

/// Reads the system keyboard as DirectInput key codes (256 bytes, the top bit
/// set while a key is down) and updates its key inputs. Owns the key inputs
/// it makes. Main thread only.
class XQControllerDIKeyboard : public XQControllerDI {
 public:
  /// The system keyboard for `window` (the game gives non-exclusive,
  /// foreground and no-Windows-key).
  XQControllerDIKeyboard(const platform::Window* window, std::uint32_t cooperativeFlags);
  /// Destroys the key inputs.
  ~XQControllerDIKeyboard() override;

  /// Clears the key state and, when the keyboard can be acquired, reads it;
  /// with no key down the controller is not active and its idle time grows
  /// by `seconds`, otherwise it is active with idle time 0. Then each key
  /// input is marked consumed and pressed while its key is down.
  void Update(float seconds) override;

  /// A new input for the key `keyCode` in the key list (asserts "aKeyInput").
  XQInputDIKey* AddKey(const char* name, std::uint32_t keyCode);
  /// The lowest key code whose key is down at the last update, or -1.
  std::int32_t GetFirstPressedKey() const;

  std::uint32_t GetKeyCount() const { return m_keyInputs.GetCount(); }
  /// The key state of the last update (256 bytes by key code).
  const std::uint8_t* GetKeyState() const { return m_keyState; }

 private:
  XQPtrArray<XQInputDIKey> m_keyInputs;
  std::uint8_t m_keyState[256] = {};
};
