#pragma once
// The game's PC input: the keyboard with its remappable keys, and the mouse.

#include <array>
#include <cstdint>
#include <memory>

#include "game/input/ZORInputController.h"
#include "game/input/ZORMouseController.h"

class XQControllerDIKeyboard;
class XQControllerManager;
class XQInputDIKey;
class XQUnicodeTextArray;
namespace platform {
class Window;
}  // namespace platform

/// The number of remappable keyboard inputs.
inline constexpr std::uint32_t ZOR_NUMBER_OF_KEYBOARD_INPUTS = 14;

/// The PC form of the input controller: reads the keyboard through the
/// framework's DirectInput keyboard controller, keeps the mapping of the 14
/// keyboard inputs (six of them stored under "Controls"), names keys in the
/// player's language from "Data\Global\logic\LANGUAGE\keynames.txt" (257
/// entries), and turns the four move keys into a movement amount and angle
/// relative to the camera. Main thread only.
class ZORInputControllerPC : public ZORInputController {
 public:
  /// The keyboard inputs, in mapping order.
  enum KeyboardInput : std::uint32_t {
    KEY_RUN = 0,
    KEY_OBJECT_CURSOR_NEXT,
    KEY_OBJECT_CURSOR_BACK,
    KEY_CREEP,
    KEY_PAUSE,
    KEY_INVENTORY,
    KEY_ICON_MAP_TOP,
    KEY_ICON_MAP_BOTTOM,
    KEY_ICON_MAP_LEFT,
    KEY_ICON_MAP_RIGHT,
    KEY_MOVE_LEFT,
    KEY_MOVE_RIGHT,
    KEY_MOVE_UP,
    KEY_MOVE_DOWN,
  };
  /// A keyboard input's registered name and default DirectInput key code.
  struct KeyboardInputInfo {
    const char* name;
    std::int32_t defaultCode;
  };
  static const std::array<KeyboardInputInfo, ZOR_NUMBER_OF_KEYBOARD_INPUTS> kKeyboardInputs;

  /// The keyboard's direction state: one held move key or two, turned into
  /// the angle the player moves at, with a short staging when the second key
  /// follows the first after a while. Keys: 1 up, 2 right, 3 down, 4 left.
  class DirectionTracker {
   public:
    /// Seconds of the staging.
    static constexpr float kStagingTime = 0.15f;

    void Press(std::int32_t key, float angle);
    void Release(std::int32_t key);
    /// Runs the staging timer.
    void Advance(float seconds);
    /// A camera change: the timer stops and two held keys get angles 24.5
    /// degrees either side of the current angle, chosen by where the current
    /// angle points relative to the camera heading.
    void OnCameraChanged(float cameraHeading);

    std::int32_t GetFirstKey() const { return m_first; }
    std::int32_t GetSecondKey() const { return m_second; }
    float GetAngle() const { return m_angle; }
    float GetFirstKeyAngle() const { return m_firstAngle; }
    float GetSecondKeyAngle() const { return m_secondAngle; }
    bool IsStaging() const { return m_timerRunning; }

    /// Wraps into (-180, 180] and snaps to 0, 90, -90 within 7 degrees and to
    /// 180 beyond 173 degrees either way.
    static float Snap(float angle);

   private:
    void SnapCurrent();

    std::int32_t m_first = 0;
    std::int32_t m_second = 0;
    float m_angle = 0.0f;
    float m_firstAngle = 0.0f;
    float m_secondAngle = 0.0f;
    float m_quarterAngle = 0.0f;
    float m_halfAngle = 0.0f;
    float m_fullAngle = 0.0f;
    float m_timer = 0.0f;
    bool m_timerRunning = false;
  };

  /// A controller without devices: no keyboard, no key names, every
  /// keyboard input unmapped (the application's tests and runs without a
  /// window). `mouseControllerMode` goes to the mouse controller.
  explicit ZORInputControllerPC(std::int32_t mouseControllerMode);
  /// The PC controller: loads the key names, makes the keyboard controller
  /// for `window` (cooperative flags 0x16) and registers it, the six fixed
  /// key inputs and the 14 keyboard inputs with `manager`, then loads the
  /// key mapping.
  ZORInputControllerPC(std::int32_t mouseControllerMode, const platform::Window* window,
                       XQControllerManager* manager);
  ~ZORInputControllerPC() override;

  /// Every frame: the camera-changed flag, the camera heading, the keys'
  /// inputs (unless the application locks input out), the keyboard movement
  /// and the two axes; then the keyboard's activity.
  void Update(float seconds) override;

  const char16_t* GetDirectionInputName(std::uint32_t index) override;
  const char16_t* GetInputName(std::uint32_t index) override;
  std::int32_t GetFirstPressedKey() const override;
  /// The key the application hands the menus and its debug key sequence:
  /// the keyboard's first pressed key.
  std::int32_t GetLastKey() const override { return GetFirstPressedKey(); }
  /// The display name of a key code; asserts "index < 256" and
  /// "m_languageKeyNames". Empty for a key that cannot be mapped.
  const char16_t* GetKeyName(std::uint32_t code) override;
  /// Enumerates the game controllers again, maps the six stored inputs to
  /// their default keys, clears "mouserun" and saves.
  void ResetKeyMapping() override;
  ZORInputControllerPC* GetPCController() override { return this; }

  /// The mapped code of keyboard input `index`; asserts
  /// "i < ZOR_NUMBER_OF_KEYBOARD_INPUTS".
  std::int32_t GetKeyForInput(std::uint32_t index) const;
  /// Maps keyboard input `index` to `code`: -1 unmaps it; a code with a key
  /// name binds the input's key to it and unmaps every other input mapped to
  /// the same code. False, with nothing changed, for a code below -1, a code
  /// of 256 or more (asserted "mapping < 256") or a key without a name.
  bool SetKeyForInput(std::uint32_t index, std::int32_t code);
  /// The code the key input of keyboard input `index` is bound to (an
  /// unmapped input keeps the last one).
  std::int32_t GetBoundKey(std::uint32_t index) const;

  /// (Re)loads the key names of the platform's language; fatal "Could not
  /// open the direct input key names files", "Failed to load translatable
  /// text file for input key names" or "Text file for input key names
  /// contains the wrong number of items" (not 257).
  void LoadKeyNames();
  /// Whether the key names are loaded (a controller without devices has none).
  bool HasKeyNames() const { return m_languageKeyNames != nullptr; }
  /// Reads "up", "down", "left", "right", "run", "creep", "mouse" and
  /// "mouserun" from "Controls"; a missing value, -1, or a code outside
  /// -1..255 gives the default.
  void LoadKeyMapping();
  /// Writes the six codes (-1 unmapped) and the two mouse settings.
  void SaveKeyMapping() override;

  /// What the player character tells the controller of its control: the
  /// turn-and-forward mode, and its axis mode (0 angle, 1 and 2 axes); and
  /// the turn input the controller gives it back in the turn-and-forward
  /// mode (+1 left, -1 right).
  void SetPlayerControlModes(bool turnAndForward, std::int32_t axisMode) {
    m_bTurnAndForward = turnAndForward;
    m_axisMode = axisMode;
  }
  float GetPlayerTurnInput() const { return m_playerTurnInput; }

  const DirectionTracker& GetDirectionTracker() const { return m_direction; }
  XQControllerDIKeyboard* GetKeyboard() const { return m_pKeyboard.get(); }

 protected:
  /// A controller without devices with a mouse controller of its own making.
  explicit ZORInputControllerPC(std::unique_ptr<ZORMouseController> mouseController);

 private:
  struct Mapping {
    XQInputDIKey* key = nullptr;
    std::int32_t bound = 0;
    std::int32_t mapped = -1;
  };

  bool IsHeld(std::uint32_t index) const;
  void UpdateCameraHeading();
  void UpdateMovement(float seconds);

  std::unique_ptr<XQControllerDIKeyboard> m_pKeyboard;
  XQControllerManager* m_pManager = nullptr;
  std::array<Mapping, ZOR_NUMBER_OF_KEYBOARD_INPUTS> m_mapping{};
  std::unique_ptr<XQUnicodeTextArray> m_languageKeyNames;
  DirectionTracker m_direction;
  std::array<bool, 4> m_moveHeld{};
  bool m_bTurnAndForward = false;
  std::int32_t m_axisMode = 0;
  float m_playerTurnInput = 0.0f;
};
