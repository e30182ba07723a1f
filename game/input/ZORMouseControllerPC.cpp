/*
 * Builds the DirectInput mouse, registers it and its inputs with the controller manager, and reads
 * it once a frame. Position and buttons come from the engine's first mouse slot, while the wheel
 * comes from the registered wheel input, so both sources must have been polled before Update is
 * called. CreateDevice and DestroyDevice work as a pair, and RecreateDevice runs them in turn. The
 * window and the manager are kept as plain pointers and must outlive this object.
 */
#include "game/input/ZORMouseControllerPC.h"

#include "engine/input/QyBaseMouse.h"
#include "engine/input/QyInputManager.h"
#include "xq/input/XQControllerDIMouse.h"
#include "xq/input/XQControllerManager.h"
#include "xq/input/XQInputDIMouseAxis.h"
#include "xq/input/XQInputDIMouseButton.h"
#include "xq/input/XQInputDIMouseWheel.h"
#include "xq/util/XQFatalError.h"

namespace {

// Non-exclusive and foreground.
constexpr std::uint32_t kMouseFlags = XQ_DISCL_NONEXCLUSIVE | XQ_DISCL_FOREGROUND;

}  // namespace

ZORMouseControllerPC::ZORMouseControllerPC(std::int32_t mode, const platform::Window* window,
                                           XQControllerManager* manager, std::int32_t screenWidth,
                                           std::int32_t screenHeight)
    : ZORMouseController(mode), m_pWindow(window), m_pControllerManager(manager) {
  if (!m_pControllerManager) XQFatalError(__FILE__, __LINE__, "Assert failure: (%s)", "pControllerManager");
  SetScreenSize(screenWidth, screenHeight);
  CreateDevice();
  // Centre halves the size set two steps above, so it must follow SetScreenSize.
  Centre();
}

ZORMouseControllerPC::~ZORMouseControllerPC() {
  DestroyDevice();
}

void ZORMouseControllerPC::CreateDevice() {
  // DestroyDevice leaves the pointer null, which is what this demands when the device is made
  // again.
  XQ_ASSERT(!m_pMouseController);
  m_pMouseController = std::make_unique<XQControllerDIMouse>(m_pWindow, kMouseFlags);
  for (const auto& [name, type] : {std::pair{"mouse_x_axis", platform::InputObjectType::XAxis},
                                   std::pair{"mouse_y_axis", platform::InputObjectType::YAxis}}) {
    XQInput* axis = m_pMouseController->AddAxis(name, type);
    if (axis && m_pControllerManager) m_pControllerManager->AddInput(axis);
  }
  m_pWheelInput = m_pMouseController->AddWheel("mouse_wheel_axis");
  if (m_pWheelInput && m_pControllerManager) m_pControllerManager->AddInput(m_pWheelInput);
  for (const auto& [name, id] : {std::pair{"leftButton", 0u}, std::pair{"rightButton", 1u}}) {
    XQInput* button = m_pMouseController->AddButton(name, id);
    if (button && m_pControllerManager) m_pControllerManager->AddInput(button);
  }
  if (m_pControllerManager) m_pControllerManager->AddController(m_pMouseController.get());
}

void ZORMouseControllerPC::DestroyDevice() {
  if (!m_pMouseController) return;
  // The manager was given a plain pointer to the controller, so it must drop it before the
  // controller is destroyed below.
  if (m_pControllerManager) m_pControllerManager->RemoveController(m_pMouseController.get());
  m_pWheelInput = nullptr;
  m_pMouseController.reset();
}

void ZORMouseControllerPC::RecreateDevice() {
  DestroyDevice();
  CreateDevice();
}

bool ZORMouseControllerPC::HasMouse() const {
  return m_pMouseController && m_pMouseController->IsMouseAttached();
}

void ZORMouseControllerPC::UpdatePosition() {
  if (!m_pMouseController) return;
  const QyInputManager* input = QyInputManager::Find();
  // Without a mouse the position and buttons keep their last values; the wheel reads 0, since
  // Update has already cleared it.
  if (!input || input->GetMouseCount() == 0) return;
  const QyInputDevice* mouse = input->GetMouseSlot(0);
  // The cast cuts toward zero: 10.9 becomes 10.
  m_x = static_cast<std::int32_t>(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_X));
  m_y = static_cast<std::int32_t>(mouse->GetAxis(QY_MOUSE_AXIS_CURSOR_Y));
  // This adds to the 0 that Update has just set, so the result is this frame's movement.
  if (m_pWheelInput) m_wheel += static_cast<std::int32_t>(m_pWheelInput->GetValue());
  const std::uint32_t buttons = mouse->GetButtons();
  // The engine's button word has its own bit layout; SetButtonStates repacks it, so left becomes 1
  // and right 2, and moves the old states to the previous ones.
  SetButtonStates((buttons & QY_MOUSE_LEFT) != 0, (buttons & QY_MOUSE_RIGHT) != 0);
}
