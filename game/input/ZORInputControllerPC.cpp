/*
 * Turns keyboard state into the game inputs of the base controller. The constructor that takes a
 * window loads the key names, registers the keyboard and its keys, and then applies the stored
 * mapping. Each update runs the base update, works out the camera heading and writes the inputs
 * from the held keys; movement goes through the direction tracker, which turns presses and
 * releases into a walking angle. Mapping changes go through SetKeyForInput, which leaves a key
 * code mapped to one input at most.
 */
#include "game/input/ZORInputControllerPC.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/overlay/QyROSManager.h"
#include "engine/render/QyWindowManager.h"
#include "game/app/ZORApplication.h"
#include "game/app/ZORRegistrySettings.h"
#include "game/input/ZORMouseControllerPC.h"
#include "xq/graphics/XQCameraQy.h"
#include "xq/graphics/XQFrame.h"
#include "xq/input/XQControllerDIKeyboard.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/input/XQInputDIKey.h"
#include "xq/maths/XQMaths.h"
#include "xq/platform/XQPlatform.h"
#include "xq/storage/XQFile.h"
#include "xq/storage/XQStreamFile.h"
#include "xq/util/XQFatalError.h"
#include "xq/util/XQUnicodeTextArray.h"

namespace {

// Non-exclusive, foreground, no Windows key.
constexpr std::uint32_t kKeyboardFlags = XQ_DISCL_NONEXCLUSIVE | XQ_DISCL_FOREGROUND | XQ_DISCL_NOWINKEY;
constexpr std::uint32_t kNumKeyCodes = 256;
// One name per key code and one more entry.
constexpr std::size_t kNumKeyNames = 257;
constexpr float kRadiansToDegrees = 180.0f / XQMathsDetail::kPi;
// Degrees turned at once when a second key joins one that has been held a while.
constexpr float kStagedTurn = 12.0f;
// Degrees from the walking angle to each key's angle after a camera change, so the two keys end up
// 49 degrees apart.
constexpr float kKeySpread = 24.5f;

struct FixedKey {
  const char* name;
  std::uint32_t code;
};
// These keys have no entry in the mapping, so remapping does not touch them: giving "left" another
// key leaves the cursor-left input on 203.
constexpr FixedKey kFixedKeys[] = {
    {"Keyboard Cursor Left Input", 203}, {"Keyboard Cursor Right Input", 205},
    {"Keyboard Cursor Up Input", 200},   {"Keyboard Cursor Down Input", 208},
    {"Keyboard Enter Input", 28},        {"Keyboard Escape Input", 1},
};

// The stored inputs: registry value name and keyboard input, in loading order.
struct StoredKey {
  const char* value;
  std::uint32_t input;
};
// Only these six inputs are loaded, saved and reset. The order matters when two stored codes are
// equal: the later entry takes the key from the earlier one.
constexpr StoredKey kStoredKeys[] = {
    {"up", ZORInputControllerPC::KEY_MOVE_UP},     {"down", ZORInputControllerPC::KEY_MOVE_DOWN},
    {"left", ZORInputControllerPC::KEY_MOVE_LEFT}, {"right", ZORInputControllerPC::KEY_MOVE_RIGHT},
    {"run", ZORInputControllerPC::KEY_RUN},        {"creep", ZORInputControllerPC::KEY_CREEP},
};

// Direction keys of the tracker.
enum Direction : std::int32_t { NONE = 0, UP = 1, RIGHT = 2, DOWN = 3, LEFT = 4 };

// The size of the screen the mouse moves over: the renderer's back buffer.
std::int32_t ScreenWidth() {
  // Without a window manager the size is 0. The mouse controller gets the size as it is when the
  // controller is constructed.
  const QyWindowManager* windows = QyWindowManager::Find();
  return windows ? static_cast<std::int32_t>(windows->GetBackBufferWidth()) : 0;
}
std::int32_t ScreenHeight() {
  const QyWindowManager* windows = QyWindowManager::Find();
  return windows ? static_cast<std::int32_t>(windows->GetBackBufferHeight()) : 0;
}

bool IsSideways(std::int32_t key) {
  return key == LEFT || key == RIGHT;
}

}  // namespace

// The position in this table is the input's index in the mapping, so the order must agree with the
// KEY_ constants. A default of -1 means the input has no default key.
const std::array<ZORInputControllerPC::KeyboardInputInfo, ZOR_NUMBER_OF_KEYBOARD_INPUTS>
    ZORInputControllerPC::kKeyboardInputs = {{
        {"Keyboard Run Input", 29},
        {"Keyboard Object Cursor Next Input", -1},
        {"Keyboard Object Cursor Back Input", -1},
        {"Keyboard Creep Input", 42},
        {"Keyboard Pause Input", -1},
        {"Keyboard Inventory Input", -1},
        {"Keyboard Icon Map Top Input", -1},
        {"Keyboard Icon Map Bottom Input", -1},
        {"Keyboard Icon Map Left Input", -1},
        {"Keyboard Icon Map Right Input", -1},
        {"Keyboard Move Left Input", 203},
        {"Keyboard Move Right Input", 205},
        {"Keyboard Move Up Input", 200},
        {"Keyboard Move Down Input", 208},
    }};

// --- Direction tracker -------------------------------------------------------

float ZORInputControllerPC::DirectionTracker::Snap(float angle) {
  // Wrapping comes first because the ranges below are written for -180..180. Angles near a quarter
  // turn become exact, so a camera heading of 5 gives 0 for the up key and -90 for the right key
  // (-85), while a diagonal such as 45 stays as it is.
  XQWrapDegrees(angle);
  if (angle >= -7.0f && angle <= 7.0f) return 0.0f;
  if (angle >= 83.0f && angle <= 97.0f) return 90.0f;
  if (angle >= -97.0f && angle <= -83.0f) return -90.0f;
  if (angle > 173.0f || angle < -173.0f) return 180.0f;
  return angle;
}

void ZORInputControllerPC::DirectionTracker::SnapCurrent() {
  m_angle = Snap(m_angle);
  m_firstAngle = Snap(m_firstAngle);
}

// Takes a newly pressed key and the world angle it stands for. The timer has two jobs: after the
// first key it marks the time in which a second one counts as pressed together with it, and after
// a late second key it delays the rest of the turn.
void ZORInputControllerPC::DirectionTracker::Press(std::int32_t key, float angle) {
  if (key == m_first || key == m_second) return;
  if (m_first == NONE) {
    m_first = key;
    const float snapped = Snap(angle);
    // With all the staged angles equal, the timer can run out on a single key without changing the
    // direction.
    m_angle = m_firstAngle = m_quarterAngle = m_halfAngle = m_fullAngle = m_secondAngle = snapped;
    m_timer = kStagingTime;
    m_timerRunning = true;
  } else if (m_second == NONE) {
    m_second = key;
    m_secondAngle = Snap(angle);
    float d = XQAngleDifferenceDegrees(m_secondAngle, m_firstAngle);
    const float first = m_firstAngle;
    if (!m_timerRunning) {
      // The first key was held a while: turn a little now, the rest staged.
      if (d > 90.0f) d = 90.0f;
      // The limit matters for opposite keys: 180 degrees apart becomes a quarter turn. For up at 0
      // and then right at -90, d is -90: the angle goes to -12 now, and the staged values are
      // -22.5, -45 and -90.
      if (d < -90.0f) d = -90.0f;
      m_fullAngle = first + d;
      m_halfAngle = first + d / 2.0f;
      m_quarterAngle = first + d / 4.0f;
      m_firstAngle = m_angle = d > 0.0f ? first + kStagedTurn : first - kStagedTurn;
      m_timer = kStagingTime;
      m_timerRunning = true;
    } else {
      // Both keys together: the diagonal at once.
      m_timerRunning = false;
      // Here d is not limited. Up at 0 with right at -90 gives -45 at once, and each key keeps its
      // own angle for when the other is released.
      m_angle = first + d / 2.0f;
      m_secondAngle = first + d;
    }
  }
  // A third key is ignored.
  SnapCurrent();
}

// Drops a key and turns to the one that remains. Releasing a key that was ignored as the third
// changes neither slot.
void ZORInputControllerPC::DirectionTracker::Release(std::int32_t key) {
  if (key == NONE) return;
  if (key == m_first) {
    m_first = m_second;
    m_second = NONE;
    // The second key moves into the first slot and its angle becomes the walking angle. Any staged
    // turn is cancelled, because it was meant for two keys.
    if (m_first != NONE) m_firstAngle = m_angle = m_secondAngle;
    m_timerRunning = false;
  } else if (key == m_second) {
    m_second = NONE;
    // After a completed staged turn the first angle is the quarter angle, so up then right ends at
    // -22.5 here and not at 0.
    m_angle = m_firstAngle;
    m_timerRunning = false;
  }
  SnapCurrent();
}

// Must run before the frame's presses are handled, so that a timer started in this frame is not
// shortened by this frame's time.
void ZORInputControllerPC::DirectionTracker::Advance(float seconds) {
  if (!m_timerRunning) return;
  m_timer -= seconds;
  if (m_timer > 0.0f) return;
  m_timerRunning = false;
  // Second stage: the walking angle becomes the diagonal, and the key angles move to either side
  // of it for a later release. With one key down these values are all the same.
  m_angle = m_halfAngle;
  m_firstAngle = m_quarterAngle;
  m_secondAngle = m_fullAngle;
  SnapCurrent();
}

void ZORInputControllerPC::DirectionTracker::OnCameraChanged(float cameraHeading) {
  // A pending staged turn would bring back angles from the old view. The walking angle itself is
  // kept, so the player goes on in the same world direction after a camera change.
  m_timerRunning = false;
  if (m_first == NONE || m_second == NONE) return;
  // The sign m decides on which side of the walking angle the first key lies. It depends on which
  // key came first, on the keys held and on the quarter of the new view the player is walking in.
  const bool s = !IsSideways(m_first);
  const bool a = IsSideways(m_first) ? m_first == LEFT : m_second == LEFT;
  const bool b = IsSideways(m_first) ? m_second == UP : m_first == UP;
  float m = s ? 1.0f : -1.0f;
  const float flipped = s ? -1.0f : 1.0f;
  const float e = XQAngleDifferenceDegrees(m_angle, cameraHeading);
  if (e > -45.0f && e < 45.0f) {
    if (a) m = flipped;
  } else if (e > 45.0f && e < 135.0f) {
    if (b) m = flipped;
  } else if (e > -135.0f && e < -45.0f) {
    if (!b) m = flipped;
  } else if (!a) {
    m = flipped;
  }
  // Example: walking at 10 with the camera at 0, up pressed first and left second. The difference
  // lies within 45 and left is held, so m is -1: up gets -14.5 and left 34.5, and releasing either
  // key turns towards the other.
  m_firstAngle = m_angle + kKeySpread * m;
  m_secondAngle = m_angle - kKeySpread * m;
  SnapCurrent();
}

// --- Controller ----------------------------------------------------------------

ZORInputControllerPC::ZORInputControllerPC(std::int32_t mouseControllerMode)
    : ZORInputController(std::make_unique<ZORMouseController>(mouseControllerMode)) {}

// No keyboard, key names or stored mapping are set up here, so the methods that use them test for
// null first.
ZORInputControllerPC::ZORInputControllerPC(std::unique_ptr<ZORMouseController> mouseController)
    : ZORInputController(std::move(mouseController)) {}

ZORInputControllerPC::ZORInputControllerPC(std::int32_t mouseControllerMode, const platform::Window* window,
                                           XQControllerManager* manager)
    : ZORInputController(std::make_unique<ZORMouseControllerPC>(mouseControllerMode, window, manager,
                                                                ScreenWidth(), ScreenHeight())),
      m_pManager(manager) {
  // The names have to be loaded before the mapping, because SetKeyForInput refuses a code without
  // a name.
  LoadKeyNames();
  m_pKeyboard = std::make_unique<XQControllerDIKeyboard>(window, kKeyboardFlags);
  if (m_pManager) m_pManager->AddController(m_pKeyboard.get());
  for (const FixedKey& fixed : kFixedKeys) {
    XQInputDIKey* key = m_pKeyboard->AddKey(fixed.name, fixed.code);
    if (m_pManager && key) m_pManager->AddInput(key);
  }
  for (std::uint32_t i = 0; i < ZOR_NUMBER_OF_KEYBOARD_INPUTS; ++i) {
    // The key is made with code 0 as a placeholder; LoadKeyMapping sets the real code for the
    // stored inputs.
    m_mapping[i].key = m_pKeyboard->AddKey(kKeyboardInputs[i].name, 0);
    if (m_pManager && m_mapping[i].key) m_pManager->AddInput(m_mapping[i].key);
  }
  LoadKeyMapping();
}

ZORInputControllerPC::~ZORInputControllerPC() {
  // The manager was given a plain pointer, so the keyboard must be taken off its list before the
  // member is destroyed.
  if (m_pManager && m_pKeyboard) m_pManager->RemoveController(m_pKeyboard.get());
}

std::int32_t ZORInputControllerPC::GetKeyForInput(std::uint32_t index) const {
  XQ_ASSERT(index < ZOR_NUMBER_OF_KEYBOARD_INPUTS);  // "i < ZOR_NUMBER_OF_KEYBOARD_INPUTS"
  return index < ZOR_NUMBER_OF_KEYBOARD_INPUTS ? m_mapping[index].mapped : -1;
}

// The bound code is the last key given to the input. It stays when the input is unmapped, whereas
// GetKeyForInput then returns -1.
std::int32_t ZORInputControllerPC::GetBoundKey(std::uint32_t index) const {
  return index < ZOR_NUMBER_OF_KEYBOARD_INPUTS ? m_mapping[index].bound : -1;
}

// Maps a key code to an input, or unmaps the input for -1. A refused call returns false and
// changes nothing.
bool ZORInputControllerPC::SetKeyForInput(std::uint32_t index, std::int32_t code) {
  XQ_ASSERT(index < ZOR_NUMBER_OF_KEYBOARD_INPUTS);  // "i < ZOR_NUMBER_OF_KEYBOARD_INPUTS"
  if (index >= ZOR_NUMBER_OF_KEYBOARD_INPUTS || code < -1) return false;
  if (code == -1) {
    // Only the mapped code goes; the key object keeps its old code, which is why IsHeld tests the
    // mapped code first.
    m_mapping[index].mapped = -1;
    return true;
  }
  if (code >= static_cast<std::int32_t>(kNumKeyCodes)) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "mapping < 256");
    return false;
  }
  const char16_t* name = GetKeyName(static_cast<std::uint32_t>(code));
  // A key without a display name could not be shown to the player, so it cannot be mapped.
  if (!name || name[0] == 0) return false;
  m_mapping[index].bound = code;
  m_mapping[index].mapped = code;
  if (m_mapping[index].key) m_mapping[index].key->SetKeyCode(static_cast<std::uint32_t>(code));
  // Takes the key from any other input. Giving "run" code 42 while "creep" has it leaves "creep"
  // unmapped, with 42 still as its bound code.
  for (std::uint32_t other = 0; other < ZOR_NUMBER_OF_KEYBOARD_INPUTS; ++other) {
    if (other != index && m_mapping[other].mapped == code) m_mapping[other].mapped = -1;
  }
  return true;
}

const char16_t* ZORInputControllerPC::GetKeyName(std::uint32_t code) {
  if (code >= kNumKeyCodes) {
    XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "index < 256");
    return u"";
  }
  XQ_ASSERT(m_languageKeyNames);
  if (!m_languageKeyNames) return u"";
  // A missing name comes back as an empty string, so callers in this class never get null.
  const char16_t* name = m_languageKeyNames->Find(static_cast<std::int32_t>(code));
  return name ? name : u"";
}

const char16_t* ZORInputControllerPC::GetInputName(std::uint32_t index) {
  const std::int32_t code = GetKeyForInput(index);
  return code == -1 ? u"?" : GetKeyName(static_cast<std::uint32_t>(code));
}

const char16_t* ZORInputControllerPC::GetDirectionInputName(std::uint32_t index) {
  if (index >= 4) return u"?";
  // Relies on the four move inputs being consecutive in the order left, right, up, down. The bound
  // code is used, so an unmapped direction still shows its last key.
  return GetKeyName(static_cast<std::uint32_t>(m_mapping[KEY_MOVE_LEFT + index].bound));
}

std::int32_t ZORInputControllerPC::GetFirstPressedKey() const {
  return m_pKeyboard ? m_pKeyboard->GetFirstPressedKey() : kNoKey;
}

void ZORInputControllerPC::LoadKeyNames() {
  XQPlatform* platform = XQPlatform::GetPlatform();
  const char** folders = platform ? platform->GetLanguageFolders() : nullptr;
  const std::int32_t language = platform ? platform->GetLanguage() : 0;
  // An unknown language, or one without a folder, falls back to the English names.
  const char* folder = folders && language >= 0 && language < XQ_NUM_LANGUAGES && folders[language]
                           ? folders[language]
                           : "ENGLISH";
  char path[260];
  std::snprintf(path, sizeof path, "Data\\Global\\logic\\%s\\keynames.txt", folder);
  std::unique_ptr<XQFile> file(platform ? platform->CreateFile() : nullptr);
  if (!file) {
    XQFatalError(__FILE__, __LINE__, "Could not open the direct input key names files");
    return;
  }
  file->SetPathAndName(path);
  if (!file->Open(1)) {
    XQFatalError(__FILE__, __LINE__, "Could not open the direct input key names files");
    return;
  }
  auto names = std::make_unique<XQUnicodeTextArray>();
  XQStreamFile stream(file.get());
  const bool loaded = names->Load(stream);
  // Closed before the result is looked at, so a failed load also leaves the file closed.
  file->Close();
  if (!loaded) {
    XQFatalError(__FILE__, __LINE__, "Failed to load translatable text file for input key names");
    return;
  }
  // The names replace the member only after every test has passed; on any failure it stays as it
  // was.
  if (names->GetCount() != kNumKeyNames) {
    XQFatalError(__FILE__, __LINE__, "Text file for input key names contains the wrong number of items");
    return;
  }
  m_languageKeyNames = std::move(names);
}

void ZORInputControllerPC::LoadKeyMapping() {
  ZORRegistryKey key;
  OpenControlsKeyForRead(key);
  for (const StoredKey& stored : kStoredKeys) {
    std::int32_t code = ReadRegistryDword(key.get(), stored.value);
    // A stored code outside the key codes counts as missing.
    if (code < 0 || code >= static_cast<std::int32_t>(kNumKeyCodes))
      code = kKeyboardInputs[stored.input].defaultCode;
    SetKeyForInput(stored.input, code);
  }
  const std::int32_t mouse = ReadRegistryDword(key.get(), "mouse");
  // A read of -1 stands for a missing value here, so the defaults 25 and 0 apply.
  m_mouse = mouse == -1 ? 25 : mouse;
  const std::int32_t mouseRun = ReadRegistryDword(key.get(), "mouserun");
  m_mouseRun = mouseRun == -1 ? 0 : mouseRun;
}

void ZORInputControllerPC::SaveKeyMapping() {
  ZORRegistryKey key;
  if (!OpenControlsKeyForWrite(key)) return;
  for (const StoredKey& stored : kStoredKeys)
    WriteRegistryDword(key.get(), stored.value, m_mapping[stored.input].mapped);
  WriteRegistryDword(key.get(), "mouse", m_mouse);
  WriteRegistryDword(key.get(), "mouserun", m_mouseRun);
}

void ZORInputControllerPC::ResetKeyMapping() {
  // The cast gives null for another kind of manager or for none, and the joystick search is then
  // skipped.
  if (auto* manager = dynamic_cast<XQControllerManagerDI*>(m_pManager)) manager->EnumerateJoysticks();
  for (const StoredKey& stored : kStoredKeys)
    SetKeyForInput(stored.input, kKeyboardInputs[stored.input].defaultCode);
  // The other mouse setting is not reset; its current value is saved again below.
  m_mouseRun = 0;
  SaveKeyMapping();
}

bool ZORInputControllerPC::IsHeld(std::uint32_t index) const {
  const Mapping& mapping = m_mapping[index];
  return mapping.mapped != -1 && mapping.key && mapping.key->IsPressed();
}

void ZORInputControllerPC::UpdateCameraHeading() {
  const XQCameraQy* camera = GetCamera();
  const XQFrame* frame = camera ? camera->GetFrame() : nullptr;
  // Without a camera or a frame the last heading stays in use.
  if (!frame) return;
  const XQMatrix4& matrix = frame->GetLocalTransform();
  const XQVector3& at = matrix.GetAt();
  float heading = 0.0f;
  if (std::fabs(at.x) < 0.001f && std::fabs(at.z) < 0.001f) {
    // Looking straight up or down: the right vector says where ahead is.
    const XQVector3& right = matrix.GetRight();
    // Straight down with the right vector along +x: atan2(1, 0) is 90 degrees, and less 90 that
    // gives heading 0, the same as looking along +z.
    heading = std::atan2(right.x, right.z) * kRadiansToDegrees - 90.0f;
  } else {
    heading = std::atan2(at.x, at.z) * kRadiansToDegrees;
  }
  XQWrapDegrees(heading);
  m_cameraHeading = heading;
}

void ZORInputControllerPC::UpdateMovement(float seconds) {
  const bool up = IsHeld(KEY_MOVE_UP);
  const bool down = IsHeld(KEY_MOVE_DOWN);
  const bool left = IsHeld(KEY_MOVE_LEFT);
  const bool right = IsHeld(KEY_MOVE_RIGHT);
  // In this mode only the up key moves the player, and left wins if both turn keys are held. The
  // tracker and the remembered key states are not touched.
  if (m_bTurnAndForward) {
    SetInputValue(INPUT_MOVE_AMOUNT, up ? 1.0f : 0.0f);
    m_playerTurnInput = left ? 1.0f : (right ? -1.0f : 0.0f);
    return;
  }
  m_playerTurnInput = 0.0f;
  m_direction.Advance(seconds);
  // Key presses and releases, with each key's angle relative to the camera.
  const float heading = m_cameraHeading;
  // A key's angle is taken from the camera heading at the moment of the press, so turning the
  // camera later does not bend the path. The order also ranks keys pressed in the same frame: up
  // and right together make up the first key.
  const struct {
    std::int32_t key;
    bool held;
    float angle;
  } keys[] = {{UP, up, heading},
              {RIGHT, right, heading - 90.0f},
              {DOWN, down, heading + 180.0f},
              {LEFT, left, heading + 90.0f}};
  for (const auto& key : keys) {
    // The direction constants start at 1, hence the -1. Only a change of state reaches the
    // tracker, so a held key is pressed once.
    bool& wasHeld = m_moveHeld[static_cast<std::size_t>(key.key - 1)];
    if (wasHeld && !key.held) m_direction.Release(key.key);
    if (!wasHeld && key.held) m_direction.Press(key.key, key.angle);
    wasHeld = key.held;
  }
  // Comes after the presses and releases, so the spread is worked out for the keys held in this
  // frame.
  if (m_bCameraChanged) m_direction.OnCameraChanged(heading);
  const float r = right ? 1.0f : 0.0f, l = left ? 1.0f : 0.0f, u = up ? 1.0f : 0.0f, d = down ? 1.0f : 0.0f;
  // The axis modes send raw -1, 0 or 1 values, and opposite keys cancel out. The tracker above is
  // kept up to date in these modes too.
  switch (m_axisMode) {
    case 1:
      SetInputValue(INPUT_MOVE_AMOUNT, r - l);
      SetInputValue(INPUT_MOVE_ANGLE, u - d);
      break;
    case 2:
      SetInputValue(INPUT_MOVE_AMOUNT, u - d);
      SetInputValue(INPUT_MOVE_ANGLE, r - l);
      break;
    default:
      SetInputValue(INPUT_MOVE_AMOUNT, (up || down || left || right) ? 1.0f : 0.0f);
      SetInputValue(INPUT_MOVE_ANGLE, m_direction.GetAngle());
      break;
  }
}

void ZORInputControllerPC::Update(float seconds) {
  // Has to come first: it sets the camera-changed flag that the movement step reads. The heading
  // must also be fresh before keys are turned into angles.
  ZORInputController::Update(seconds);
  UpdateCameraHeading();
  const ZORApplication* application = ZORApplication::Find();
  const bool locked = application && application->GetInputLockCountdown() > 0.0f;
  // While the lock counts down, this method writes none of the game inputs, so they keep their
  // present values.
  if (!locked) {
    SetInputValue(INPUT_RUN, IsHeld(KEY_RUN) ? 1.0f : 0.0f);
    SetInputValue(INPUT_CREEP, IsHeld(KEY_CREEP) ? 1.0f : 0.0f);
    SetInputValue(INPUT_INVENTORY, IsHeld(KEY_INVENTORY) ? 1.0f : 0.0f);
    // The overlay's menu holds the game paused while it shows.
    const QyROSManager* overlay = QyROSManager::Find();
    const bool menuShown = overlay && overlay->IsMenuShown();
    SetInputValue(INPUT_PAUSE, IsHeld(KEY_PAUSE) || menuShown ? 1.0f : 0.0f);
    // Without a player object the two move inputs are left alone, but the horizontal and vertical
    // inputs below still follow the keys.
    if (GetPlayerObject()) UpdateMovement(seconds);
    const bool left = IsHeld(KEY_MOVE_LEFT), right = IsHeld(KEY_MOVE_RIGHT);
    const bool up = IsHeld(KEY_MOVE_UP), down = IsHeld(KEY_MOVE_DOWN);
    // Opposite keys held together give 0, as does neither key.
    SetInputValue(INPUT_HORIZONTAL, left == right ? 0.0f : (left ? -1.0f : 1.0f));
    SetInputValue(INPUT_VERTICAL, up == down ? 0.0f : (up ? -1.0f : 1.0f));
  }
  if (m_pKeyboard) {
    m_active = m_pKeyboard->IsActive() ? 1 : 0;
    m_idleTime = m_pKeyboard->GetIdleTime();
  }
}
