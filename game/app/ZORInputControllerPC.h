#pragma once
// The game's PC input: keyboard, mouse and their key bindings.

#include <cstdint>
#include <memory>

#include "game/app/ZORMouseController.h"
#include "xq/input/XQController.h"

class XQCameraManagerForSets;
class XQCameraQy;
class XQObject;

/// The PC input controller with its mouse controller. It reports the last
/// key the player pressed (-1: none) and holds the player's object, the
/// camera and the camera manager it moves the player relative to; the key
/// bindings come with it. The platform's controller manager updates it.
/// Main thread only.
class ZORInputControllerPC : public XQController {
 public:
  /// No key.
  static constexpr std::int32_t kNoKey = -1;

  /// `mouseControllerMode` goes to the mouse controller.
  explicit ZORInputControllerPC(std::int32_t mouseControllerMode)
      : m_pMouseController(std::make_unique<ZORMouseController>(mouseControllerMode)) {}

  /// Reads the devices for a frame of `seconds`.
  void Update(float /*seconds*/) override {}

  /// The key code of the last key pressed, or `kNoKey`.
  virtual std::int32_t GetLastKey() const { return m_lastKey; }
  void SetLastKey(std::int32_t key) { m_lastKey = key; }
  /// The player's object (not owned; null: none).
  virtual void SetPlayerObject(XQObject* object) { m_pPlayerObject = object; }
  XQObject* GetPlayerObject() const { return m_pPlayerObject; }
  /// The camera the player moves relative to (not owned); asserts "camera".
  void SetCamera(XQCameraQy* camera);
  XQCameraQy* GetCamera() const { return m_pCamera; }
  /// The camera manager (not owned); asserts "cameraManager".
  void SetCameraManager(XQCameraManagerForSets* cameraManager);
  XQCameraManagerForSets* GetCameraManager() const { return m_pCameraManager; }
  /// The wait for the player to let go of the movement and action inputs:
  /// while the wait is on, those inputs read 0 as long as any of them is
  /// held; once none is held the wait ends. The inputs come with the key
  /// bindings, so until then none is held and the wait ends at once.
  virtual void ApplySuppressUntilReleased() { m_bSuppressUntilReleased = false; }
  void SetSuppressUntilReleased(bool on) { m_bSuppressUntilReleased = on; }
  bool IsSuppressingUntilReleased() const { return m_bSuppressUntilReleased; }
  /// Stores the keyboard's bindings.
  virtual void SaveKeyMapping() {}
  /// The mouse controller (owned), or null.
  ZORMouseController* GetMouseController() const { return m_pMouseController.get(); }

 protected:
  /// A controller with a mouse controller of its own making.
  explicit ZORInputControllerPC(std::unique_ptr<ZORMouseController> mouseController)
      : m_pMouseController(std::move(mouseController)) {}

 private:
  std::unique_ptr<ZORMouseController> m_pMouseController;
  std::int32_t m_lastKey = kNoKey;
  bool m_bSuppressUntilReleased = false;
  XQObject* m_pPlayerObject = nullptr;
  XQCameraQy* m_pCamera = nullptr;
  XQCameraManagerForSets* m_pCameraManager = nullptr;
};
