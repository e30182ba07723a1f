/*
 * Reads the system mouse once per `Poll` and turns its state into raw axes and button bits, which
 * `MapControls` carries over to the logical model. `Create` has to come first: it opens the device
 * and gathers the object names, whose number limits the buttons that are read. A failed read
 * leaves the raw axes as they were but clears the logical model.
 */
#include "engine/input/QyMouse.h"

#include <algorithm>

#include "engine/common/QyString.h"
#include "engine/core/QyApp.h"
#include "engine/input/QyVirtualScreen.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

// Raw bit i stands for button i of the device state, lowest first. A mouse with three button names
// keeps the first three entries.
const QyInputDevice::ButtonMapEntry kButtonMap[] = {
    {0x1, QY_MOUSE_LEFT},   {0x2, QY_MOUSE_RIGHT},  {0x4, QY_MOUSE_MIDDLE},
    {0x8, QY_MOUSE_FOURTH}, {0x10, QY_MOUSE_FIFTH},
};

// The raw indices follow the order of the axis names (x position, x motion, y position, y motion,
// wheel). The wheel is last, so a mouse without one loses only that entry.
const QyInputDevice::AxisMapEntry kAxisMap[] = {
    {0, QY_MOUSE_AXIS_CURSOR_X}, {1, QY_MOUSE_AXIS_MOTION_X}, {2, QY_MOUSE_AXIS_CURSOR_Y},
    {3, QY_MOUSE_AXIS_MOTION_Y}, {4, QY_MOUSE_AXIS_WHEEL},
};

// The name without blanks and tabs at either end equals "wheel", ignoring
// ASCII case.
bool IsWheelName(const std::string& name) {
  size_t begin = 0, end = name.size();
  while (begin < end && (name[begin] == ' ' || name[begin] == '\t')) ++begin;
  while (end > begin && (name[end - 1] == ' ' || name[end - 1] == '\t')) --end;
  static const char kWheel[] = "wheel";
  // `sizeof` counts the closing zero, so the length sought is 5. "  Wheel " is trimmed to
  // positions 2 to 7 and passes; a blank name has length 0 and fails.
  if (end - begin != sizeof kWheel - 1) return false;
  return QyStrNICmp(name.data() + begin, kWheel, sizeof kWheel - 1) == 0;
}

}  // namespace

QyMouse::QyMouse() = default;

QyMouse::~QyMouse() = default;

bool QyMouse::Create(platform::InputDevices& input, const platform::Window* window) {
  m_pDevice = input.OpenMouse(window);
  if (!m_pDevice) return false;
  AddObjectNames();
  // A failed acquisition still counts as created: the mouse stays unconnected until a later `Poll`
  // gets it.
  if (m_pDevice->Acquire() == platform::InputResult::Ok) SetConnected(1);
  return true;
}

void QyMouse::AddObjectNames() {
  for (const platform::InputObject& object : m_pDevice->Objects()) {
    if (object.IsAxis()) {
      if (IsWheelName(object.name)) {
        AxisNames().Add(QyString(object.name.c_str()));
      } else {
        // One device axis feeds two raw axes, position and motion, and so needs two names.
        AxisNames().Add(QyString::ConcatText(QyString(object.name.c_str()), "-Abs"));
        AxisNames().Add(QyString::ConcatText(QyString(object.name.c_str()), "-Rel"));
      }
    } else if (object.IsButton()) {
      ButtonNames().Add(QyString(object.name.c_str()));
    }
  }
}

void QyMouse::SetupControls() {
  SetControlMaps(std::size(kButtonMap), kButtonMap, std::size(kAxisMap), kAxisMap);
}

void QyMouse::Poll() {
  if (!m_pDevice) return;
  QyApp* app = QyApp::Find();
  platform::Platform* instance = app ? app->GetInstance() : nullptr;

  const platform::InputResult polled = m_pDevice->Poll();
  // A lost device is acquired and polled again in the same call, so the read below can already
  // succeed in this frame.
  if ((polled == platform::InputResult::InputLost || polled == platform::InputResult::NotAcquired) &&
      m_pDevice->Acquire() == platform::InputResult::Ok) {
    m_pDevice->Poll();
  }
  platform::MouseState state;
  if (m_pDevice->GetState(state) != platform::InputResult::Ok) {
    if (m_uiCursorState == 0 && instance) {
      // `ShowCursor` returns the display count, and the cursor is visible from 0 on. After two
      // hides the count is -2, and the loop ends on its second call.
      while (instance->cursor().ShowCursor(true) < 0) {
      }
    }
    Clear();
    SetConnected(0);
    return;
  }
  SetConnected(1);

  std::uint32_t rawBits = 0;
  const std::uint32_t buttons =
      std::min<std::uint32_t>(static_cast<std::uint32_t>(ButtonNames().GetCount()), 8);
  for (std::uint32_t i = 0; i < buttons; ++i) {
    if ((state.buttons[i] & 0x80) != 0) rawBits |= 1u << i;
  }

  m_afRawAxes[1] = static_cast<float>(state.x);
  m_afRawAxes[3] = static_cast<float>(state.y);
  // One notch of the wheel is 120 units, so -240 becomes -2.
  m_afRawAxes[4] = static_cast<float>(state.z) / 120.0f;
  platform::Window* window = app ? app->GetRenderWindow() : nullptr;
  if (window && instance) {
    const QyVirtualScreen& manager = QyVirtualScreen::Get();
    const float width = manager.GetVirtualScreenWidth();
    const float height = manager.GetVirtualScreenHeight();
    const platform::Point cursor = instance->input().CursorPosition(*window);
    const platform::Rect client = window->ClientRect();
    // A client area without width or height has no position to scale.
    if (client.Width() != 0) {
      // With a client width of 800 and a virtual width of 1000, cursor x 200 gives 250. The cursor
      // can be outside the client area, hence the clamp.
      m_afRawAxes[0] =
          std::clamp(static_cast<float>(cursor.x) / static_cast<float>(client.Width()) * width, 0.0f, width);
    }
    if (client.Height() != 0) {
      m_afRawAxes[2] = std::clamp(static_cast<float>(cursor.y) / static_cast<float>(client.Height()) * height,
                                  0.0f, height);
    }
  }

  MapControls(rawBits, m_afRawAxes, RAW_AXIS_COUNT);
  m_uiCursorState = GetCursorShown();
}
