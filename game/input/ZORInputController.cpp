/*
 * Holds the game inputs as plain settable values and does the device-independent part of an
 * update: focus from window activation, the mouse controller, and the camera-changed flag. A
 * derived controller calls this Update first and then writes the inputs from its devices.
 */
#include "game/input/ZORInputController.h"

#include "engine/render/QyWindowManager.h"
#include "game/input/ZORMouseController.h"
#include "xq/camera/XQCameraManagerForSets.h"
#include "xq/util/XQFatalError.h"

ZORInputController::ZORInputController(std::unique_ptr<ZORMouseController> mouseController)
    : m_pMouseController(std::move(mouseController)) {
  // Each slot needs an object, because GetInput dereferences it without a test.
  for (auto& input : m_inputs) input = std::make_unique<XQInputNoHardware>("");
}

ZORInputController::~ZORInputController() = default;

void ZORInputController::Update(float /*seconds*/) {
  // The window manager hears of every activation change of the program's
  // window; a change becomes the focus, which the logic watches. Between
  // changes the focus stays as set.
  if (const QyWindowManager* windows = QyWindowManager::Find()) {
    const std::int32_t active = windows->GetActive() != 0 ? 1 : 0;
    // The first update only records the state, since there is nothing to compare it with. A focus
    // set by SetFocus therefore lasts until the window's state next changes.
    if (m_windowActive != kUnknown && active != m_windowActive) SetFocus(active != 0);
    m_windowActive = active;
  }
  if (m_pMouseController) m_pMouseController->Update();
  if (m_pCameraManager) {
    // The flag is taken and cleared, so one camera change is reported for a single update.
    m_bCameraChanged = m_pCameraManager->m_cameraChangedLastUpdate != 0;
    m_pCameraManager->m_cameraChangedLastUpdate = 0;
  }
}

const char16_t* ZORInputController::GetDirectionInputName(std::uint32_t /*index*/) {
  return u"?";
}

const char16_t* ZORInputController::GetInputName(std::uint32_t /*index*/) {
  return u"?";
}

void ZORInputController::ClearInputs() {
  for (auto& input : m_inputs) input->SetRaw(0.0f);
}

void ZORInputController::ApplySuppressUntilReleased() {
  if (!m_bSuppressUntilReleased) return;
  bool anyHeld = false;
  // All nine inputs (6 to 14) are looked at before any is cleared: one key still held keeps the
  // whole group at 0, and the wait ends only when none is held.
  for (std::uint32_t i = kFirstActionInput; i < kFirstActionInput + kNumActionInputs; ++i) {
    if (m_inputs[i]->GetRaw() != 0.0f) anyHeld = true;
  }
  if (!anyHeld) {
    m_bSuppressUntilReleased = false;
    return;
  }
  for (std::uint32_t i = kFirstActionInput; i < kFirstActionInput + kNumActionInputs; ++i)
    m_inputs[i]->SetRaw(0.0f);
}

bool ZORInputController::MouseHasWheel() const {
  return m_pMouseController && m_pMouseController->HasWheel();
}

void ZORInputController::SetCamera(XQCameraQy* camera) {
  XQ_ASSERT(camera);
  m_pCamera = camera;
}

void ZORInputController::SetCameraManager(XQCameraManagerForSets* cameraManager) {
  XQ_ASSERT(cameraManager);
  m_pCameraManager = cameraManager;
}
