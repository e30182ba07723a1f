/*
 * Runs the debug overlay: a list of windows drawn over the frame, with the keys, mouse and gamepad
 * that work them, the debug camera and switches in other managers. `PostInit` makes the font,
 * materials and windows, and the shutdown steps release them. `Update` takes the input devices
 * afresh and, in debug mode only, routes the mouse, handles the keys and flies a camera while no
 * window has the focus. `Render` draws the windows in list order, and mouse routing walks the same
 * list from its end, so the window drawn last is hit first.
 */
#include "engine/overlay/QyROSManager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "engine/common/QyFatal.h"
#include "engine/core/QyApp.h"
#include "engine/core/QyAttributeList.h"
#include "engine/core/QyClockManager.h"
#include "engine/core/QyDataTypeTable.h"
#include "engine/core/QyScenePause.h"
#include "engine/draw/QyDefMaterialNode.h"
#include "engine/draw/QyMaterialManagerBase.h"
#include "engine/draw/QySgRenderNode.h"
#include "engine/input/QyBaseInputManager.h"
#include "engine/input/QyBaseKeyboard.h"
#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "engine/overlay/QyRosFont.h"
#include "engine/overlay/QyRosMenuWindowNode.h"
#include "engine/overlay/QyRosMouseWindowNode.h"
#include "engine/overlay/QyRosSgOutputWindowNode.h"
#include "engine/overlay/QyRosSgStatsHistWindowNode.h"
#include "engine/overlay/QyRosSgStatsWindowNode.h"
#include "engine/overlay/QyRosSgTextureWindowNode.h"
#include "engine/overlay/QyRosSgWindowNode.h"
#include "engine/render/QySgWindowNode.h"
#include "engine/render/QyWindowManager.h"
#include "engine/scene/QyCameraManager.h"
#include "engine/scene/QyLightManager.h"
#include "engine/scene/QyPortalManager.h"
#include "engine/scene/QySceneGraphManager.h"
#include "engine/scene/QySgCameraNode.h"
#include "platform/HidUsages.h"
#include "platform/Platform.h"
#include "platform/shared/Utf16.h"

namespace {

namespace hid = platform::hid;

// Gamepad buttons.
enum : std::uint32_t {
  kPadForward = 0x1,
  kPadBack = 0x2,
  kPadLeft = 0x4,
  kPadRight = 0x8,
  kPadUp = 0x10,
  kPadDown = 0x20,
  kPadTextures = 0x400,
  kPadStats = 0x800,
  kPadShift = 0x1000,  // while held, the other buttons do not count
  kPadFaster = 0x4000,
  kPadSlower = 0x8000,
};

// Gamepad sticks: the first on logical axes 0 and 1, the second on 3 and 4.
constexpr std::uint32_t kPadStick1X = 0, kPadStick1Y = 1, kPadStick2X = 3, kPadStick2Y = 4;

// The backdrop presets of keypad 1 to 6: the default window's clear colour
// and the grid's two colours.
struct Backdrop {
  std::uint32_t clear;
  float first[4];
  float second[4];
};
// Indexed by the `preset` of `ApplyBackdrop`, so keypad 1 is entry 0. The key loop in
// `HandleDebugKeys` runs over six presets and must change together with this table.
constexpr Backdrop kBackdrops[6] = {
    {0x000000, {0.5f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {0x404040, {0.6f, 0.6f, 0.6f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {0x7F7F7F, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}},
    {0xC0BFC0, {1.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}},
    {0xFFFFFF, {1.0f, 1.0f, 1.0f, 1.0f}, {0.2f, 0.2f, 0.2f, 1.0f}},
    {0x40C4FF, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.3f, 0.5f, 1.0f}},
};

constexpr const char* kGridName = "VorOvido_Grid:0";
constexpr const char* kDefaultWindowName = "QyDefaultWindow";

// The cast is unchecked, so the node must be a camera. An empty pointer gives null.
QySgCameraNode* AsCamera(const QyNodePtr& node) {
  return static_cast<QySgCameraNode*>(node.Get());
}

// The 3x3 part of `m` becomes Rx(pitch) x old x Ry(-yaw) (row vectors:
// pitch about the camera's own x axis, yaw about the world's y axis).
void TurnCamera(QyMatrix44& m, float yaw, float pitch) {
  QyMatrix44 rx;
  const float cp = std::cos(pitch), sp = std::sin(pitch);
  // Only the four entries of the turning plane are set; the others are taken to be those of the
  // identity from the constructor. For a positive pitch the third row leans towards -y, so the
  // view turns down.
  rx.m[1][1] = cp;
  rx.m[1][2] = sp;
  rx.m[2][1] = -sp;
  rx.m[2][2] = cp;
  QyMatrix44 ry;
  // For a yaw of a quarter turn `sy` is -1 and the third row of `ry` is (-1, 0, 0). A view along
  // +z thus turns to -x, the side the right arrow key moves to.
  const float cy = std::cos(-yaw), sy = std::sin(-yaw);
  ry.m[0][0] = cy;
  ry.m[0][2] = -sy;
  ry.m[2][0] = sy;
  ry.m[2][2] = cy;
  QyMatrix44 turned;
  turned.Multiply3x3(rx, m);
  QyMatrix44 result;
  result.Multiply3x3(turned, ry);
  // Copied back only now, because `m` is an input of the first product. Row 3 is left out, so the
  // camera turns on the spot.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) m.m[r][c] = result.m[r][c];
  }
}

// Rebuilds a camera's world matrix and updates it.
void RefreshCamera(QySgCameraNode* camera) {
  if (!camera) return;
  camera->UpdateWorldMatrix();
  camera->Update();
}

}  // namespace

// The first manager made, not owned. Later objects of the class leave it alone.
QyROSManager* QyROSManager::ms_pInstance = nullptr;

QyROSManager::QyROSManager() {
  SetPriority(QY_ROS_MANAGER_PRIORITY);
  SetName("QyROS Manager");
  // Read once per object; a setting changed later has no effect on this one.
  m_uiAccessValue = ReadAccessValue();
  QyWindowManagerBase::ClearFrameStatistics();
  // The prototype of the class registration is made after the static object.
  if (!ms_pInstance) ms_pInstance = this;
  // Core nodes label themselves through the overlay.
  RegisterAsDebugTextTarget();
}

QyROSManager::~QyROSManager() {
  // A second object, such as the prototype, must not take the pointer to the first one with it
  // when it goes.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

QyROSManager& QyROSManager::Get() {
  if (!ms_pInstance) QyReportFatal(__FILE__, __LINE__, "QyROSManager::Get: there is no overlay manager");
  return *ms_pInstance;
}

QY_DEFINE_MANAGER_CLASS(QyROSManager, QyManagerBase, "QMRM", 2340)

void QyROSManager::RegisterAttributes(QyAttributeList* attributes, QyEditorMenu* /*menu*/) {
  if (!attributes) return;
  attributes->AddValue("m_bDebugSelected", QY_DATATYPE_U32, &m_uiDebugSelected);
  attributes->AddValue("CameraMoveSpeed", QY_DATATYPE_F32, &m_fCameraMoveSpeed);
  // `Update` compares this field with the access value when Num Lock is released, so a match set
  // through this attribute lets the key switch debug mode without a permit.
  attributes->AddValue("m_uiQyvernAdministrator", QY_DATATYPE_U32, &m_uiAdministrator);
}

int QyROSManager::Init() {
  SetName("QyROSManager");
  return 1;
}

// The order matters: the font texture must exist before it is put on the materials, and the debug
// camera must be known before `CreateWindows` gives it to each window. Without a material manager
// both materials stay empty and the text renderer gets null for them.
int QyROSManager::PostInit() {
  GetClasses().Add(StaticClassDesc());
  m_ptrFontTexture = QyRosFont::Get().CreateTexture();
  if (QyMaterialManagerBase* materials = QyMaterialManagerBase::Find()) {
    m_ptrMaterial2D = materials->FindDefByName("Qy_Material_QyROS_Tex2D");
    m_ptrMaterial3D = materials->FindDefByName("Qy_Material_QyROS_Tex3D");
  }
  for (QyNodePtr* material : {&m_ptrMaterial2D, &m_ptrMaterial3D}) {
    // The cast gives null for an empty slot or another kind of node, which is then passed over.
    if (auto* node = dynamic_cast<QyDefMaterialNode*>(material->Get()))
      node->SetTextureStage(m_ptrFontTexture.Get(), 0);
  }
  m_TextRenderer.SetMaterials(m_ptrMaterial2D.Get(), m_ptrMaterial3D.Get());
  if (QyCameraManager* cameras = QyCameraManager::Find()) m_ptrDebugCamera = cameras->GetDebugCamera();
  CreateWindows();
  // The texture browser draws its thumbnails through copies of the 2D material.
  if (auto* textures = dynamic_cast<QyRosSgTextureWindowNode*>(m_ptrTextureWindow.Get())) {
    textures->SetMaterial(m_ptrMaterial2D.Get());
  }
  return 1;
}

// The first of two release steps. The font texture is kept until `Shutdown`.
void QyROSManager::PreShutdown() {
  DestroyWindows();
  m_ptrDebugCamera.Release();
  // The renderer was given plain pointers, so they are taken back before the materials are
  // released.
  m_TextRenderer.SetMaterials(nullptr, nullptr);
  m_ptrMaterial2D.Release();
  m_ptrMaterial3D.Release();
  QyManagerBase::PreShutdown();
}

// Repeats the releases of `PreShutdown`, so nothing is left over if windows or materials were set
// up again or that step did not run. The font texture goes last, after the materials that show it.
void QyROSManager::Shutdown() {
  DestroyWindows();
  m_ptrDebugCamera.Release();
  m_TextRenderer.SetMaterials(nullptr, nullptr);
  m_ptrMaterial2D.Release();
  m_ptrMaterial3D.Release();
  m_ptrFontTexture.Release();
  QyManagerBase::Shutdown();
}

// --- Access value -------------------------------------------------------------------------------

bool QyROSManager::ParseAccessValue(const char* text, std::uint32_t& value) {
  if (!text) return false;
  const std::size_t length = std::strlen(text);
  // Four characters are packed as they stand, the first in the lowest byte, even when they are
  // digits: "1234" gives 0x34333231 and not 1234.
  if (length == 4) {
    value = static_cast<std::uint8_t>(text[0]) | (std::uint32_t{static_cast<std::uint8_t>(text[1])} << 8) |
            (std::uint32_t{static_cast<std::uint8_t>(text[2])} << 16) |
            (std::uint32_t{static_cast<std::uint8_t>(text[3])} << 24);
    return true;
  }
  // `strtoull` would also take leading blanks and signs, and turn a minus into a huge number.
  // Asking for a digit first rules both out.
  if (length == 0 || text[0] < '0' || text[0] > '9') return false;
  errno = 0;
  char* end = nullptr;
  // Base 0 reads the prefix: "0x100" gives 256, "00100" is octal and gives 64, and "00256" gives
  // 174.
  const unsigned long long number = std::strtoull(text, &end, 0);
  // Text after the number, such as in "12345x", and numbers beyond 32 bits are refused. `value` is
  // then left as it was.
  if (errno != 0 || !end || *end != '\0' || number > 0xFFFFFFFFull) return false;
  value = static_cast<std::uint32_t>(number);
  return true;
}

std::uint32_t QyROSManager::ReadAccessValue() {
  platform::Platform* current = platform::CurrentPlatformOrNull();
  if (!current) return QY_ROS_DEFAULT_ACCESS_VALUE;
  // The user's setting comes before the machine's, and the first one found decides.
  for (const platform::SettingsRoot root : {platform::SettingsRoot::User, platform::SettingsRoot::Machine}) {
    const std::unique_ptr<platform::SettingsKey> key =
        current->settings().Open(root, QY_ROS_SETTINGS_KEY, platform::SettingsAccess::Read);
    const std::optional<platform::SettingsValue> stored =
        key ? key->Get(QY_ROS_ACCESS_VALUE_NAME) : std::nullopt;
    if (!stored) continue;
    if (stored->type == platform::SettingsValue::Type::U32) return stored->number;
    std::uint32_t value = QY_ROS_DEFAULT_ACCESS_VALUE;
    // Text that can't be parsed gives the default. The search ends here all the same; the
    // machine's setting is not tried after an unusable user setting.
    if (!ParseAccessValue(platform::Utf16::ToUtf8(stored->text).c_str(), value))
      value = QY_ROS_DEFAULT_ACCESS_VALUE;
    return value;
  }
  return QY_ROS_DEFAULT_ACCESS_VALUE;
}

// --- Debug mode ---------------------------------------------------------------------------------

void QyROSManager::SetDebugMode(bool on) {
  // Setting the mode it already has must do nothing, or the suffix would be added to the
  // application's name a second time.
  if (on == m_bDebugMode) return;
  m_bDebugMode = on;
  QyApp* app = QyApp::Find();
  if (!app) return;
  QyString name = app->GetName();
  if (on) {
    name.Append(QY_ROS_DEBUG_MODE_SUFFIX);
  } else {
    name.Replace(QyString(QY_ROS_DEBUG_MODE_SUFFIX), QyString(""), true);
  }
  app->SetName(name.GetText());
}

// The permit is only tested for null, never read through. Giving one does not open debug mode, it
// lets Num Lock do so; taking it away closes debug mode at once, also when it was opened by way of
// the access value.
void QyROSManager::AllowDebugMode(const void* permit) {
  m_pDebugPermit = permit;
  if (!permit) SetDebugMode(false);
}

// --- Devices ------------------------------------------------------------------------------------

void QyROSManager::TakeDevices() {
  m_pKeyboard = nullptr;
  m_pMouse = nullptr;
  m_pGamepad = nullptr;
  QyInputManager* input = QyInputManager::Find();
  if (!input) return;
  // A kind without devices keeps the null device in its slot, which is
  // neither a keyboard nor a mouse.
  if (input->GetKeyboardCount() != 0) m_pKeyboard = static_cast<QyBaseKeyboard*>(input->GetKeyboardSlot(0));
  if (input->GetMouseCount() != 0) m_pMouse = static_cast<QyBaseMouse*>(input->GetMouseSlot(0));
  if (input->GetGamepadCount() != 0) m_pGamepad = input->GetGamepadSlot(0);
}

bool QyROSManager::KeyDown(std::uint32_t usage) const {
  return m_pKeyboard && m_pKeyboard->IsDown(usage) != 0;
}

bool QyROSManager::KeyReleased(std::uint32_t usage) const {
  return m_pKeyboard && m_pKeyboard->WasReleased(usage) != 0;
}

bool QyROSManager::KeyPressed(std::uint32_t usage) const {
  return m_pKeyboard && m_pKeyboard->WasPressed(usage) != 0;
}

bool QyROSManager::ShiftHeld() const {
  return KeyDown(hid::kLeftShift) || KeyDown(hid::kRightShift);
}

bool QyROSManager::CtrlHeld() const {
  return KeyDown(hid::kLeftCtrl) || KeyDown(hid::kRightCtrl);
}

bool QyROSManager::AltHeld() const {
  return KeyDown(hid::kLeftAlt) || KeyDown(hid::kRightAlt);
}

std::uint32_t QyROSManager::GetGamepadButtons() const {
  return m_pGamepad ? m_pGamepad->GetButtons() : 0;
}

// True when at least one of `bits` is held.
bool QyROSManager::PadButtons(std::uint32_t bits) const {
  if (!m_pGamepad || (m_pGamepad->GetButtons() & kPadShift)) return false;
  return (m_pGamepad->GetButtons() & bits) != 0;
}

// Like `PadButtons`, but for the frame in which a button goes down. A press made while the shift
// button is held is not made up for later.
bool QyROSManager::PadPressed(std::uint32_t bits) const {
  if (!m_pGamepad || (m_pGamepad->GetButtons() & kPadShift)) return false;
  return (m_pGamepad->GetPressed() & bits) != 0;
}

// --- Frame --------------------------------------------------------------------------------------

void QyROSManager::Update() {
  TakeDevices();
  // The key acts on release, so holding it does not flip the mode again and again.
  if (m_pKeyboard && KeyReleased(hid::kNumLock) && (m_pDebugPermit || m_uiAdministrator == m_uiAccessValue)) {
    SetDebugMode(!m_bDebugMode);
  }
  if (!m_bDebugMode) {
    // The focus is dropped with the mode, so a drag does not carry on when debug mode is opened
    // again.
    m_ptrFocused.Release();
    return;
  }
  if (KeyPressed(hid::kPrintScreen)) {
    if (QyWindowManager* windows = QyWindowManager::Find()) windows->SaveScreenshot();
  }
  // Comes before the keys and the camera: a press on a window sets the focus here, and the test
  // below then keeps the camera from taking the same press as a turn.
  RouteMouse();
  HandleDebugKeys();
  QyCameraManager* cameras = QyCameraManager::Find();
  if (cameras && cameras->IsDebugCameraOn() && !m_ptrFocused) {
    FlyDebugCamera();
    return;
  }
  if (m_ptrFocused && m_pMouse && (m_pMouse->GetReleased() & QY_MOUSE_LEFT)) {
    // The focus is emptied before the window hears of the release, and this copy keeps the window
    // alive through the call.
    QyNodePtr focused = m_ptrFocused;
    m_ptrFocused.Release();
    WindowMouseRelease(static_cast<QySgWindowNode*>(focused.Get()));
  }
}

// Runs through the list in drawing order. Updating and rendering hang on separate flags, so a
// hidden window can still be updated.
void QyROSManager::Render() {
  if (!m_bDebugMode) return;
  QyWindowManager* windows = QyWindowManager::Find();
  QyCameraManager* cameras = QyCameraManager::Find();
  for (QySgNode* node = GetFirstSgNode(); node;) {
    // Hold the window while it draws: drawing may reorder nothing, but a
    // window may go away with its last reference.
    QyNodePtr hold(node);
    auto* window = dynamic_cast<QySgWindowNode*>(node);
    if (window) {
      // The window and its camera are made current before its update and drawing, which may ask
      // the managers for them.
      if (windows) windows->SetCurrentWindow(window);
      if (cameras) cameras->SetActiveCamera(window->GetCamera());
      if (window->GetBaseFlags() & QY_BASEFLAG_ACTIVEUPDATE) window->Update();
      if (window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) window->Render();
    }
    // Read only after the drawing, while `hold` still keeps the node alive.
    node = node->GetNextNode();
  }
  // The overlay's camera must not stay active for whatever is drawn after this.
  if (cameras) cameras->SetActiveCamera(nullptr);
}

// --- Mouse routing --------------------------------------------------------------------------------

void QyROSManager::MoveToEnd(QySgNode* window) {
  if (!window) return;
  // The list may have the last reference, and without this one the removal could delete the window
  // before it is appended again.
  QyNodePtr hold(window);
  // The release of the list's reference leaves ours: 0 means not listed.
  if (RemoveSgNode(window) == 0) return;
  AppendSgNode(window);
}

// Sends drags to the focused window, looks for the topmost window under a new press and gives it
// the focus, then works the menu.
void QyROSManager::RouteMouse() {
  if (!m_pMouse) return;
  const float x = m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X);
  const float y = m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y);
  const std::uint32_t held = m_pMouse->GetButtons();
  const std::uint32_t pressed = m_pMouse->GetPressed();
  // Done before the search, so a window pressed in this frame gets its press first and its first
  // drag in the next.
  if (m_ptrFocused && (held & QY_MOUSE_LEFT)) {
    WindowMouseDrag(static_cast<QySgWindowNode*>(m_ptrFocused.Get()));
  }

  // Topmost first: the runtime list is the drawing order.
  QySgNode* last = GetFirstSgNode();
  while (last && last->GetNextNode()) last = last->GetNextNode();
  QySgWindowNode* taken = nullptr;
  bool second = false;
  for (QySgNode* node = last; node && !taken; node = node->GetPreviousNode()) {
    auto* window = dynamic_cast<QySgWindowNode*>(node);
    if (!window) continue;
    if (!(window->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER)) continue;
    // The mouse window covers the whole screen but has this flag cleared, so presses reach the
    // windows beneath it.
    if (!(window->GetWindowFlags() & QY_WINDOWFLAG_MOUSE)) continue;
    // Edges included.
    const bool hit = x >= window->GetX() && x <= window->GetX() + window->GetWidth() && y >= window->GetY() &&
                     y <= window->GetY() + window->GetHeight();
    if (pressed & QY_MOUSE_LEFT) {
      const std::uint32_t flags = window->GetBaseFlags();
      window->SetBaseFlags(hit ? flags | QY_ROS_WINDOW_HIGHLIGHT : flags & ~QY_ROS_WINDOW_HIGHLIGHT);
    }
    if (!hit) continue;
    // The left button goes first: when both go down in one frame, the window gets an ordinary
    // press and not a second-button press.
    if (pressed & QY_MOUSE_LEFT) {
      taken = window;
    } else if (pressed & QY_MOUSE_RIGHT) {
      taken = window;
      second = true;
    }
  }
  if (taken) {
    // The window's own handler may drop references to it, so it is held until the reordering and
    // the press are done.
    QyNodePtr hold(taken);
    m_ptrFocused.Reset(taken);
    MoveToEnd(taken);
    if (second) {
      WindowSecondButtonPress(taken);
    } else {
      WindowMousePress(taken);
    }
    // The mouse window stays on top of everything.
    if (QySgNode* mouseWindow = static_cast<QySgNode*>(m_ptrMouseWindow.Get())) MoveToEnd(mouseWindow);
  }
  // Alt with the right button moves the camera in `FlyDebugCamera`, so the menu is left as it is
  // while left Alt is down.
  if (!KeyDown(hid::kLeftAlt)) HandleMenu();
}

// --- Debug keys ------------------------------------------------------------------------------------

void QyROSManager::ToggleWindow(QySgNode* window) {
  if (!window) return;
  window->SetBaseFlags(window->GetBaseFlags() ^ QY_BASEFLAG_ACTIVERENDER);
  window->CommitBaseFlags();
}

// Keys tested with `KeyReleased` act once for each press. The ones tested with `KeyDown` on their
// own act in each frame they are held: Shift+G copies the debug view continuously, and minus and
// equals keep changing the time scale.
void QyROSManager::HandleDebugKeys() {
  if (KeyReleased(hid::kF1)) {
    QyToggleManagerDebugRender(KeyDown(hid::kLeftAlt) ? "QyAmBXLiteManager" : "QyNavmeshManager", 1, 1);
  }
  if (KeyReleased(hid::kF2)) QyToggleManagerDebugRender("QyEntityManager", 1, 1);
  if (KeyReleased(hid::kF3)) QyToggleManagerDebugRenderNodes("QyCameraManager", 1);
  if (KeyReleased(hid::kF4)) AdvanceLightDebugStage();
  if (KeyReleased(hid::kF5)) QyToggleManagerDebugRender("QyParticleManager", 1, 1);
  if (KeyReleased(hid::kF6)) QyToggleManagerDebugRender("QyAnimationManager", 1, 1);
  if (KeyReleased(hid::kF7)) QyToggleManagerDebugRender("QyPhysicsManager", 1, 1);
  if (KeyReleased(hid::kF8)) {
    // Shift picks the portals even with Ctrl held. Ctrl alone does nothing.
    if (ShiftHeld()) {
      QyToggleManagerDebugRenderNodes("QyPortalManager", 1);
    } else if (!CtrlHeld()) {
      QyToggleManagerDebugRenderNodes("QyAreaManager", 1);
    }
  }
  if (KeyReleased(hid::kF9)) {
    if (QyPortalManager* portals = QyPortalManager::Find()) {
      // One modifier at a time: plain F9 switches the portals, Ctrl their debug bit, Shift the
      // frozen camera. With both held nothing happens.
      const bool shift = ShiftHeld(), ctrl = CtrlHeld();
      if (!shift && !ctrl) {
        portals->SetBaseFlags(portals->GetBaseFlags() ^ QY_BASEFLAG_ENABLED);
      } else if (ctrl && !shift) {
        portals->SetDebugBits(portals->GetDebugBits() ^ QY_PORTAL_DEBUG);
      } else if (shift && !ctrl) {
        portals->SetDebugBits(portals->GetDebugBits() ^ QY_PORTAL_FREEZE_CAMERA);
        // Tested after the flip, so the view is copied only when the freeze has just been turned
        // on.
        if (portals->GetDebugBits() & QY_PORTAL_FREEZE_CAMERA) CopyDebugViewToCurrentCamera();
      }
    }
  }
  if (KeyReleased(hid::kF11)) QyToggleManagerDebugRender("QyAudioManager", 1, 1);
  for (std::uint32_t preset = 0; preset < 6; ++preset) {
    // Counts on the usages of keypad 1 to 6 following one another.
    if (KeyReleased(hid::kPad1 + preset)) ApplyBackdrop(preset);
  }
  // The modifiers are excluded because Shift+G has a meaning of its own below; letting go of G
  // with Shift still held must not switch the grid.
  if (KeyReleased(hid::kG) && !ShiftHeld() && !CtrlHeld()) ToggleGrid();
  if (KeyReleased(hid::kR)) QySceneGraphManager::ToggleSceneTreeDrawing();
  if (KeyDown(hid::kG) && ShiftHeld() && !CtrlHeld()) CopyDebugViewToCurrentCamera();
  if (KeyReleased(hid::kM)) MoveGridToDebugCamera(KeyDown(hid::kLeftShift));

  // One pad button switches both statistics windows, while the keyboard has a key for each.
  const bool statsPad = PadPressed(kPadStats);
  if (KeyReleased(hid::k1) || statsPad) ToggleWindow(GetStatsWindow());
  if (KeyReleased(hid::k2) || PadPressed(kPadTextures)) ToggleWindow(GetTextureWindow());
  if (KeyReleased(hid::k3)) ToggleWindow(GetOutputWindow());
  if (KeyReleased(hid::k4) || statsPad) ToggleWindow(GetStatsHistoryWindow());

  if (KeyReleased(hid::kHome)) ResetDebugCamera();
  if (KeyReleased(hid::kW)) {
    QyWindowManagerBase::SetDefaultRenderStateFlags(QyWindowManagerBase::GetDefaultRenderStateFlags() ^ 0x1);
  }
  if (KeyReleased(hid::kT)) {
    QyWindowManagerBase::SetDefaultRenderStateFlags(QyWindowManagerBase::GetDefaultRenderStateFlags() ^ 0x2);
  }
  if (KeyReleased(hid::kC)) {
    // Only left Ctrl picks the camera step; with right Ctrl the key still flips the render state
    // bit.
    if (KeyDown(hid::kLeftCtrl)) {
      StepDefaultWindowCamera();
    } else {
      QyWindowManagerBase::SetDefaultRenderStateFlags(QyWindowManagerBase::GetDefaultRenderStateFlags() ^
                                                      0x4);
    }
  }
  if (KeyReleased(hid::kD)) {
    if (CtrlHeld()) {
      SyncDebugCameraToCurrent();
    } else if (QyCameraManager* cameras = QyCameraManager::Find()) {
      cameras->SetCameraFlags(cameras->GetCameraFlags() ^ QY_CAMERA_MANAGER_DEBUG_CAMERA);
    }
  }
  if (KeyReleased(hid::kP)) {
    // The clock stops and the scene with it: particles, effects and ramps
    // keep their state until the key is pressed again.
    QyClockManager* clock = QyClockManager::Find();
    // The clock's own state decides where there is a clock, otherwise the scene's flag. Both then
    // get the same new value, so a difference between them ends here.
    const std::uint32_t paused = (clock ? clock->GetPaused() : g_scenePaused) != 0 ? 0u : 1u;
    if (clock) clock->SetPaused(paused);
    g_scenePaused = paused;
  }
  if (KeyReleased(hid::kL)) {
    if (QyLightManager* lights = QyLightManager::Find()) {
      lights->SetBaseFlags(lights->GetBaseFlags() ^ QY_BASEFLAG_ENABLED);
    }
  }
  if (KeyReleased(hid::kSemicolon)) {
    // Any word other than 1 becomes 1, so the first press after some other value turns it to 1 and
    // not to 0.
    if (QyLightManager* lights = QyLightManager::Find())
      lights->SetSwitchWord(lights->GetSwitchWord() == 1 ? 0 : 1);
  }
  if (KeyReleased(hid::kA)) {
    if (QyApp* app = QyApp::Find()) app->SetPauseWhenInactive(app->GetPauseWhenInactive() ? 0 : 1);
  }
  if (QyClockManager* clock = QyClockManager::Find()) {
    if (KeyDown(hid::kMinus)) {
      // A step per frame, not per second: at 60 frames a second, holding the key changes the scale
      // by 0.6 in a second, down to the lower limit.
      const float scale = clock->GetTimeScale() - 0.01f;
      clock->SetTimeScale(scale < MIN_TIME_SCALE ? MIN_TIME_SCALE : scale);
    }
    if (KeyDown(hid::kEquals)) {
      const float scale = clock->GetTimeScale() + 0.01f;
      clock->SetTimeScale(scale > MAX_TIME_SCALE ? MAX_TIME_SCALE : scale);
    }
    // Back to normal speed, whatever was reached by the two keys above.
    if (KeyReleased(hid::kBackspace)) clock->SetTimeScale(1.0f);
  }
}

// Goes through three stages with each F4: 0 to 1 turns the light manager's debug drawing on, 1 to
// 2 adds the detail bit while the drawing stays on, and 2 to 0 takes both away.
void QyROSManager::AdvanceLightDebugStage() {
  m_uiLightDebugStage = (m_uiLightDebugStage + 1) % 3;
  QyLightManager* lights = QyLightManager::Find();
  switch (m_uiLightDebugStage) {
    case 1:
      QySetManagerDebugRender("QyLightManager", 1, 1);
      break;
    case 2:
      if (lights) lights->SetDetailFlags(lights->GetDetailFlags() | 0x1);
      break;
    default:
      QyClearManagerDebugRender("QyLightManager");
      if (lights) lights->SetDetailFlags(lights->GetDetailFlags() & ~0x1u);
      break;
  }
}

namespace {

// The editor grid's runtime instance in the gadget manager, or null.
QySgNode* FindGrid() {
  QyManagerBase* gadgets = QyApp::FindManagerByName("QyGadgetManager");
  if (!gadgets) return nullptr;
  return static_cast<QySgNode*>(gadgets->FindSgByName(kGridName).Get());
}

}  // namespace

// `preset` must be 0 to 5; it is not checked. The window and the grid are looked up separately, so
// a missing one does not keep the other from being coloured.
void QyROSManager::ApplyBackdrop(std::uint32_t preset) {
  const Backdrop& backdrop = kBackdrops[preset];
  if (QyWindowManager* windows = QyWindowManager::Find()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(windows->FindSgByName(kDefaultWindowName).Get())) {
      window->SetClearColour(backdrop.clear);
    }
  }
  if (auto* grid = dynamic_cast<QySgRenderNode*>(FindGrid())) {
    grid->SetColours(QyfRGBA(backdrop.first[0], backdrop.first[1], backdrop.first[2], backdrop.first[3]),
                     QyfRGBA(backdrop.second[0], backdrop.second[1], backdrop.second[2], backdrop.second[3]));
  }
}

void QyROSManager::ToggleGrid() {
  if (QySgNode* grid = FindGrid()) grid->SetBaseFlags(grid->GetBaseFlags() ^ QY_BASEFLAG_ENABLED);
}

// Puts the grid back at the origin with `identity`, or else under the debug camera.
void QyROSManager::MoveGridToDebugCamera(bool identity) {
  QySgNode* grid = FindGrid();
  if (!grid) return;
  QyMatrix44* local = grid->GetLocalMatrixForWrite();
  QyMatrix44* world = grid->GetWorldMatrixForWrite();
  if (identity) {
    // Both matrices are written so that they agree at once, without waiting for an update of the
    // grid.
    if (local) local->SetIdentity();
    if (world) world->SetIdentity();
    return;
  }
  QyCameraManager* cameras = QyCameraManager::Find();
  QySgCameraNode* debug = cameras ? AsCamera(cameras->GetDebugCamera()) : nullptr;
  if (!debug) return;
  const QyMatrix44& from = debug->GetWorldMatrix();
  // Row 3 holds the position. With the camera at (10, 5, -3) the grid moves there but keeps its
  // own rotation and scale.
  for (int c = 0; c < 3; ++c) {
    if (local) local->m[3][c] = from.m[3][c];
    if (world) world->m[3][c] = from.m[3][c];
  }
}

// Goes round the camera list: with cameras A, B and C, a window on A gets B, and a window on C
// gets A again.
void QyROSManager::StepDefaultWindowCamera() {
  QyWindowManager* windows = QyWindowManager::Find();
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!windows || !cameras) return;
  auto* window = dynamic_cast<QySgWindowBaseNode*>(windows->FindSgByName(kDefaultWindowName).Get());
  if (!window) return;
  QySgNode* current = window->GetCamera();
  QySgNode* next = nullptr;
  // The camera after the window's one, else the first.
  if (current) {
    for (QySgNode* node = cameras->GetFirstSgNode(); node; node = node->GetNextNode()) {
      if (node == current) {
        next = node->GetNextNode();
        break;
      }
    }
  }
  // Taken when the window has no camera, when its camera is the last one and when it is not in the
  // list. With no cameras at all `next` stays null and the window is left as it was.
  if (!next) next = cameras->GetFirstSgNode();
  if (auto* camera = dynamic_cast<QySgCameraNode*>(next)) window->SetCamera(camera);
}

// Makes the current camera see just what the debug camera sees. Besides the local matrix it copies
// the lens values and the matrices and frustum derived from them, so that the current camera is
// consistent without being recomputed first.
void QyROSManager::CopyDebugViewToCurrentCamera() {
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!cameras) return;
  // These references keep both cameras alive until the copying is done.
  QyNodePtr debugHold = cameras->GetDebugCamera();
  QyNodePtr currentHold = cameras->GetCurrentCamera();
  QySgCameraNode* debug = AsCamera(debugHold);
  QySgCameraNode* current = AsCamera(currentHold);
  // When the debug camera is itself the current one there is nothing to copy.
  if (!debug || !current || debug == current) return;
  if (QyMatrix44* local = current->GetLocalMatrixForWrite()) *local = debug->GetLocalMatrix();
  current->SetFovX(debug->GetFovX());
  current->SetFovY(debug->GetFovY());
  current->SetNearPlane(debug->GetNearPlane());
  current->SetFarPlane(debug->GetFarPlane());
  current->SetViewMatrix(debug->GetViewMatrix());
  current->SetProjectionMatrix(debug->GetProjectionMatrix());
  current->SetViewProjectionMatrix(debug->GetViewProjectionMatrix());
  current->GetFrustum() = debug->GetFrustum();
  debug->Update();
  current->Update();
}

// Also resets the flying speed, which may have been changed a long way by the speed keys. The
// identity puts the camera at the origin, looking along +z.
void QyROSManager::ResetDebugCamera() {
  QyCameraManager* cameras = QyCameraManager::Find();
  QyNodePtr hold = cameras ? cameras->GetDebugCamera() : QyNodePtr();
  QySgCameraNode* debug = AsCamera(hold);
  if (!debug) return;
  m_fCameraMoveSpeed = 1.0f;
  debug->SetFovX(60.0f);
  debug->SetFovY(60.0f);
  debug->SetNearPlane(0.1f);
  debug->SetFarPlane(5000.0f);
  if (QyMatrix44* local = debug->GetLocalMatrixForWrite()) local->SetIdentity();
}

// The opposite direction of `CopyDebugViewToCurrentCamera`, and for the local matrix only: the
// debug camera jumps to the current one but keeps its own field of view and planes.
void QyROSManager::SyncDebugCameraToCurrent() {
  QyCameraManager* cameras = QyCameraManager::Find();
  if (!cameras) return;
  QyNodePtr debugHold = cameras->GetDebugCamera();
  QyNodePtr currentHold = cameras->GetCurrentCamera();
  QySgCameraNode* debug = AsCamera(debugHold);
  QySgCameraNode* current = AsCamera(currentHold);
  if (!debug || !current) return;
  if (QyMatrix44* local = debug->GetLocalMatrixForWrite()) *local = current->GetLocalMatrix();
  debug->Update();
  debug->UpdateWorldMatrix();
}

// --- Debug camera ---------------------------------------------------------------------------------

void QyROSManager::FlyDebugCamera() {
  QyCameraManager* cameras = QyCameraManager::Find();
  QyClockManager* clock = QyClockManager::Find();
  if (!cameras) return;
  // Without a clock the keys and sticks move nothing. The wheel and the mouse still work, because
  // their values are amounts per frame and are not multiplied by the time.
  const float dt = clock ? clock->GetFrameDelta() : 0.0f;

  // 1. Speed.
  float speed = m_fCameraMoveSpeed;
  // The speed changes by 4 per second of holding, about 0.067 in a frame of 1/60 s. Faster and
  // slower together cancel out.
  if (CtrlHeld() || PadButtons(kPadFaster)) speed += 4.0f * dt;
  if (ShiftHeld() || PadButtons(kPadSlower)) speed -= 4.0f * dt;
  // Written as a negation so that a NaN is caught as well and replaced by the minimum.
  if (!(speed >= MIN_CAMERA_SPEED)) speed = MIN_CAMERA_SPEED;
  m_fCameraMoveSpeed = speed;

  // 2. Keys and pad buttons.
  const std::uint32_t mouseHeld = m_pMouse ? m_pMouse->GetButtons() : 0;
  const std::uint32_t mousePressed = m_pMouse ? m_pMouse->GetPressed() : 0;
  const std::uint32_t mouseReleased = m_pMouse ? m_pMouse->GetReleased() : 0;
  const float motionX = m_pMouse ? m_pMouse->GetAxis(QY_MOUSE_AXIS_MOTION_X) : 0.0f;
  const float motionY = m_pMouse ? m_pMouse->GetAxis(QY_MOUSE_AXIS_MOTION_Y) : 0.0f;
  const bool turningWithKeys = KeyDown(hid::kPad0);
  float forward = 0.0f, lateral = 0.0f, vertical = 0.0f;
  // While keypad 0 is held the arrow keys turn the camera instead, so they must not move it too.
  // The pad's movement buttons rest as well.
  if (!turningWithKeys) {
    const bool middle = (mouseHeld & QY_MOUSE_MIDDLE) != 0;
    if ((KeyDown(hid::kUp) && !middle) || PadButtons(kPadForward)) forward = speed * dt;
    // An assignment and not a sum: with Up and Down both held, Down wins.
    if ((KeyDown(hid::kDown) && !middle) || PadButtons(kPadBack)) forward = -speed * dt;
    if (KeyDown(hid::kLeft) || PadButtons(kPadLeft)) lateral = speed * dt;
    if (KeyDown(hid::kRight) || PadButtons(kPadRight)) lateral = -speed * dt;
    if (KeyDown(hid::kPageUp) || PadButtons(kPadUp)) vertical = speed * dt;
    if (KeyDown(hid::kPageDown) || PadButtons(kPadDown)) vertical = -speed * dt;
  }

  // 3. First stick and wheel.
  if (m_pGamepad) {
    // Positive `lateral` is to the left, as the Left key shows, so a stick pushed to positive x is
    // subtracted.
    lateral -= dt * speed * m_pGamepad->GetAxis(kPadStick1X);
    forward += dt * speed * m_pGamepad->GetAxis(kPadStick1Y);
  }
  // A notch is an amount and not a rate, hence no frame time: at speed 1, two notches move 0.1.
  if (m_pMouse) forward += m_pMouse->GetAxis(QY_MOUSE_AXIS_WHEEL) * speed * 0.05f;

  // 4. Turning, of the debug camera or, while Space is held, the current one.
  const bool flyCurrent = KeyDown(hid::kSpace);
  QyNodePtr hold = flyCurrent ? cameras->GetCurrentCamera() : cameras->GetDebugCamera();
  QySgCameraNode* camera = AsCamera(hold);
  float yaw = 0.0f, pitch = 0.0f;
  // One source of turning counts at a time: the mouse with its left button held, then the arrow
  // keys with keypad 0, then the second stick. At 0.004 radians per count, 100 counts of mouse
  // movement turn about 23 degrees.
  if (mouseHeld & QY_MOUSE_LEFT) {
    yaw = motionX * 0.004f;
    pitch = motionY * 0.004f;
  } else if (turningWithKeys) {
    if (KeyDown(hid::kRight)) yaw = 0.45f * speed * dt;
    if (KeyDown(hid::kLeft)) yaw = -0.45f * speed * dt;
    if (KeyDown(hid::kDown)) pitch = 0.45f * speed * dt;
    if (KeyDown(hid::kUp)) pitch = -0.45f * speed * dt;
  } else if (m_pGamepad) {
    yaw = m_pGamepad->GetAxis(kPadStick2X) * dt;
    pitch = m_pGamepad->GetAxis(kPadStick2Y) * dt;
  }

  // 5. The left button holds the cursor in place.
  if (m_pMouse) {
    if (mousePressed & QY_MOUSE_LEFT) {
      // Remembered so that the cursor can be put back where the drag began, however far the mouse
      // travels meanwhile.
      m_afCursor[0] = m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X);
      m_afCursor[1] = m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y);
      // The mouse's `Poll` takes over this flag. If the device is lost during the drag, it makes
      // the system cursor visible again.
      m_pMouse->SetCursorShown(0);
    }
    if (mouseReleased & QY_MOUSE_LEFT) {
      m_pMouse->SetPosition(m_afCursor[0], m_afCursor[1]);
      m_pMouse->SetCursorShown(1);
    }
  }

  // 6. Alt with the middle button pans, with the right button moves along the view.
  if (AltHeld()) {
    if (mouseHeld & QY_MOUSE_MIDDLE) {
      lateral = -motionX * speed * 0.002f;
      vertical = motionY * speed * 0.002f;
    }
    if (mouseHeld & QY_MOUSE_RIGHT) forward = (motionX + motionY) * speed * 0.003f;
  }

  // Tested only after the cursor step, so a missing camera can't leave the cursor hidden after the
  // button is let go.
  if (!camera) return;
  QyMatrix44* local = camera->GetLocalMatrixForWrite();
  if (!local) return;
  // Turned before it is moved, so the move already follows the new direction.
  TurnCamera(*local, yaw, pitch);
  // 7. Move along the camera's own axes.
  for (int c = 0; c < 3; ++c) {
    // Rows 2, 1 and 0 are the camera's forward, up and left axes. Without rotation, forward 0.5
    // and lateral 0.2 add (0.2, 0, 0.5) to the position.
    local->m[3][c] += forward * local->m[2][c] + vertical * local->m[1][c] + lateral * local->m[0][c];
  }
  // 8. The current camera follows at once.
  if (flyCurrent) RefreshCamera(camera);
}

// --- Windows ----------------------------------------------------------------------------------------

QySgWindowNode* QyROSManager::GetStatsHistoryWindow() const {
  return static_cast<QySgWindowNode*>(m_ptrStatsHistWindow.Get());
}

QySgWindowNode* QyROSManager::GetStatsWindow() const {
  return static_cast<QySgWindowNode*>(m_ptrStatsWindow.Get());
}

QySgWindowNode* QyROSManager::GetTextureWindow() const {
  return static_cast<QySgWindowNode*>(m_ptrTextureWindow.Get());
}

QySgWindowNode* QyROSManager::GetOutputWindow() const {
  return static_cast<QySgWindowNode*>(m_ptrOutputWindow.Get());
}

QyRosMenuWindowNode* QyROSManager::GetMenuWindow() const {
  return static_cast<QyRosMenuWindowNode*>(m_ptrMenuWindow.Get());
}

QyRosMouseWindowNode* QyROSManager::GetMouseWindow() const {
  return static_cast<QyRosMouseWindowNode*>(m_ptrMouseWindow.Get());
}

QySgWindowNode* QyROSManager::GetFocusedWindow() const {
  return static_cast<QySgWindowNode*>(m_ptrFocused.Get());
}

// The array belongs to the mouse window, so the pointer is good only while that window lives. Null
// when there is none.
QyArray<QyNodeBase*>* QyROSManager::GetPickedNodes() {
  QyRosMouseWindowNode* mouse = GetMouseWindow();
  return mouse ? &mouse->GetSelection() : nullptr;
}

// Hidden windows are cleared too.
void QyROSManager::ClearWindowRenderLists() {
  for (QySgNode* node = GetFirstSgNode(); node; node = node->GetNextNode()) {
    if (auto* window = dynamic_cast<QySgWindowBaseNode*>(node)) window->ClearRenderLists();
  }
}

void QyROSManager::ClearPickedNodes() {
  if (QyRosMouseWindowNode* mouse = GetMouseWindow()) mouse->Select(nullptr);
}

// Makes the six windows and appends them to the drawing list. Needs `m_ptrDebugCamera` to be set,
// as each window takes it as its camera here.
void QyROSManager::CreateWindows() {
  QySgCameraNode* camera = AsCamera(m_ptrDebugCamera);
  float width = 0.0f, height = 0.0f;
  // Asked for once: the mouse window gets the size the screen has at this moment.
  QyRosSgWindowNode::ScreenSize(width, height);
  // Every window: the debug camera, a transparent black clear colour, its
  // title as its name, window flags 0x1 and 0x10 cleared, hidden; appended
  // in this order, which is the drawing order.
  auto place = [&](QySgWindowNode* window, QyNodePtr& slot, const char* title, float x, float y, float w,
                   float h) {
    window->SetCamera(camera);
    window->SetClearColour(0);
    window->SetName(title);
    window->SetWindowFlags(window->GetWindowFlags() &
                           ~static_cast<std::uint32_t>(QY_WINDOWFLAG_1 | QY_WINDOWFLAG_10));
    window->SetBaseFlags(window->GetBaseFlags() & ~static_cast<std::uint32_t>(QY_BASEFLAG_ACTIVERENDER));
    window->SetPosition(x, y);
    window->SetSize(w, h);
    // The slot and the list both refer to the window, so both must let go before it can be
    // destroyed.
    slot.Reset(window);
    AppendSgNode(window);
  };
  place(new QyRosSgStatsHistWindowNode, m_ptrStatsHistWindow, "QyROS: Stats Fps Histogram", 50, 50, 550, 300);
  place(new QyRosSgStatsWindowNode, m_ptrStatsWindow, "QyROS: Stats", 50, 50, 550, 600);
  place(new QyRosSgTextureWindowNode, m_ptrTextureWindow, "QyROS: Textures", 100, 100, 550, 600);
  place(new QyRosSgOutputWindowNode, m_ptrOutputWindow, "QyROS: Output", 150, 150, 550, 600);
  place(new QyRosMenuWindowNode, m_ptrMenuWindow, "QyROS: Menu", 0, 0, 150, 200);
  auto* mouse = new QyRosMouseWindowNode;
  // Appended last to be drawn over the others. `RouteMouse` moves it back to the end whenever it
  // has raised another window.
  place(mouse, m_ptrMouseWindow, "QyROS: Mouse", 0, 0, width, height);
  // The mouse window: flags 0x1 to 0x10 cleared, so it never takes a mouse
  // press; shown from the start, and topmost.
  mouse->SetWindowFlags(mouse->GetWindowFlags() & ~0x1Fu);
  mouse->SetBaseFlags(mouse->GetBaseFlags() | QY_BASEFLAG_ACTIVERENDER);
}

// Like the three methods after it, passes the cursor position on in virtual-screen units. A window
// that is not a `QyRosSgWindowNode` has no such handler and is passed over, as is the call without
// a mouse.
void QyROSManager::WindowMousePress(QySgWindowNode* window) const {
  auto* framed = dynamic_cast<QyRosSgWindowNode*>(window);
  if (framed && m_pMouse)
    framed->OnMousePress(m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X),
                         m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
}

void QyROSManager::WindowMouseDrag(QySgWindowNode* window) const {
  auto* framed = dynamic_cast<QyRosSgWindowNode*>(window);
  if (framed && m_pMouse)
    framed->OnMouseDrag(m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
}

void QyROSManager::WindowMouseRelease(QySgWindowNode* window) const {
  auto* framed = dynamic_cast<QyRosSgWindowNode*>(window);
  if (framed && m_pMouse)
    framed->OnMouseRelease(m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X),
                           m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
}

void QyROSManager::WindowSecondButtonPress(QySgWindowNode* window) const {
  auto* framed = dynamic_cast<QyRosSgWindowNode*>(window);
  if (framed && m_pMouse)
    framed->OnSecondPress(m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X),
                          m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
}

bool QyROSManager::IsMenuShown() const {
  const QyRosMenuWindowNode* menu = GetMenuWindow();
  return menu && (menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) != 0;
}

// The menu lives as long as the right button is held: it opens at the cursor when the button goes
// down, and letting go hides it and carries out the highlighted entry.
void QyROSManager::HandleMenu() {
  QyRosMenuWindowNode* menu = GetMenuWindow();
  if (!menu || !m_pMouse) return;
  const bool rightHeld = (m_pMouse->GetButtons() & QY_MOUSE_RIGHT) != 0;
  if (rightHeld) {
    // The position is set only when the menu opens. If it followed the cursor, no entry could be
    // pointed at.
    if (!(menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER)) {
      menu->SetPosition(m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X), m_pMouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
      menu->SetShown(true);
    }
    return;
  }
  if (menu->GetBaseFlags() & QY_BASEFLAG_ACTIVERENDER) {
    menu->SetShown(false);
    // Carries out the highlighted entry, if any, and clears the highlight.
    menu->ExecuteHighlighted();
  }
}

// Empties the slots first and the list last, so a window that nobody else refers to goes with the
// list's reference. Both shutdown steps call this; the second time the slots are already empty.
void QyROSManager::DestroyWindows() {
  m_ptrFocused.Release();
  m_ptrOutputWindow.Release();
  m_ptrMouseWindow.Release();
  m_ptrTextureWindow.Release();
  m_ptrStatsWindow.Release();
  m_ptrStatsHistWindow.Release();
  m_ptrMenuWindow.Release();
  DestroySgNodes();
}

float QyROSManager::DrawText2D(std::uint32_t colour, const QyVector3& position, std::int32_t alignment,
                               const char* text, std::int32_t limit) {
  return m_TextRenderer.DrawText2D(colour, position, alignment, text, limit);
}

void QyROSManager::DrawText3D(std::uint32_t colour, const QyVector3& point, std::int32_t alignment,
                              const char* text) {
  m_TextRenderer.DrawText3D(colour, point, alignment, text);
}
