/*
 * Polls the mouse once per Update and spreads that single state over the button, axis and wheel
 * inputs. The constructor copies the device's axis objects, and AddAxis and AddWheel look in that
 * copy to refuse what the mouse lacks. The inputs belong to the controller, so the pointers handed
 * to callers end with it.
 */
#include "xq/input/XQControllerDIMouse.h"

#include "platform/InputDevices.h"
#include "xq/input/XQControllerManagerDI.h"
#include "xq/input/XQInputDIMouseAxis.h"
#include "xq/input/XQInputDIMouseButton.h"
#include "xq/input/XQInputDIMouseWheel.h"
#include "xq/util/XQFatalError.h"

XQControllerDIMouse::XQControllerDIMouse(const platform::Window* window, std::uint32_t cooperativeFlags)
    : XQControllerDI(window, platform::InputDeviceKind::Mouse, cooperativeFlags) {
  // Without a device the axis list stays empty, so AddAxis and AddWheel return null; that also
  // keeps AddWheel from using a null device.
  if (!GetDevice()) return;
  for (const platform::InputObject& object : GetDevice()->Objects()) {
    if (object.IsAxis()) m_axisObjects.push_back(object);
  }
}

XQControllerDIMouse::~XQControllerDIMouse() {
  m_buttonInputs.DeleteAll();
  m_axisInputs.DeleteAll();
  delete m_wheelInput;
}

std::int32_t XQControllerDIMouse::OffsetOf(platform::InputObjectType type) {
  switch (type) {
    case platform::InputObjectType::XAxis:
      return OFFSET_X;
    case platform::InputObjectType::YAxis:
      return OFFSET_Y;
    case platform::InputObjectType::ZAxis:
      return OFFSET_Z;
    default:
      return -1;
  }
}

bool XQControllerDIMouse::IsMouseAttached() const {
  if (!GetDevice()) return false;
  // Needs a live controller manager, since GetDirectInput asserts without one.
  for (const platform::InputDeviceInfo& device : XQControllerManagerDI::GetDirectInput().Enumerate()) {
    if (device.kind == platform::InputDeviceKind::Mouse) return true;
  }
  return false;
}

// The result points into m_axisObjects, which is filled only in the constructor, so it stays valid
// as long as the controller.
const platform::InputObject* XQControllerDIMouse::FindAxis(platform::InputObjectType type) const {
  for (const platform::InputObject& object : m_axisObjects) {
    if (object.type == type) return &object;
  }
  return nullptr;
}

XQInputDIMouseButton* XQControllerDIMouse::AddButton(const char* name, std::uint32_t id) {
  XQ_ASSERT(id < 8);
  XQInputDIMouseButton* buttonInput = new XQInputDIMouseButton(name, id);
  XQ_ASSERT(buttonInput);
  m_buttonInputs.Append(buttonInput);
  return buttonInput;
}

XQInputDIMouseAxis* XQControllerDIMouse::AddAxis(const char* name, platform::InputObjectType type) {
  if (!FindAxis(type)) return nullptr;
  // An axis the mouse has but OffsetOf does not know gets offset -1: the caller receives an input
  // whose movement stays 0 at each Update.
  XQInputDIMouseAxis* anAxisInput = new XQInputDIMouseAxis(name, OffsetOf(type));
  XQ_ASSERT(anAxisInput);
  m_axisInputs.Append(anAxisInput);
  return anAxisInput;
}

XQInputDIMouseWheel* XQControllerDIMouse::AddWheel(const char* name) {
  XQ_ASSERT(!m_wheelInput);
  const platform::InputObject* wheel = FindAxis(platform::InputObjectType::ZAxis);
  if (!wheel) return nullptr;
  std::uint32_t granularity = 0;
  // m_wheelInput is set only after this call, so a report that throws leaves it null and AddWheel
  // can be tried again.
  if (!GetDevice()->GetGranularity(wheel->id, granularity)) {
    XQFatalError(__FILE__, __LINE__, "DirectInput: GetDevice()->GetProperty() failed!");
  }
  m_wheelInput = new XQInputDIMouseWheel(name, OFFSET_Z, granularity);
  XQ_ASSERT(m_wheelInput);
  return m_wheelInput;
}

void XQControllerDIMouse::Update(float /*seconds*/) {
  // Stays false when acquiring or reading fails. The loops below still run then and release every
  // input, so a button held at that moment does not stay pressed. They test this flag and not
  // m_state alone, because a failed Acquire leaves the older state in place.
  bool read = false;
  if (Acquire()) {
    m_state = platform::MouseState{};
    read = static_cast<platform::MouseDevice*>(GetDevice())->GetState(m_state) == platform::InputResult::Ok;
  }

  for (std::uint32_t i = 0; i < m_buttonInputs.GetCount(); ++i) {
    XQInputDIMouseButton* button = m_buttonInputs[i];
    if (!button) continue;
    // Must come before SetPressed, as it records whether the input was active under the old value.
    // A button held for two updates gets mark 0, then 1, and is new only in the first.
    button->SetConsumed();
    const std::uint32_t id = button->GetButtonId();
    // The high bit marks a button as down. The id is tested again before it is used as an index,
    // so one of 8 or more reads as released.
    button->SetPressed(read && id < 8 && (m_state.buttons[id] & 0x80) != 0);
  }

  for (std::uint32_t i = 0; i < m_axisInputs.GetCount(); ++i) {
    XQInputDIMouseAxis* axis = m_axisInputs[i];
    if (!axis) continue;
    axis->SetConsumed();
    std::int32_t movement = 0;
    if (read) {
      // An axis the state does not hold (offset -1) never moves.
      switch (axis->GetOffset()) {
        case OFFSET_X:
          movement = m_state.x;
          break;
        case OFFSET_Y:
          movement = m_state.y;
          break;
        case OFFSET_Z:
          movement = m_state.z;
          break;
        default:
          break;
      }
    }
    axis->SetMovement(movement);
  }

  if (m_wheelInput) {
    m_wheelInput->SetConsumed();
    // The wheel shares z with any axis input added for ZAxis; both get the same movement.
    m_wheelInput->SetMovement(read ? m_state.z : 0);
  }
}
