#pragma once
// The game's input controller: the game inputs the logic reads.

#include <array>
#include <cstdint>
#include <memory>

#include "xq/input/XQController.h"
#include "xq/input/XQInputNoHardware.h"

class ZORInputControllerPC;
class ZORMouseController;
class XQCameraManagerForSets;
class XQCameraQy;
class XQObject;

/// A framework controller that owns the game's 21 inputs (settable inputs
/// without hardware) and the mouse controller, and keeps the camera, the
/// camera manager and the player object it moves the player relative to.
/// Its platform form fills the inputs each update. Main thread only.
class ZORInputController : public XQController {
 public:
  /// The game inputs.
  enum GameInput : std::uint32_t {
    INPUT_MOVE_AMOUNT = 0,  ///< 0..1, or an axis (-1, 0, 1) in the axis modes
    INPUT_MOVE_ANGLE,       ///< degrees, or an axis in the axis modes
    INPUT_HORIZONTAL,       ///< -1 left, 1 right
    INPUT_VERTICAL,         ///< -1 up, 1 down
    INPUT_RUN,
    INPUT_CREEP,
    // The action inputs: held back by the wait for release.
    INPUT_PAUSE,
    INPUT_INVENTORY,
    INPUT_SELECT,
    INPUT_OBJECT_CURSOR_NEXT,
    INPUT_OBJECT_CURSOR_BACK,
    INPUT_ICON_MAP_TOP,
    INPUT_ICON_MAP_BOTTOM,
    INPUT_ICON_MAP_LEFT,
    INPUT_ICON_MAP_RIGHT,
    // Inputs the keyboard does not drive.
    INPUT_CANCEL,
    INPUT_LOOK,
    INPUT_LOOK_HORIZONTAL,
    INPUT_LOOK_VERTICAL,
    INPUT_ZOOM,
    INPUT_SKIP,
    NUM_GAME_INPUTS,
  };
  static_assert(NUM_GAME_INPUTS == 21);
  /// The first action input and their number.
  static constexpr std::uint32_t kFirstActionInput = INPUT_PAUSE;
  static constexpr std::uint32_t kNumActionInputs = 9;
  /// No key.
  static constexpr std::int32_t kNoKey = -1;

  /// The inputs at 0, "mouse" 25, "mouserun" 0; the mouse controller is the
  /// given one (may be null).
  explicit ZORInputController(std::unique_ptr<ZORMouseController> mouseController);
  ~ZORInputController() override;

  /// Reads the devices for a frame of `seconds`; the plain controller only
  /// takes the camera manager's camera-changed flag.
  void Update(float seconds) override;

  /// The name of a direction input (0 left, 1 right, 2 up, 3 down) and of a
  /// keyboard input; "?" here.
  virtual const char16_t* GetDirectionInputName(std::uint32_t index);
  virtual const char16_t* GetInputName(std::uint32_t index);
  /// The lowest key code held at the last update, `kNoKey` for none.
  virtual std::int32_t GetFirstPressedKey() const { return kNoKey; }
  /// The display name of a key code; null here.
  virtual const char16_t* GetKeyName(std::uint32_t /*code*/) { return nullptr; }
  /// Puts the default key mapping back; nothing here.
  virtual void ResetKeyMapping() {}
  /// The PC form of this controller, or null.
  virtual ZORInputControllerPC* GetPCController() { return nullptr; }

  /// A game input (`GameInput`).
  XQInputNoHardware& GetInput(std::uint32_t input) { return *m_inputs.at(input); }
  float GetInputValue(std::uint32_t input) { return GetInput(input).GetValue(); }
  void SetInputValue(std::uint32_t input, float value) { GetInput(input).SetRaw(value); }
  /// Every game input becomes 0 (the logic pauses or loses the focus).
  void ClearInputs();
  /// While the wait for release is on and any action input is not 0, those
  /// inputs become 0; once all read 0 the wait ends.
  virtual void ApplySuppressUntilReleased();
  void SetSuppressUntilReleased(bool on) { m_bSuppressUntilReleased = on; }
  bool IsSuppressingUntilReleased() const { return m_bSuppressUntilReleased; }

  /// Whether the mouse has a wheel (the controls screen asks).
  bool MouseHasWheel() const;
  /// The mouse controller (owned), or null.
  ZORMouseController* GetMouseController() const { return m_pMouseController.get(); }

  /// The camera the player moves relative to (not owned); asserts "camera".
  void SetCamera(XQCameraQy* camera);
  XQCameraQy* GetCamera() const { return m_pCamera; }
  /// The camera manager (not owned); asserts "cameraManager".
  void SetCameraManager(XQCameraManagerForSets* cameraManager);
  XQCameraManagerForSets* GetCameraManager() const { return m_pCameraManager; }
  /// The player's object (not owned; null: none, and no keyboard movement).
  virtual void SetPlayerObject(XQObject* object) { m_pPlayerObject = object; }
  XQObject* GetPlayerObject() const { return m_pPlayerObject; }

  /// The camera's heading in degrees, worked out each update.
  float GetCameraHeading() const { return m_cameraHeading; }
  /// The camera manager reported a camera change at the last update.
  bool HasCameraChanged() const { return m_bCameraChanged; }
  /// Whether the game's window has the focus: each update follows the
  /// window's activation when it changes.
  virtual bool HasFocus() const { return m_bHasFocus; }
  void SetFocus(bool focus) { m_bHasFocus = focus; }

  /// The two mouse settings stored with the key mapping.
  std::int32_t GetMouseSetting() const { return m_mouse; }
  void SetMouseSetting(std::int32_t value) { m_mouse = value; }
  bool GetMouseRun() const { return m_mouseRun != 0; }
  void SetMouseRun(bool on) { m_mouseRun = on ? 1 : 0; }

  /// The key pressed last (for the GUI and the debug key sequence), or
  /// `kNoKey`.
  virtual std::int32_t GetLastKey() const { return m_lastKey; }
  void SetLastKey(std::int32_t key) { m_lastKey = key; }
  /// Stores the key mapping; nothing here.
  virtual void SaveKeyMapping() {}

 protected:
  std::int32_t m_mouse = 25;
  std::int32_t m_mouseRun = 0;
  float m_cameraHeading = 0.0f;
  bool m_bCameraChanged = false;

 private:
  std::array<std::unique_ptr<XQInputNoHardware>, NUM_GAME_INPUTS> m_inputs;
  std::unique_ptr<ZORMouseController> m_pMouseController;
  bool m_bHasFocus = true;
  // The window manager's active flag at the last update, or kUnknown.
  static constexpr std::int32_t kUnknown = -1;
  std::int32_t m_windowActive = kUnknown;
  XQCameraQy* m_pCamera = nullptr;
  XQCameraManagerForSets* m_pCameraManager = nullptr;
  XQObject* m_pPlayerObject = nullptr;
  bool m_bSuppressUntilReleased = false;
  std::int32_t m_lastKey = kNoKey;
};
