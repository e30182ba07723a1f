#pragma once
// The game's PC input: keyboard, mouse and their key bindings.

#include <cstdint>
#include <memory>

#include "game/app/ZORMouseController.h"

class XQObject;

/// The PC input controller with its mouse controller. It reports the last
/// key the player pressed (-1: none) and holds the player's object; the key
/// bindings come with it. Main thread only.
class ZORInputControllerPC {
 public:
  /// No key.
  static constexpr std::int32_t kNoKey = -1;

  /// `mouseControllerMode` goes to the mouse controller.
  explicit ZORInputControllerPC(std::int32_t mouseControllerMode)
      : m_pMouseController(std::make_unique<ZORMouseController>(mouseControllerMode)) {}
  virtual ~ZORInputControllerPC() = default;
  ZORInputControllerPC(const ZORInputControllerPC&) = delete;
  ZORInputControllerPC& operator=(const ZORInputControllerPC&) = delete;

  /// The key code of the last key pressed, or `kNoKey`.
  virtual std::int32_t GetLastKey() const { return m_lastKey; }
  void SetLastKey(std::int32_t key) { m_lastKey = key; }
  /// The player's object (not owned; null: none).
  virtual void SetPlayerObject(XQObject* object) { m_pPlayerObject = object; }
  XQObject* GetPlayerObject() const { return m_pPlayerObject; }
  /// Stores the keyboard's bindings.
  virtual void SaveKeyMapping() {}
  /// The mouse controller (owned), or null.
  ZORMouseController* GetMouseController() const { return m_pMouseController.get(); }

 private:
  std::unique_ptr<ZORMouseController> m_pMouseController;
  std::int32_t m_lastKey = kNoKey;
  XQObject* m_pPlayerObject = nullptr;
};
