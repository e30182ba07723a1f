/*
 * Draws the GUI, then the application's loading screen if there is one, timed by the GUI's last
 * frame; without a GUI it draws neither.
 */
#include "game/frontend/ZORFrontEndSceneFEControl.h"

#include "game/app/ZORApplication.h"
#include "game/app/ZORLoadingThread.h"
#include "gui/Gui.h"

ZORFrontEndSceneFEControl::~ZORFrontEndSceneFEControl() = default;

void ZORFrontEndSceneFEControl::Render() {
  if (!m_pGui) return;
  m_pGui->Render();
  ZORApplication* app = ZORApplication::Find();
  if (ZORLoadingThread* loading = app ? app->GetLoadingScreen() : nullptr) {
    loading->Render(false, m_pGui->GetLastFrameTime());
  }
}
