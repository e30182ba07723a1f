/*
 * Keeps the mouse state of a frame and turns the cursor type into messages for the GUI.
 * UpdateCursor works out an icon, an overlay and an image flag from the type and the hovered map,
 * compares them with what was sent last, and sends just the differences. The signals are made on
 * demand for the application's current GUI and made again when that GUI is another one. Update
 * clears the wheel before UpdatePosition, the hook through which a derived class reads its device.
 */
#include "game/input/ZORMouseController.h"

#include <cstring>

#include "game/app/ZORApplication.h"
#include "game/frontend/ZORManuscript.h"
#include "game/interface/ZORInteractMapBase.h"
#include "game/logic/ZORLogic.h"
#include "gui/Gui.h"

namespace {

// The layer whose cursor control takes the signals.
constexpr const char* kMouseLayer = "Mouse";

// GetFirstIcon may return null, which strcmp and the string messages below must not be given.
const char* TextOrEmpty(const char* text) {
  return text ? text : "";
}

}  // namespace

ZORMouseController::~ZORMouseController() {
  ReleaseGuiSignals();
}

bool ZORMouseController::BindGuiSignals() {
  ZORApplication* application = ZORApplication::Find();
  Gui::Gui* gui = application ? application->GetGui() : nullptr;
  if (!gui) return false;
  if (gui == m_pSignalGui) return true;
  // The signals belong to one GUI, so those of an earlier GUI go before new ones are made.
  ReleaseGuiSignals();
  m_pSignalGui = gui;
  m_hoverIconSignal.reset(Gui::NewSignal<Gui::MessageString>(gui, kMouseLayer, "ChangeHoverIcon"));
  m_hoverOverlaySignal.reset(Gui::NewSignal<Gui::MessageString>(gui, kMouseLayer, "ChangeHoverOverlay"));
  m_imageSignal.reset(Gui::NewSignal<Gui::MessageInt>(gui, kMouseLayer, "ChangeImage"));
  return true;
}

void ZORMouseController::ReleaseGuiSignals() {
  m_hoverIconSignal.reset();
  m_hoverOverlaySignal.reset();
  m_imageSignal.reset();
  m_pSignalGui = nullptr;
}

void ZORMouseController::Update() {
  // UpdatePosition adds to the wheel, so without this a turn would carry over into later frames.
  m_wheel = 0;
  UpdatePosition();
}

void ZORMouseController::Centre() {
  // The screen size must be set first: 800 x 600 gives 400, 300, while the initial size gives 0,
  // 0.
  m_x = m_screenWidth / 2;
  m_y = m_screenHeight / 2;
}

void ZORMouseController::SetButtonStates(bool left, bool right) {
  m_bPreviousLeft = m_bLeft;
  m_bPreviousRight = m_bRight;
  m_bLeft = left;
  m_bRight = right;
  // Left alone gives 1, right alone 2, both 3; bit 2 is always clear after this call.
  m_buttons = (left ? 1u : 0u) | (right ? 2u : 0u);
}

bool ZORMouseController::IsActive() const {
  const ZORApplication* application = ZORApplication::Find();
  // Without an application there is no lock-out to wait for, so the enabled flag alone decides.
  return m_bActive && (!application || application->GetInputLockCountdown() == 0.0f);
}

void ZORMouseController::UpdateCursor(const ZORInteractMapBase* hovered) {
  // 1.
  if (!IsActive()) return;
  // 2. A look that follows the hovered thing is worked out every time.
  const std::int32_t type = m_cursorType;
  const bool followsHover =
      type == CURSOR_INTERACTABLE || type == 3 || type == CURSOR_INVENTORY_ITEM || type == CURSOR_MODEL_PART;
  if (type == m_previousCursorType && !followsHover) return;
  // 3.
  const char* hoverIcon = "";
  const char* hoverOverlay = "";
  bool image = false;
  bool imageNameChanged = false;
  // The name is compared by its text, and types that do not call this keep the last name. A change
  // forces the image message even if the flag stays on, as when the pointer moves from "barman" to
  // "doorman".
  auto takeImageName = [&](const char* name) {
    if (std::strcmp(m_cursorImageName.c_str(), name) != 0) {
      m_cursorImageName.Assign(name);
      imageNameChanged = true;
    }
  };
  switch (type) {
    case CURSOR_INTERACTABLE:
      hoverIcon = hovered ? TextOrEmpty(hovered->GetFirstIcon()) : "";
      image = true;
      takeImageName(hovered ? hovered->GetCurrentDisplayName() : "");
      break;
    case CURSOR_INVENTORY_ITEM:
      hoverIcon = hovered ? TextOrEmpty(hovered->GetFirstIcon()) : "";
      image = hovered && hovered->IsUsingInventoryItem();
      break;
    case CURSOR_GRAB_CLIMB:
      hoverIcon = "grab_climb";
      break;
    case CURSOR_HANG_DROP:
      hoverIcon = "hang_drop";
      break;
    case CURSOR_SHIMMY:
      hoverIcon = "shimmy";
      break;
    case CURSOR_MAP_EXIT:
      hoverIcon = "map_exit";
      hoverOverlay = "map_exit_arrow";
      break;
    case CURSOR_MODEL_PART: {
      image = true;
      const ZORApplication* application = ZORApplication::Find();
      const ZORManuscript* manuscript = application ? application->GetLogic()->GetManuscript() : nullptr;
      // With no image name the last one stays, so the image is not sent again for it.
      if (manuscript && manuscript->HasImageName()) takeImageName(manuscript->GetImageName());
      break;
    }
    default:
      break;
  }
  // 4.
  if (std::strcmp(m_sentHoverIcon.c_str(), hoverIcon) != 0) {
    m_sentHoverIcon.Assign(hoverIcon);
    if (BindGuiSignals()) {
      Gui::MessageString message(hoverIcon);
      m_hoverIconSignal->Send(message);
    }
  }
  if (std::strcmp(m_sentHoverOverlay.c_str(), hoverOverlay) != 0) {
    m_sentHoverOverlay.Assign(hoverOverlay);
    if (BindGuiSignals()) {
      Gui::MessageString message(hoverOverlay);
      m_hoverOverlaySignal->Send(message);
    }
  }
  if (image != m_sentImage || imageNameChanged) {
    m_sentImage = image;
    if (BindGuiSignals()) {
      Gui::MessageInt message(image ? 1 : 0);
      m_imageSignal->Send(message);
    }
  }
  // 5.
  m_previousCursorType = type;
}
