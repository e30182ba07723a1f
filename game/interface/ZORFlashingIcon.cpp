/*
 * Runs a small state machine over a GUI layer. Flash sends the image name and arms the start
 * state; repeated Update calls then carry the icon through shown, fade requested and fading until
 * the layer's alpha reaches zero. Update does nothing while the icon is inactive, and a fade
 * request from outside changes only the state, which the next update acts on.
 */
#include "game/interface/ZORFlashingIcon.h"

#include "game/interface/ZORInventory.h"
#include "game/interface/ZORInventoryManager.h"
#include "game/logic/ZORLogic.h"
#include "game/logic/ZORLogicObject.h"
#include "gui/Gui.h"
#include "gui/Layer.h"
#include "gui/Signal.h"

ZORFlashingIcon* ZORFlashingIcon::ms_pInstance = nullptr;

namespace {

// Whether the player's inventory is open (no inventory: not open).
bool IsCurrentInventoryOpen() {
  ZORLogic* logic = ZORLogicObject::GetZORLogic();
  ZORInventory* inventory = logic ? logic->GetCurrentInventory() : nullptr;
  return inventory && inventory->IsOpen();
}

}  // namespace

ZORFlashingIcon::ZORFlashingIcon(Gui::Gui* gui) : m_pGui(gui) {
  m_pLayer = gui ? gui->FindLayer("FLASH_Layer") : nullptr;
  m_pChangeImage.reset(Gui::NewSignal<Gui::MessageString>(gui, "ZORFlashingIcon", "ChangeImage"));
  ms_pInstance = this;
}

ZORFlashingIcon::~ZORFlashingIcon() {
  m_pChangeImage.reset();
  m_pLayer = nullptr;
  // A newer icon may have taken the pointer over, and its entry must survive the end of this one.
  if (ms_pInstance == this) ms_pInstance = nullptr;
}

void ZORFlashingIcon::Flash(const char* imageName) {
  if (m_enabled == 0 || IsCurrentInventoryOpen()) return;
  Gui::MessageString message(imageName ? imageName : "");
  m_pChangeImage->Send(message);
  if (!m_pLayer) return;
  m_active = 1;
  m_state = kStart;
  m_phaseTime = 0.0f;
}

void ZORFlashingIcon::Update(float seconds) {
  if (m_active == 0) return;
  m_phaseTime += seconds;
  // Leaving out the two fade states keeps a fade that lasts over three seconds from being started
  // again. The switch below runs in the same call, so a phase of 2.9 s and a step of 0.2 s start
  // the fade-out at once.
  if (m_phaseTime > kShowSeconds && m_state != kFadeOutRequested && m_state != kFadingOut) {
    m_phaseTime = 0.0f;
    m_state = kFadeOutRequested;
  }
  switch (m_state) {
    case kStart:
      m_phaseTime = 0.0f;
      m_state = kShown;
      if (m_pLayer) m_pLayer->Fade(true);
      break;
    case kFadeOutRequested:
      m_phaseTime = 0.0f;
      if (m_pLayer) m_pLayer->Fade(false);
      m_state = kFadingOut;
      break;
    case kFadingOut:
      if (!m_pLayer || m_pLayer->GetAlpha() <= 0.0f) m_active = 0;
      break;
    default:
      break;
  }
}

void ZORFlashingIcon::SetHidden(bool hidden) {
  m_bHidden = hidden;
  if (m_pLayer) m_pLayer->SetEnabled(!hidden);
}
